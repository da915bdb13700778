#pragma once
// Game time. Frames run at the display's rate (60 Hz simulated in headless runs); physics steps
// run every 0.02 s of game time from an accumulator, so a time scale of 0 stops them.
namespace tw::Time {

/// Seconds of game time covered by this frame (the physics step inside FixedUpdate and contacts).
float deltaTime();
/// Real seconds of this frame, regardless of the time scale.
float unscaledDeltaTime();
/// The physics step, 0.02 s.
float fixedDeltaTime();
/// Game time since start-up.
float time();
/// Real time since start-up.
float unscaledTime();
float timeScale();
void SetTimeScale(float scale);
/// Frames since start-up.
int frameCount();
/// Physics steps since start-up.
long long fixedStepCount();

}  // namespace tw::Time
