#pragma once
// 2D physics in world units (pixels of the 1x art; a tile is 24 units).
//
// Contract:
// - Forces added with AddForce accumulate and act over the next physics step (dv = F / m * dt).
// - Setting a velocity or moving the transform takes effect at the next step.
// - Contacts are recorded during the step and dispatched after it to the components of both
//   objects: OnCollisionEnter2D at the first step of touching, OnCollisionStay2D at every later
//   step while touching, OnCollisionExit2D at the step it ends (or when a collider is disabled or
//   destroyed). With a trigger on either side the OnTrigger* hooks are used instead.
// - Destroying or disabling inside a hook takes effect after the dispatch.
// - Contacts are per pair of colliders: one Enter when the pair starts touching (a chain touched on
//   several segments is still one contact), one Exit when it stops. Every component of both
//   objects gets the hooks, in component order, enabled or not. Disabling or destroying a collider
//   or body ends its contacts at once (after the dispatch when done inside a hook); the Exit then
//   goes to the objects that stay, not to one that is hidden or being destroyed.
// - Gravity is (0, -600) world units / s^2 until the game sets it.
#include <string>
#include <vector>

#include "platform/Core.h"

namespace tw {

enum class BodyType { Dynamic, Kinematic, Static };

/// A physics body on a scene object; colliders on the same object belong to it.
class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float g);
    float mass() const { return mass_; }
    void SetMass(float m);
    float drag() const { return drag_; }
    void SetDrag(float d);
    BodyType bodyType() const { return bodyType_; }
    void SetBodyType(BodyType t);
    bool fixedRotation = true;

    /// Accumulates a force (world units * mass / s^2) applied over the next physics step.
    void AddForce(Vector2 force);
    Vector2 pendingForce() const { return pendingForce_; }

    Vector2 position() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    struct Impl;
    Impl* impl() const { return impl_; }

private:
    friend class PhysicsWorld;
    Impl* impl_ = nullptr;  // owned by the physics world
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    BodyType bodyType_ = BodyType::Dynamic;
    Vector2 velocity_{};
    Vector2 pendingForce_{};
};

/// Base of colliders. A collider without a Rigidbody2D on its object (or a parent) is static.
class Collider2D : public Component {
public:
    ~Collider2D() override;
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool t);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 o);
    float friction = 0.0f;
    /// The body this collider belongs to, or nullptr when static.
    Rigidbody2D* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    struct Impl;
    Impl* impl() const { return impl_; }

protected:
    Collider2D() = default;
    Collider2D(const Collider2D& o);
    virtual void Rebuild();
    Impl* impl_ = nullptr;
    bool isTrigger_ = false;
    Vector2 offset_{};
    friend class PhysicsWorld;
};

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D&) = default;
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s);

private:
    Vector2 size_{24.0f, 24.0f};
};

/// A polyline collider (ground runs of a tile map). It stops shapes on the right of its direction
/// (y up) and lets them through from the left: a loop counter-clockwise around solid ground is
/// solid from every side, a clockwise loop holds things inside a cavity, and an open floor runs
/// right to left. Ground is built from closed loops.
class ChainCollider2D : public Collider2D {
public:
    ChainCollider2D() = default;
    ChainCollider2D(const ChainCollider2D&) = default;
    /// Points in the object's local space; `loop` closes the chain.
    void SetPoints(std::vector<Vector2> points, bool loop);
    const std::vector<Vector2>& points() const { return points_; }
    bool loop() const { return loop_; }

private:
    std::vector<Vector2> points_;
    bool loop_ = true;
};

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;  ///< pointing from the other collider towards this one
};

struct Collision2D {
    Collider2D* collider = nullptr;       ///< the other collider
    Collider2D* otherCollider = nullptr;  ///< this side's collider
    GameObject* gameObject = nullptr;     ///< the other collider's object
    Rigidbody2D* rigidbody = nullptr;     ///< the other body, if any
    int contactCount = 0;
    ContactPoint2D contacts[2];
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0.0f;
    float fraction = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

namespace LayerMask {
/// Index of a named layer, -1 if unknown. Layer 0 is "Default".
int NameToLayer(const std::string& name);
std::string LayerToName(int layer);
/// Bit mask of the named layer (0 if unknown).
int GetMask(const std::string& name);
}  // namespace LayerMask

namespace Physics2D {
inline constexpr int ALL_LAYERS = -1;
Vector2 gravity();
void SetGravity(Vector2 g);
/// Names a layer (0..31); content does this before building scenes.
void SetLayerName(int layer, const std::string& name);
/// Whether colliders on two layers collide (all pairs collide by default).
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
/// The nearest collider on the masked layers hit by the ray, triggers excluded.
RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                     int layerMask = ALL_LAYERS);
/// Pixels (world units) per Box2D metre.
inline constexpr float PIXELS_PER_METRE = 24.0f;
}  // namespace Physics2D

}  // namespace tw
