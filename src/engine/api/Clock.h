#pragma once
// Game time. Frames run at the display's rate (60 Hz simulated in headless runs); physics steps
// run every 0.02 s of game time from an accumulator, so a time scale of 0 stops them.
namespace tw {

/// The engine's clock as the game reads it; one per engine, reached through GameClock().
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds of game time covered by this frame (the physics step inside EveryPhysicsStep and
    /// contacts).
    virtual float FrameTime() const = 0;
    /// Real seconds of this frame, regardless of the time scale.
    virtual float RealFrameTime() const = 0;
    /// The physics step, 0.02 s.
    virtual float StepTime() const = 0;
    /// Game time since start-up.
    virtual float GameTime() const = 0;
    virtual float TimeScale() const = 0;
    virtual void SetTimeScale(float scale) = 0;
    /// Frames since start-up.
    virtual int Frame() const = 0;
    /// Physics steps since start-up.
    virtual long long Step() const = 0;
};

/// The running engine's clock.
Clock& GameClock();

}  // namespace tw
