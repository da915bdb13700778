#pragma once

namespace tw {

/// The physics world's hooks into the loop.
class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    /// Syncs moved placements and pending forces into the world, steps it by dt.
    virtual void Step(float dt) = 0;
    /// Calls the contact hooks recorded during the last step.
    virtual void DispatchContacts() = 0;
    /// Writes body positions back to placements (after the step, before the hooks).
    virtual void SyncTransforms() = 0;
    /// Called at the end of a frame that built a scene, outside any step: the first-time work
    /// for the new shapes is done here, in the load frame, not in the next step during play.
    virtual void SceneBuilt() {}
};

}  // namespace tw
