#pragma once
// The full-screen black overlay that hides every change of screen: fade in (eleven steps), call
// MainManager::SwitchState at the dark point, wait for the level loader's event, fade out (eleven
// steps) and hide the overlay's state root. A switch that neither loads nor destroys a level has no
// event to wait for, so its fade-out starts at once.
//
// Callers set MainManager::mainState, show the FADE_TRANSITION root (which subscribes this
// component to OnLoadTileMap) and then call StartFade. The waits are in game time, so the overlay
// holds while the time scale is 0.
#include "engine/api/Core.h"
#include "engine/api/Math.h"

namespace tw {

class UiImage;
class TileMap;

class FadeAnimation : public Component {
public:
    static constexpr float DEFAULT_TICK = 0.04f;
    static constexpr float ALPHA_STEP = 0.1f;
    static constexpr float FADE_IN_END = 1.1f;
    static constexpr float FADE_OUT_END = -0.1f;

    float fadeInTick = DEFAULT_TICK;   ///< seconds between two steps of FadeIn (reset at creation)
    float fadeOutTick = DEFAULT_TICK;  ///< seconds between two steps of FadeOut (reset at creation)

    /// Starts the transition; when it returns the overlay has alpha 0 and the first wait began.
    void StartFade();
    /// From StartFade until the overlay is hidden again.
    bool IsRunning() const { return _running; }
    /// Starts the fade-out alone (for a control or an animation).
    void EndFade();
    /// Listener of OnLoadTileMap: marks that a level was loaded or removed.
    void OnLoadMap(TileMap* _currentTileMap);

    bool mapEvent() const { return _mapEvent; }

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Routine FadeTransition();
    Routine FadeIn();
    Routine FadeSwitch();
    Routine FadeOut();
    void ApplyAlpha(float alpha);

    UiImage* _image = nullptr;
    Color _color{0.0f, 0.0f, 0.0f, 0.0f};
    bool _mapEvent = false;
    bool _running = false;
};

}  // namespace tw
