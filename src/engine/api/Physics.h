#pragma once
// 2D physics in world units (pixels of the 1x art; a tile is 24 units).
//
// Contract:
// - Forces added with ApplyForce accumulate and act over the next physics step (dv = F / m * dt).
// - Setting a velocity or moving the placement takes effect at the next step.
// - Contacts are recorded during the step and dispatched after it, through OnContact, to the
//   components of both objects: phase Begins at the first step of touching, Lasts at every later
//   step while touching, Ends at the step it ends (or when a shape is disabled or removed). With a
//   sensor on either side the contact is a sensor contact (no points, no response).
// - Removing or disabling inside a hook takes effect after the dispatch.
// - Contacts are per pair of shapes: one Begins when the pair starts touching (a chain touched on
//   several segments is still one contact), one Ends when it stops. Every component of both
//   objects gets the hook, in component order, enabled or not. Disabling or removing a shape or
//   body ends its contacts at once (after the dispatch when done inside a hook); the Ends then
//   goes to the objects that stay, not to one that is hidden or being removed.
// - Gravity is (0, -600) world units / s^2 until the game sets it.
#include <string>
#include <vector>

#include "engine/api/Core.h"

namespace tw {

enum class BodyType { Dynamic, Kinematic, Static };

/// A physics body on a scene object; shapes on the same object belong to it.
class Body : public Component {
public:
    Body();
    Body(const Body& o);
    ~Body() override;

    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float g);
    float Mass() const { return mass_; }
    void SetMass(float m);
    float Drag() const { return drag_; }
    void SetDrag(float d);
    BodyType Type() const { return type_; }
    void SetType(BodyType t);
    bool fixedRotation = true;

    /// Accumulates a force (world units * mass / s^2) applied over the next physics step.
    void ApplyForce(Vec2 force);
    Vec2 PendingForce() const { return pendingForce_; }

    Vec2 Position() const;

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnRemoved() override;

    struct Impl;
    Impl* Internals() const { return impl_; }

private:
    friend class PhysicsWorld;
    Impl* impl_ = nullptr;  // owned by the physics world
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    BodyType type_ = BodyType::Dynamic;
    Vec2 velocity_{};
    Vec2 pendingForce_{};
};

/// Base of shapes. A shape without a Body on its object (or a parent) is static.
class Shape : public Component {
public:
    ~Shape() override;
    bool IsSensor() const { return sensor_; }
    void SetSensor(bool t);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 o);
    float friction = 0.0f;
    /// The body this shape belongs to, or nullptr when static.
    Body* AttachedBody() const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnRemoved() override;

    struct Impl;
    Impl* Internals() const { return impl_; }

protected:
    Shape() = default;
    Shape(const Shape& o);
    virtual void Rebuild();
    Impl* impl_ = nullptr;
    bool sensor_ = false;
    Vec2 offset_{};
    friend class PhysicsWorld;
};

class BoxShape : public Shape {
public:
    BoxShape() = default;
    BoxShape(const BoxShape&) = default;
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 s);

private:
    Vec2 size_{24.0f, 24.0f};
};

/// A polyline shape (ground runs of a tile map). It stops shapes on the right of its direction
/// (y up) and lets them through from the left: a loop counter-clockwise around solid ground is
/// solid from every side, a clockwise loop holds things inside a cavity, and an open floor runs
/// right to left. Ground is built from closed loops.
class ChainShape : public Shape {
public:
    ChainShape() = default;
    ChainShape(const ChainShape&) = default;
    /// Points in the object's local space; `loop` closes the chain.
    void SetPoints(std::vector<Vec2> points, bool loop);
    const std::vector<Vec2>& Points() const { return points_; }
    bool IsLoop() const { return loop_; }

private:
    std::vector<Vec2> points_;
    bool loop_ = true;
};

struct ContactPoint {
    Vec2 point;
    Vec2 normal;  ///< pointing from the other shape towards this one
};

enum class ContactPhase { Begins, Lasts, Ends };

/// One contact as seen from one side: `own` is this object's shape, `other` the shape it touches.
struct Contact {
    ContactPhase phase = ContactPhase::Begins;
    bool sensor = false;                ///< either shape is a sensor: no points, no response
    Shape* own = nullptr;
    Shape* other = nullptr;
    SceneObject* otherObject = nullptr;
    Body* otherBody = nullptr;          ///< the other shape's body, if any
    int pointCount = 0;
    ContactPoint points[2];
};

struct RayHit {
    Shape* shape = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0.0f;
    float fraction = 0.0f;
    explicit operator bool() const { return shape != nullptr; }
};

namespace physics {
inline constexpr int ALL_LAYERS = -1;
/// Pixels (world units) per Box2D metre.
inline constexpr float PIXELS_PER_METRE = 24.0f;

/// Index of a named layer, -1 if unknown. Layer 0 is "Default".
int LayerIndex(const std::string& name);
std::string LayerName(int layer);
/// Bit mask of the named layer (0 if unknown).
int LayerBit(const std::string& name);
/// Names a layer (0..31); content does this before building scenes.
void NameLayer(int layer, const std::string& name);
/// Whether shapes on two layers collide (all pairs collide by default).
void IgnoreLayerPair(int layerA, int layerB, bool ignore = true);

Vec2 Gravity();
void SetGravity(Vec2 g);
/// The nearest shape on the masked layers hit by the ray, sensors excluded.
RayHit CastRay(Vec2 origin, Vec2 direction, float distance, int layerBits = ALL_LAYERS);
}  // namespace physics

}  // namespace tw
