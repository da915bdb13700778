// Rigidbody2D: keeps its values while it has no Box2D body and forwards them when it has one.
#include <cmath>

#include "engine/box2d/PhysicsWorld.h"
#include "platform/Log.h"

namespace tw {

namespace {
constexpr float MIN_MASS = 0.0001f;

// Null both before the world has a record and while the record has no b2Body yet; setters then
// only store the value.
b2Body* BodyOf(const Rigidbody2D& rb) { return rb.impl() ? rb.impl()->body : nullptr; }
}  // namespace

Rigidbody2D::Rigidbody2D() = default;

// The velocity is read through velocity(), so a copy of a moving body starts at its current speed,
// not the last one set. impl_ and pendingForce_ are left out: the copy needs a record of its own.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o),
      fixedRotation(o.fixedRotation),
      gravityScale_(o.gravityScale_),
      mass_(o.mass_),
      drag_(o.drag_),
      bodyType_(o.bodyType_),
      velocity_(o.velocity()) {}

// After a normal OnDestroy impl_ is already null. Otherwise the removal is silent, as hooks must
// not see a half-destroyed component.
Rigidbody2D::~Rigidbody2D() {
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && impl_) w->BodyDestroyed(*this, false);
}

Vector2 Rigidbody2D::velocity() const {
    const b2Body* body = BodyOf(*this);
    return body ? units::ToPixels(body->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = v;
    if (b2Body* body = BodyOf(*this)) body->SetLinearVelocity(units::ToMetres(v));
}

void Rigidbody2D::SetGravityScale(float g) {
    gravityScale_ = g;
    if (b2Body* body = BodyOf(*this)) body->SetGravityScale(g);
}

void Rigidbody2D::SetMass(float m) {
    // The negated test also catches NaN. SetMass(0) warns and stores 0.0001.
    if (!(m >= MIN_MASS)) {
        LogWarning("Rigidbody2D on \"%s\": mass %g is below %g; using %g", name().c_str(),
                   static_cast<double>(m), static_cast<double>(MIN_MASS), static_cast<double>(MIN_MASS));
        m = MIN_MASS;
    }
    mass_ = m;
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && BodyOf(*this)) w->ApplyMass(*this);
}

void Rigidbody2D::SetDrag(float d) {
    if (!(d >= 0.0f)) {
        LogWarning("Rigidbody2D on \"%s\": drag %g is negative; using 0", name().c_str(), static_cast<double>(d));
        d = 0.0f;
    }
    drag_ = d;
    if (b2Body* body = BodyOf(*this)) body->SetLinearDamping(d);
}

void Rigidbody2D::SetBodyType(BodyType t) {
    if (t == bodyType_) return;
    // Stored before the call, because outside a dispatch the world may apply the change at once.
    bodyType_ = t;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyTypeChanged(*this);
}

// Forces add up until the next step takes them: (3, 0) and (0, 4) wait as (3, 4).
void Rigidbody2D::AddForce(Vector2 force) { pendingForce_ += force; }

// With a body this is the simulated position; a transform moved by the game shows here only once
// the body has been teleported.
Vector2 Rigidbody2D::position() const {
    const b2Body* body = BodyOf(*this);
    return body ? units::ToPixels(body->GetPosition()) : transform().position().xy();
}

void Rigidbody2D::Awake() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyAwake(*this);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyEnabled(*this, true);
}

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyEnabled(*this, false);
}

void Rigidbody2D::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyDestroyed(*this, true);
}

}  // namespace tw
