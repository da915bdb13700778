/*
 * Runs one showing of a pooled effect: enabling connects the end handler and starts the clip, and
 * the handler hides the object, which frees it for the pool.
 */
#include "util/EffectAnimation.h"

#include "engine/api/Sprites.h"
#include "util/ObjectPool.h"

namespace tw {

void EffectAnimation::OnCreate() {
    animator = Get<SpriteAnimator>();
    scaleReference = Place().LocalScale();
}

void EffectAnimation::OnEnabled() {
    if (!animator) return;
    animator->clipEnded.Connect(this, &EffectAnimation::AnimationCompletedDelegate);
    animator->Play();
}

void EffectAnimation::OnDisabled() {
    if (animator) animator->StopAndResetFrame();
}

void EffectAnimation::AnimationCompletedDelegate(SpriteAnimator*, const SpriteAnimationClip*) {
    // PlayerManager::SettingAnimationEffect multiplies scale.y by the facing; without this reset,
    // two showings at facing -1 would cancel out.
    Place().SetLocalScale(scaleReference);
    if (ObjectPool* pooler = ObjectPool::Instance())
        Place().SetPosition(pooler->refPosition);
    Owner()->Hide();
}

}  // namespace tw
