#include "app/FadeAnimation.h"

#include "app/MainManager.h"
#include "gameplay/LoadLevelManager.h"
#include "platform/UI.h"

namespace tw {

void FadeAnimation::Awake() {
    _image = GetComponent<Image>();
    _mapEvent = false;
    fadeInTick = DEFAULT_TICK;
    fadeOutTick = DEFAULT_TICK;
}

void FadeAnimation::OnEnable() {
    LoadLevelManager::Instance()->OnLoadTileMap.Subscribe(this, &FadeAnimation::OnLoadMap);
}

void FadeAnimation::OnDisable() {
    if (LoadLevelManager* loader = LoadLevelManager::Instance())
        loader->OnLoadTileMap.Unsubscribe(this, &FadeAnimation::OnLoadMap);
    StopAllCoroutines();
}

void FadeAnimation::StartFade() { StartCoroutine("FadeTransition", FadeTransition()); }

void FadeAnimation::EndFade() { StartCoroutine("FadeOut", FadeOut()); }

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
        co_await Seconds(fadeInTick);
        alpha += ALPHA_STEP;
    } while (alpha < FADE_IN_END);
}

Routine FadeAnimation::FadeSwitch() {
    MainManager::Instance()->SwitchState();
    while (!_mapEvent) co_await NextFrame();
    _mapEvent = false;
    co_await FadeOut();
}

Routine FadeAnimation::FadeOut() {
    float alpha = 1.0f;
    do {
        ApplyAlpha(alpha);
        co_await Seconds(fadeOutTick);
        alpha -= ALPHA_STEP;
    } while (alpha > FADE_OUT_END);
    StopCoroutine("FadeTransition");
    // Hiding the root disables this component, which stops what is left of its routines.
    gameObject()->SetActive(false);
}

}  // namespace tw
