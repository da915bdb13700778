#pragma once
// On a one-shot effect from a pool: plays the default clip whenever the object is shown and, when
// the clip ends, restores the creation scale, parks the object at the pool's position and hides it.
#include "platform/Core.h"

namespace tw {

class SpriteAnimator;
struct SpriteAnimationClip;

class TK2_AnimationController : public Component {
public:
    SpriteAnimator* animator = nullptr;
    Vector3 scaleReference;

    /// Completion handler of the animator; both arguments are ignored.
    void AnimationCompletedDelegate(SpriteAnimator* sprite, const SpriteAnimationClip* clip);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void BindCompletion();
};

}  // namespace tw
