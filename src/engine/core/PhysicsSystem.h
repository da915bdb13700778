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
};

}  // namespace tw
