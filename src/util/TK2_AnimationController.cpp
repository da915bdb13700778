/*
 * Ends each showing of a pooled effect through a callback that is bound at creation, on enabling
 * and again in every update. The callback restores scale and position and deactivates the object,
 * which makes it free for its pool.
 */
#include "util/TK2_AnimationController.h"

#include "platform/Sprites.h"
#include "util/TK2_ObjectPooler.h"

namespace tw {

void TK2_AnimationController::Awake() {
    animator = GetComponent<SpriteAnimator>();
    scaleReference = transform().localScale();
    BindCompletion();
}

void TK2_AnimationController::OnEnable() {
    if (!animator) return;
    // A clone carries a copy of its template's callback until it binds its own.
    BindCompletion();
    animator->Play();
}

void TK2_AnimationController::OnDisable() {
    if (animator) animator->StopAndResetFrame();
}

void TK2_AnimationController::Update() { BindCompletion(); }

void TK2_AnimationController::BindCompletion() {
    if (!animator) return;
    // Assignment replaces the previous callback, so repeated binding never stacks handlers. The
    // lambda captures this component, so a copy of it held by a clone would still act on the
    // template.
    animator->AnimationCompleted = [this](SpriteAnimator* sprite, const SpriteAnimationClip* clip) {
        AnimationCompletedDelegate(sprite, clip);
    };
}

void TK2_AnimationController::AnimationCompletedDelegate(SpriteAnimator*, const SpriteAnimationClip*) {
    transform().SetLocalScale(scaleReference);
    if (TK2_ObjectPooler* pooler = TK2_ObjectPooler::Instance())
        transform().SetPosition(pooler->refPosition);
    gameObject()->SetActive(false);
}

}  // namespace tw
