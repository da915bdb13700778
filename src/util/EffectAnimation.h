#pragma once
// On a one-shot effect from a pool: plays the default clip whenever the object is shown and, when
// the clip ends, restores the creation scale, parks the object at the pool's position and hides it.
#include "engine/api/Core.h"

namespace tw {

class SpriteAnimator;
struct SpriteAnimationClip;

class EffectAnimation : public Component {
public:
    SpriteAnimator* animator = nullptr;
    Vec3 scaleReference;

    /// Completion handler of the animator; both arguments are ignored.
    void AnimationCompletedDelegate(SpriteAnimator* sprite, const SpriteAnimationClip* clip);

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace tw
