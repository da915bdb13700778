// Shape, BoxShape and ChainShape: values on the component, fixtures in the world.
#include "engine/box2d/PhysicsWorld.h"

namespace tw {

// impl_ is not copied, since a record belongs to one shape; the copy gets its own when it is
// enabled.
Shape::Shape(const Shape& o)
    : Component(o), friction(o.friction), sensor_(o.sensor_), offset_(o.offset_) {}

Shape::~Shape() {
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && impl_) w->ColliderDestroyed(*this, false);
}

void Shape::SetSensor(bool t) {
    if (t == sensor_) return;
    sensor_ = t;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderTriggerChanged(*this);
}

void Shape::SetOffset(Vec2 o) {
    if (o == offset_) return;
    offset_ = o;
    Rebuild();
}

// With a fixture, answers with the body it is really on, which can lag behind the hierarchy until
// the next Sync. Without one, it looks up the nearest Body.
Body* Shape::AttachedBody() const {
    if (impl_ && impl_->fixture) return impl_->attached;
    return Owner() ? FindAbove<Body>() : nullptr;
}

void Shape::OnEnabled() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderEnabled(*this, true);
}

void Shape::OnDisabled() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderEnabled(*this, false);
}

void Shape::OnRemoved() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderDestroyed(*this, true);
}

void Shape::Rebuild() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderShapeChanged(*this);
}

void BoxShape::SetSize(Vec2 s) {
    if (s == size_) return;
    size_ = s;
    Rebuild();
}

// Does not compare with the old points, so each call rebuilds the fixture, and the contacts on a
// chain end and begin anew.
void ChainShape::SetPoints(std::vector<Vec2> points, bool loop) {
    points_ = std::move(points);
    loop_ = loop;
    Rebuild();
}

}  // namespace tw
