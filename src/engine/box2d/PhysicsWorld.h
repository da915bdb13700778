#pragma once
// The Box2D world behind Rigidbody2D, the colliders, LayerMask and Physics2D.
//
// Design notes (rules the rest of the engine relies on):
// - One b2Body per Rigidbody2D (made at Awake, enabled while the component is). A collider goes on
//   the body of the nearest Rigidbody2D on its object or a parent; without one it gets a static
//   body of its own. The world is in metres, 24 world units to the metre (PIXELS_PER_METRE).
// - Each step: changes waiting from the last dispatch are applied, transforms moved by game code
//   teleport their bodies (velocity kept), pending forces are applied for this step only, the world
//   steps. SyncTransforms then writes body positions back; DispatchContacts calls the hooks.
// - Creating, rebuilding and destroying fixtures or bodies happens at once when the game changes a
//   component outside a dispatch, and after the dispatch when it changes one inside a hook. Ends of
//   contact caused by such a change are dispatched at once (OnCollisionExit2D / OnTriggerExit2D),
//   while both colliders still exist.
// - A collider being destroyed ends its contacts in its OnDisable/OnDestroy; its record, and every
//   pair that names it, is gone before its memory is.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/box2d/ContactLedger.h"
#include "engine/box2d/LayerTable.h"
#include "engine/box2d/PhysicsImpl.h"
#include "engine/core/Backends.h"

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

    // Called by the components' hooks and setters.
    void BodyAwake(Rigidbody2D& rb);
    void BodyEnabled(Rigidbody2D& rb, bool enabled);
    /// The body type changed (may destroy contacts, so it waits outside a dispatch).
    void BodyTypeChanged(Rigidbody2D& rb);
    /// Sets the body's mass data so that its mass is exactly rb.mass().
    void ApplyMass(Rigidbody2D& rb);
    /// hooks=false: silent removal from a destructor.
    void BodyDestroyed(Rigidbody2D& rb, bool hooks);
    void ColliderEnabled(Collider2D& c, bool enabled);
    /// Size, offset or points changed.
    void ColliderShapeChanged(Collider2D& c);
    void ColliderTriggerChanged(Collider2D& c);
    void ColliderDestroyed(Collider2D& c, bool hooks);

    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) const;
    Vector2 gravity() const { return gravity_; }
    void SetGravity(Vector2 g);
    const LayerTable& layers() const { return layers_; }
    void SetLayerName(int layer, const std::string& name) { layers_.SetName(layer, name); }
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);

    /// Collider pairs with a record (touching, or ended and not yet dispatched).
    std::size_t contactPairCount() const { return ledger_.pairCount(); }

private:
    bool CanModify() const { return !stepping_ && dispatchDepth_ == 0; }
    void MarkDirty(Collider2D::Impl& c);
    void MarkDirty(Rigidbody2D::Impl& b);
    void Settle();
    void Sync();
    void RunCalls(const std::vector<ContactLedger::Call>& calls);
    void ApplyBody(Rigidbody2D::Impl& b);
    void CreateBody(Rigidbody2D::Impl& b);
    void ApplyCollider(Collider2D::Impl& c);
    void DestroyFixture(Collider2D::Impl& c);
    bool CreateFixture(Collider2D::Impl& c);
    bool ReshapeInPlace(Collider2D::Impl& c);
    Rigidbody2D* WantedBody(const Collider2D& c) const;
    void CheckAttachments();
    void PreStepBodies();
    void PreStepColliders();
    void RefreshFixture(Collider2D::Impl& c);
    Collider2D::Impl& EnsureImpl(Collider2D& c);

    LayerTable layers_;
    ContactLedger ledger_;
    Vector2 gravity_{0.0f, DEFAULT_GRAVITY_Y};  // before world_: the world is made with it
    std::unique_ptr<b2World> world_;
    std::vector<std::unique_ptr<Rigidbody2D::Impl>> bodies_;
    std::vector<std::unique_ptr<Collider2D::Impl>> colliders_;
    std::uint64_t nextColliderId_ = 1;
    bool stepping_ = false;
    int dispatchDepth_ = 0;
    bool syncPending_ = false;
    bool attachmentsDirty_ = false;
};

}  // namespace tw
