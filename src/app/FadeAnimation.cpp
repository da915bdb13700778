#include "app/FadeAnimation.h"

#include "app/MainManager.h"
#include "gameplay/LoadLevelManager.h"
#include "engine/api/Ui.h"

namespace tw {

void FadeAnimation::OnCreate() {
    _image = Get<UiImage>();
    _mapEvent = false;
    fadeInTick = DEFAULT_TICK;
    fadeOutTick = DEFAULT_TICK;
}

void FadeAnimation::OnEnabled() {
    LoadLevelManager::Instance()->OnLoadTileMap.Connect(this, &FadeAnimation::OnLoadMap);
}

void FadeAnimation::OnDisabled() {
    _running = false;
    StopAllRoutines();
}

void FadeAnimation::StartFade() {
    _running = true;
    StartRoutine("FadeTransition", FadeTransition());
}

void FadeAnimation::EndFade() { StartRoutine("FadeOut", FadeOut()); }

void FadeAnimation::OnLoadMap(TileMap*) { _mapEvent = true; }

void FadeAnimation::ApplyAlpha(float alpha) {
    _color.a = alpha;
    if (_image) _image->color = _color;
}

// FadeIn, FadeSwitch and FadeOut run as parts of the one named FadeTransition, so that a stop of
// "FadeTransition" (the last step of FadeOut) ends the whole chain at once.
Routine FadeAnimation::FadeTransition() {
    co_await FadeIn();
    co_await FadeSwitch();
}

Routine FadeAnimation::FadeIn() {
    float alpha = 0.0f;
    do {
        ApplyAlpha(alpha);
        co_await GameSeconds(fadeInTick);
        alpha += ALPHA_STEP;
    } while (alpha < FADE_IN_END);
}

Routine FadeAnimation::FadeSwitch() {
    if (MainManager::Instance()->SwitchState()) {
        while (!_mapEvent) co_await NextFrame();
    }
    _mapEvent = false;
    co_await FadeOut();
}

Routine FadeAnimation::FadeOut() {
    float alpha = 1.0f;
    do {
        ApplyAlpha(alpha);
        co_await GameSeconds(fadeOutTick);
        alpha -= ALPHA_STEP;
    } while (alpha > FADE_OUT_END);
    StopRoutines("FadeTransition");
    _running = false;
    // Hiding the root disables this component, which stops what is left of its routines.
    Owner()->Hide();
}

}  // namespace tw
