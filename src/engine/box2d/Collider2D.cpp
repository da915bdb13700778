// Collider2D, BoxCollider2D and ChainCollider2D: values on the component, fixtures in the world.
#include "engine/box2d/PhysicsWorld.h"

namespace tw {

Collider2D::Collider2D(const Collider2D& o)
    : Component(o), friction(o.friction), isTrigger_(o.isTrigger_), offset_(o.offset_) {}

Collider2D::~Collider2D() {
    // Only a shape that still has a record is reported here, with false; OnDestroy passes true.
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && impl_) w->ColliderDestroyed(*this, false);
}

void Collider2D::SetTrigger(bool t) {
    if (t == isTrigger_) return;
    isTrigger_ = t;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderTriggerChanged(*this);
}

void Collider2D::SetOffset(Vector2 o) {
    // An equal offset returns early, which spares the world a shape change.
    if (o == offset_) return;
    offset_ = o;
    Rebuild();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Once a fixture exists the recorded body is the answer, and it is null for a shape on its own
    // static body. Before that, the body is looked up through the parents, provided there is an
    // object to search from.
    if (impl_ && impl_->fixture) return impl_->attached;
    return gameObject() ? GetComponentInParent<Rigidbody2D>() : nullptr;
}

void Collider2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderEnabled(*this, true);
}

void Collider2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderEnabled(*this, false);
}

void Collider2D::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderDestroyed(*this, true);
}

void Collider2D::Rebuild() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->ColliderShapeChanged(*this);
}

void BoxCollider2D::SetSize(Vector2 s) {
    if (s == size_) return;
    size_ = s;
    Rebuild();
}

void ChainCollider2D::SetPoints(std::vector<Vector2> points, bool loop) {
    // There is no equality test here, so each call asks for a rebuild, even with the same points.
    points_ = std::move(points);
    loop_ = loop;
    Rebuild();
}

}  // namespace tw
