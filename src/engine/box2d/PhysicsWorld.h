#pragma once
// The Box2D world behind Body, the shapes, the physics functions.
//
// Design notes (rules the rest of the engine relies on):
// - One b2Body per Body (made at OnCreate, enabled while the component is). A shape goes on
//   the body of the nearest Body on its object or a parent; without one it gets a static
//   body of its own. The world is in metres, 24 world units to the metre (PIXELS_PER_METRE).
// - Each step: changes waiting from the last dispatch are applied, placements moved by game code
//   teleport their bodies (velocity kept), pending forces are applied for this step only, the world
//   steps. SyncTransforms then writes body positions back; DispatchContacts calls the hooks.
// - Creating, rebuilding and removing fixtures or bodies happens at once when the game changes a
//   component outside a dispatch, and after the dispatch when it changes one inside a hook. Ends of
//   contact caused by such a change are dispatched at once (OnContact with phase Ends),
//   while both shapes still exist.
// - A shape being removed ends its contacts in its OnDisabled/OnRemoved; its record, and every
//   pair that names it, is gone before its memory is.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/box2d/ContactLedger.h"
#include "engine/box2d/LayerTable.h"
#include "engine/box2d/PhysicsImpl.h"
#include "engine/core/PhysicsSystem.h"

namespace tw {

class Engine;

/// Installs a fresh Box2D physics world as the engine's physics system.
void InstallBox2DPhysics(Engine& engine);

class PhysicsWorld : public PhysicsSystem {
public:
    static constexpr float DEFAULT_GRAVITY_Y = -600.0f;  ///< world units / s^2

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The installed world, or nullptr (components then keep their values and touch nothing).
    static PhysicsWorld* Current();

    void Step(float dt) override;
    void SyncTransforms() override;
    void DispatchContacts() override;
    void SceneBuilt() override;

    // Called by the components' hooks and setters.
    void BodyAwake(Body& rb);
    void BodyEnabled(Body& rb, bool enabled);
    /// The body type changed (may remove contacts, so it waits outside a dispatch).
    void BodyTypeChanged(Body& rb);
    /// Sets the body's mass data so that its mass is exactly rb.Mass().
    void ApplyMass(Body& rb);
    /// hooks=false: silent removal from a destructor.
    void BodyDestroyed(Body& rb, bool hooks);
    void ColliderEnabled(Shape& c, bool enabled);
    /// Size, offset or points changed.
    void ColliderShapeChanged(Shape& c);
    void ColliderTriggerChanged(Shape& c);
    void ColliderDestroyed(Shape& c, bool hooks);

    RayHit CastRay(Vec2 origin, Vec2 direction, float distance, int layerBits) const;
    Vec2 gravity() const { return gravity_; }
    void SetGravity(Vec2 g);
    const LayerTable& layers() const { return layers_; }
    void SetLayerName(int layer, const std::string& name) { layers_.SetName(layer, name); }
    void IgnoreLayerPair(int layerA, int layerB, bool ignore);

    /// Shape pairs with a record (touching, or ended and not yet dispatched).
    std::size_t contactPairCount() const { return ledger_.pairCount(); }

private:
    bool CanModify() const { return !stepping_ && dispatchDepth_ == 0; }
    void MarkDirty(Shape::Impl& c);
    void QueueCollider(Shape::Impl& c);
    void MarkDirty(Body::Impl& b);
    void Settle();
    void Sync();
    void RunCalls(const std::vector<ContactLedger::Call>& calls);
    void ApplyBody(Body::Impl& b);
    void CreateBody(Body::Impl& b);
    void ApplyCollider(Shape::Impl& c);
    void DestroyFixture(Shape::Impl& c);
    bool CreateFixture(Shape::Impl& c);
    bool ReshapeInPlace(Shape::Impl& c);
    Body* WantedBody(const Shape& c) const;
    void CheckAttachments();
    void PreStepBodies();
    void PreStepColliders();
    void RefreshFixture(Shape::Impl& c);
    Shape::Impl& EnsureImpl(Shape& c);

    LayerTable layers_;
    ContactLedger ledger_;
    Vec2 gravity_{0.0f, DEFAULT_GRAVITY_Y};  // before world_: the world is made with it
    std::unique_ptr<b2World> world_;
    std::vector<ContactLedger::Call> stepCalls_;  ///< DispatchContacts' list, kept for its capacity
    std::vector<std::unique_ptr<Body::Impl>> bodies_;
    std::vector<std::unique_ptr<Shape::Impl>> colliders_;
    std::vector<Shape::Impl*> dirtyColliders_;  ///< those with dirty set, in no order
    std::uint64_t nextColliderId_ = 1;
    bool stepping_ = false;
    int dispatchDepth_ = 0;
    bool syncPending_ = false;
    bool attachmentsDirty_ = false;
};

}  // namespace tw
