// Body: keeps its values while it has no Box2D body and forwards them when it has one.
#include <cmath>

#include "engine/box2d/PhysicsWorld.h"
#include "engine/api/Log.h"

namespace tw {

namespace {
constexpr float MIN_MASS = 0.0001f;

// Null covers both a body without a record and a record without a b2Body, so callers need a single
// test.
b2Body* BodyOf(const Body& rb) { return rb.Internals() ? rb.Internals()->body : nullptr; }
}  // namespace

Body::Body() = default;

// Reading through Velocity() gives the copy the source's live speed while it is simulated, not the
// last value set. The record and the pending force are not copied, so the two never share a
// b2Body.
Body::Body(const Body& o)
    : Component(o),
      fixedRotation(o.fixedRotation),
      gravityScale_(o.gravityScale_),
      mass_(o.mass_),
      drag_(o.drag_),
      type_(o.type_),
      velocity_(o.Velocity()) {}

Body::~Body() {
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && impl_) w->BodyDestroyed(*this, false);
}

Vec2 Body::Velocity() const {
    const b2Body* body = BodyOf(*this);
    return body ? units::ToPixels(body->GetLinearVelocity()) : velocity_;
}

void Body::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (b2Body* body = BodyOf(*this)) body->SetLinearVelocity(units::ToMetres(v));
}

void Body::SetGravityScale(float g) {
    gravityScale_ = g;
    if (b2Body* body = BodyOf(*this)) body->SetGravityScale(g);
}

void Body::SetMass(float m) {
    // Written as a negated comparison so that NaN is caught too; SetMass(0) stores 0.0001.
    if (!(m >= MIN_MASS)) {
        LogWarning("Body on \"%s\": mass %g is below %g; using %g", Name().c_str(),
                   static_cast<double>(m), static_cast<double>(MIN_MASS), static_cast<double>(MIN_MASS));
        m = MIN_MASS;
    }
    mass_ = m;
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && BodyOf(*this)) w->ApplyMass(*this);
}

void Body::SetDrag(float d) {
    if (!(d >= 0.0f)) {
        LogWarning("Body on \"%s\": drag %g is negative; using 0", Name().c_str(), static_cast<double>(d));
        d = 0.0f;
    }
    drag_ = d;
    if (b2Body* body = BodyOf(*this)) body->SetLinearDamping(d);
}

void Body::SetType(BodyType t) {
    if (t == type_) return;
    // Stored before the world is told, so that BodyTypeChanged finds the new type on the body.
    type_ = t;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyTypeChanged(*this);
}

// Only adds to a sum, with no call into Box2D: (10, 0) followed by (0, 5) leaves (10, 5) pending.
void Body::ApplyForce(Vec2 force) { pendingForce_ += force; }

Vec2 Body::Position() const {
    const b2Body* body = BodyOf(*this);
    // While a b2Body exists its position wins, even if the placement holds a different one.
    return body ? units::ToPixels(body->GetPosition()) : Place().Position().XY();
}

void Body::OnCreate() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyAwake(*this);
}

void Body::OnEnabled() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyEnabled(*this, true);
}

void Body::OnDisabled() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyEnabled(*this, false);
}

void Body::OnRemoved() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->BodyDestroyed(*this, true);
}

}  // namespace tw
