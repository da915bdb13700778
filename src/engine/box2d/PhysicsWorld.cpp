#include "engine/box2d/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/box2d/ShapeGeometry.h"
#include "engine/core/Engine.h"
#include "engine/api/Log.h"

namespace tw {

namespace {
// The world constructed last; components reach physics through it and do nothing when it is null.
PhysicsWorld* g_current = nullptr;

constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
// Hooks run after a change may change more; a scene that keeps doing so is settled next step.
constexpr int MAX_SETTLE_ROUNDS = 8;
// In world units. The cap keeps the end point of a ray finite when a caller passes infinity as the
// distance.
constexpr float MAX_RAY_LENGTH = 100000.0f;
// The game sets masses directly; density only gives Box2D a centre of mass to start from.
constexpr float BODY_DENSITY = 1.0f;
// Box2D replaces a mass of zero or less by 1 kg, so ApplyMass never passes one on.
constexpr float MIN_MASS = 0.0001f;

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    // Reached only by a value outside the enumerators, which then counts as dynamic.
    return b2_dynamicBody;
}

// Callers store the raw layer in sourceLayer beside this result, so an object that stays on layer
// 40 is warned about when its fixture is built or its layer changes, not on each step.
int SafeLayer(const SceneObject& go) {
    if (LayerTable::Valid(go.layer)) return go.layer;
    LogWarning("object \"%s\" has physics layer %d, outside 0..31; its shapes use layer 0",
               go.Name().c_str(), go.layer);
    return 0;
}

ShapeGeometry::Frame FrameOf(const SceneObject& go) {
    return {go.Place().Position().XY(), go.Place().Rotation()};
}

// Moves a body to where the game put its object; keeps the velocity.
bool Teleport(b2Body* body, const Placement& t, Vec2& lastPosition, float& lastRotation) {
    // The comparison is exact on purpose: lastPosition and lastRotation hold what SyncTransforms
    // or the last teleport left in the placement, so a difference means that something else has
    // moved the object since.
    const Vec2 p = t.Position().XY();
    const float r = t.Rotation();
    if (p == lastPosition && r == lastRotation) return false;
    body->SetTransform(units::ToMetres(p), r * units::DEG_TO_RAD);
    lastPosition = p;
    lastRotation = r;
    return true;
}

// Box2D reports fixtures along a ray in no fixed order. Returning the fraction shortens the ray to
// that hit, so the last accepted report is the nearest one.
class NearestHit : public b2RayCastCallback {
public:
    explicit NearestHit(std::uint32_t mask) : mask_(mask) {}

    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        const auto* impl = reinterpret_cast<const Shape::Impl*>(f->GetUserData().pointer);
        // Returning -1 tells Box2D to go on as if this fixture were not there; 0 would end the
        // whole cast. Sensors and layers outside the mask thus neither hit nor block the ray.
        if (!impl || f->IsSensor() || (mask_ & LayerTable::Bit(impl->layer)) == 0) return -1.0f;
        hit_ = impl->owner;
        point_ = point;
        normal_ = normal;
        fraction_ = fraction;
        return fraction;  // clip the ray: later reports can only be nearer
    }

    // Gives a default RayHit when nothing was accepted. The fraction is relative to the length
    // really cast: 0.25 of a ray of 200 units is a distance of 50.
    RayHit Result(float length) const {
        RayHit r;
        if (!hit_) return r;
        r.shape = hit_;
        r.point = units::ToPixels(point_);
        r.normal = {normal_.x, normal_.y};
        r.fraction = fraction_;
        r.distance = fraction_ * length;
        return r;
    }

private:
    std::uint32_t mask_;
    Shape* hit_ = nullptr;
    b2Vec2 point_{0.0f, 0.0f};
    b2Vec2 normal_{0.0f, 0.0f};
    float fraction_ = 0.0f;
};
}  // namespace

void InstallBox2DPhysics(Engine& engine) { engine.SetPhysics(std::make_unique<PhysicsWorld>()); }

PhysicsWorld* PhysicsWorld::Current() { return g_current; }

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(units::ToMetres(gravity_))) {
    // Box2D keeps these as raw pointers, so both objects must outlive their use by the world.
    world_->SetContactListener(&ledger_);
    world_->SetContactFilter(&layers_);
    // A sleeping body ignores teleports and gravity changes until something wakes it; the game
    // has few bodies, so none sleeps.
    world_->SetAllowSleeping(false);
    g_current = this;
}

// Components may outlive the world. Clearing their impl_ keeps their destructors from reaching
// freed records, and taking the listener off first means that tearing down the world reports
// nothing to the ledger.
PhysicsWorld::~PhysicsWorld() {
    for (auto& b : bodies_) b->owner->impl_ = nullptr;
    for (auto& c : colliders_) c->owner->impl_ = nullptr;
    world_->SetContactListener(nullptr);
    world_.reset();
    // InstallBox2DPhysics constructs the new world before handing it over, so an older one can die
    // later; it must not clear the pointer to its successor.
    if (g_current == this) g_current = nullptr;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Step(float dt) {
    // Applies what hooks changed during the last dispatch and Settle did not get to, so the step
    // runs on current bodies and fixtures.
    Sync();
    PreStepBodies();
    PreStepColliders();
    // Box2D locks the world during Step and refuses to create or destroy anything; this flag makes
    // CanModify false for that time.
    stepping_ = true;
    world_->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    stepping_ = false;
}

// A level's shapes are all new: the step after its load would pair every one of them in the
// broad phase (tens of microseconds in a frame of play). Box2D pairs the shapes moved since its
// last pass, so the same pass now leaves the step only what moves before it; the contacts begin
// in that step as before.
void PhysicsWorld::SceneBuilt() {
    if (!CanModify()) return;
    Sync();
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
}

// Copies simulated positions into the placements, leaving z alone. With fixedRotation the
// placement's own rotation stays in force. A body at (2, 1) metres puts its object at (48, 24).
void PhysicsWorld::SyncTransforms() {
    for (auto& b : bodies_) {
        b2Body* body = b->body;
        if (!body || !body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        Placement& t = b->owner->Place();
        const Vec2 p = units::ToPixels(body->GetPosition());
        t.SetPosition({p.x, p.y, t.Position().z});
        if (!b->owner->fixedRotation) t.SetRotation(body->GetAngle() / units::DEG_TO_RAD);
        // Recorded after the write, so that the next Teleport sees no difference and does not take
        // the simulation's own movement for a move by the game.
        b->lastPosition = t.Position().XY();
        b->lastRotation = t.Rotation();
    }
}

// Every step has calls (a resting player's Stay); the list keeps its capacity from step to step,
// so a step of play does not allocate it anew. A dispatch inside a hook makes a list of its own.
void PhysicsWorld::DispatchContacts() {
    std::vector<ContactLedger::Call> calls = std::move(stepCalls_);
    calls.clear();
    ledger_.CollectStep(calls);
    RunCalls(calls);
    calls.clear();
    stepCalls_ = std::move(calls);
    Settle();
}

void PhysicsWorld::RunCalls(const std::vector<ContactLedger::Call>& calls) {
    ++dispatchDepth_;
    ContactLedger::Run(calls);
    --dispatchDepth_;
}

// Each round applies waiting changes, then runs the hooks for contacts that ended through them.
// Example: an end hook disables a second shape; round two removes its fixture and dispatches the
// ends that follow. Hooks run with CanModify false, so their changes are picked up by this loop
// instead of recursing into it.
void PhysicsWorld::Settle() {
    for (int round = 0; round < MAX_SETTLE_ROUNDS && CanModify(); ++round) {
        if (syncPending_) Sync();
        if (!ledger_.HasEnded()) return;
        std::vector<ContactLedger::Call> calls;
        ledger_.CollectEnded(calls);
        RunCalls(calls);
    }
}

void PhysicsWorld::PreStepBodies() {
    for (auto& b : bodies_) {
        Body& rb = *b->owner;
        // Taken before the check for a usable body: forces added while a body is disabled are
        // dropped, not saved up and released when it is enabled.
        const Vec2 force = std::exchange(rb.pendingForce_, Vec2{});
        b2Body* body = b->body;
        if (!body || !body->IsEnabled()) continue;
        Teleport(body, rb.Place(), b->lastPosition, b->lastRotation);
        // SetFixedRotation makes Box2D recompute the mass from the fixtures' density, so the
        // game's mass has to be put back.
        if (body->IsFixedRotation() != rb.fixedRotation) {
            body->SetFixedRotation(rb.fixedRotation);
            ApplyMass(rb);
        }
        // Force scales like length. 240 on a mass of 2 becomes 10 in metres, an acceleration of 5
        // m/s², which is the expected 120 world units/s².
        if ((force.x != 0.0f || force.y != 0.0f) && body->GetType() == b2_dynamicBody)
            body->ApplyForceToCenter(units::ToMetres(force), true);
    }
}

void PhysicsWorld::PreStepColliders() {
    for (auto& c : colliders_) {
        if (!c->fixture) continue;
        // Only a shape without a Body has ownBody; an attached shape travels with the body that
        // PreStepBodies has already moved.
        if (c->ownBody) Teleport(c->ownBody, c->owner->Place(), c->lastPosition, c->lastRotation);
        RefreshFixture(*c);
    }
}

// The fields the game may write directly: layer, friction, scale through the placement.
void PhysicsWorld::RefreshFixture(Shape::Impl& c) {
    // These fields have no notification to the world, so each step compares them with the values
    // the fixture was built with.
    const SceneObject& go = *c.owner->Owner();
    if (go.layer != c.sourceLayer) {
        c.sourceLayer = go.layer;
        c.layer = SafeLayer(go);
        // Makes Box2D put existing contacts through the layer filter again; otherwise they would
        // go on under the old layer.
        c.fixture->Refilter();
    }
    if (c.fixture->GetFriction() != c.owner->friction) {
        c.fixture->SetFriction(c.owner->friction);
        // Box2D mixes friction into a contact when the contact is made, so SetFriction alone would
        // not reach shapes that are already touching.
        for (b2ContactEdge* e = c.fixture->GetBody()->GetContactList(); e; e = e->next)
            if (e->contact->GetFixtureA() == c.fixture || e->contact->GetFixtureB() == c.fixture)
                e->contact->ResetFriction();
    }
    // A chain cannot be reshaped in place and is rebuilt, which ends its contacts.
    if (!(c.owner->Place().WorldScale() == c.builtScale) && !ReshapeInPlace(c)) {
        c.rebuild = true;
        ApplyCollider(c);
    }
}

// ---------------------------------------------------------------- applying changes

void PhysicsWorld::MarkDirty(Shape::Impl& c) {
    QueueCollider(c);
    syncPending_ = true;
    if (CanModify()) Settle();
}

void PhysicsWorld::MarkDirty(Body::Impl& b) {
    b.dirty = true;
    syncPending_ = true;
    if (CanModify()) Settle();
}

// Only the shapes that changed are visited: building a map of many ground shapes makes one
// change per shape, and a scan of every shape for each would be quadratic.
void PhysicsWorld::QueueCollider(Shape::Impl& c) {
    // The flag stands for membership in dirtyColliders_: it keeps duplicates out and tells
    // ColliderDestroyed whether there is an entry to erase.
    if (c.dirty) return;
    c.dirty = true;
    dirtyColliders_.push_back(&c);
}

// The order matters. ApplyBody may create a b2Body and so set attachmentsDirty_; CheckAttachments
// then queues the shapes that belong on another body; only after that is the queue taken and
// worked off.
void PhysicsWorld::Sync() {
    syncPending_ = false;
    for (auto& b : bodies_)
        if (b->dirty) ApplyBody(*b);
    if (attachmentsDirty_) CheckAttachments();
    // In creation order, as a scan of colliders_ meets them: fixtures, and so contacts, come out
    // in the same order whatever order the changes came in.
    std::vector<Shape::Impl*> queued = std::exchange(dirtyColliders_, {});
    std::sort(queued.begin(), queued.end(), [](const Shape::Impl* a, const Shape::Impl* b) {
        return a->id < b->id;
    });
    for (Shape::Impl* c : queued)
        if (c->dirty) ApplyCollider(*c);
}

void PhysicsWorld::ApplyBody(Body::Impl& b) {
    b.dirty = false;
    if (!b.body) CreateBody(b);
    Body& rb = *b.owner;
    const b2BodyType type = ToB2(rb.Type());
    if (b.body->GetType() != type) {
        b.body->SetType(type);
        // SetType resets the mass data, so a body that turns dynamic needs its mass set again.
        ApplyMass(rb);
    }
    if (b.body->IsEnabled() == b.wantEnabled) return;
    // PreStepBodies skips disabled bodies, so moves made meanwhile are caught up here, before the
    // fixtures return to collision detection at a stale place.
    if (b.wantEnabled) Teleport(b.body, rb.Place(), b.lastPosition, b.lastRotation);
    b.body->SetEnabled(b.wantEnabled);
}

void PhysicsWorld::CreateBody(Body::Impl& b) {
    const Body& rb = *b.owner;
    const Placement& t = rb.Place();
    b2BodyDef def;
    def.type = ToB2(rb.Type());
    def.position = units::ToMetres(t.Position().XY());
    def.angle = t.Rotation() * units::DEG_TO_RAD;
    def.linearVelocity = units::ToMetres(rb.Velocity());
    def.linearDamping = rb.Drag();
    def.gravityScale = rb.GravityScale();
    def.fixedRotation = rb.fixedRotation;
    def.allowSleep = false;
    // Created disabled; ApplyBody enables it right after if wantEnabled is set, so one path
    // handles both new and existing bodies.
    def.enabled = false;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&b);
    b.body = world_->CreateBody(&def);
    b.lastPosition = t.Position().XY();
    b.lastRotation = t.Rotation();
    ApplyMass(*b.owner);
    // Shapes on this object or its children may now sit on static bodies of their own and have to
    // move over.
    attachmentsDirty_ = true;
}

// Lets Box2D derive the centre and inertia from the fixtures, then scales the inertia to the
// wanted mass. A box of 48x24 units is 2x1 metres, so mass 2 at density 1; for a mass of 5 the
// inertia is multiplied by 2.5. A body without fixtures gets no inertia and does not turn. Call it
// after whatever makes Box2D reset the mass data.
void PhysicsWorld::ApplyMass(Body& rb) {
    b2Body* body = rb.impl_ ? rb.impl_->body : nullptr;
    if (!body || body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    const float mass = std::max(rb.Mass(), MIN_MASS);
    md.I = md.mass > 0.0f ? md.I * (mass / md.mass) : 0.0f;
    md.mass = mass;
    body->SetMassData(&md);
}

// A Body without a b2Body counts as none, but a disabled one still counts: its shapes stay
// attached and are out of the simulation with it.
Body* PhysicsWorld::WantedBody(const Shape& c) const {
    Body* rb = c.FindAbove<Body>();
    return rb && rb->impl_ && rb->impl_->body ? rb : nullptr;
}

void PhysicsWorld::CheckAttachments() {
    attachmentsDirty_ = false;
    for (auto& c : colliders_)
        if (c->wantEnabled && WantedBody(*c->owner) != c->attached) QueueCollider(*c);
}

void PhysicsWorld::ApplyCollider(Shape::Impl& c) {
    c.dirty = false;
    // Skipping the rebuild keeps contacts alive. A shape switched off and on again within one hook
    // arrives here with its fixture intact and nothing to do.
    const bool unchanged = c.wantEnabled && c.fixture && !c.rebuild && c.attached == WantedBody(*c.owner);
    if (unchanged) return;
    c.rebuild = false;
    DestroyFixture(c);
    if (c.wantEnabled) CreateFixture(c);
}

void PhysicsWorld::DestroyFixture(Shape::Impl& c) {
    if (c.fixture) {
        // Ends the fixture's contacts through the listener, which is how the ledger learns of
        // them. Box2D also resets the body's mass, hence ApplyMass below.
        c.fixture->GetBody()->DestroyFixture(c.fixture);
        c.fixture = nullptr;
        if (c.attached) ApplyMass(*c.attached);
    }
    if (c.ownBody) {
        world_->DestroyBody(c.ownBody);
        c.ownBody = nullptr;
    }
    c.attached = nullptr;
}

bool PhysicsWorld::CreateFixture(Shape::Impl& c) {
    Shape& col = *c.owner;
    Body* rb = WantedBody(col);
    const ShapeGeometry::Frame frame = FrameOf(rb ? *rb->Owner() : *col.Owner());
    b2PolygonShape box;
    b2ChainShape chain;
    const b2Shape* shape = nullptr;
    if (const auto* bc = dynamic_cast<const BoxShape*>(&col)) {
        if (ShapeGeometry::MakeBox(*bc, frame, box)) shape = &box;
    } else if (const auto* cc = dynamic_cast<const ChainShape*>(&col)) {
        if (ShapeGeometry::MakeChain(*cc, frame, chain)) shape = &chain;
    }
    // Checked before a static body is made, so a shape without usable geometry leaves no empty
    // body behind.
    if (!shape) return false;
    b2Body* body = rb ? rb->impl_->body : nullptr;
    if (!body) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = units::ToMetres(frame.position);
        def.angle = frame.rotation * units::DEG_TO_RAD;
        body = c.ownBody = world_->CreateBody(&def);
        c.lastPosition = frame.position;
        c.lastRotation = frame.rotation;
    }
    // The record is filled in before the fixture points to it, as filter and ray cast read it
    // through the user data. sourceLayer keeps the raw value for RefreshFixture to compare.
    c.sourceLayer = col.Owner()->layer;
    c.layer = SafeLayer(*col.Owner());
    c.sensor = col.IsSensor();
    c.builtScale = col.Place().WorldScale();
    b2FixtureDef def;
    def.shape = shape;
    def.density = rb ? BODY_DENSITY : 0.0f;
    def.friction = col.friction;
    def.restitution = 0.0f;
    def.isSensor = c.sensor;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    // Box2D clones the shape, so the local box and chain may go out of scope.
    c.fixture = body->CreateFixture(&def);
    c.attached = rb;
    if (rb) ApplyMass(*rb);
    return true;
}

// A box that changes size, offset or scale keeps its fixture, so its contacts go on (no Exit and
// Enter for a sprite that flips or a box that grows while standing on the ground).
bool PhysicsWorld::ReshapeInPlace(Shape::Impl& c) {
    // False means that nothing was changed and the caller must go through a rebuild: for chains,
    // for shapes without a fixture and for boxes whose size is not positive.
    const auto* bc = dynamic_cast<const BoxShape*>(c.owner);
    if (!bc || !c.fixture || c.fixture->GetType() != b2Shape::e_polygon) return false;
    const SceneObject& frameObject = c.attached ? *c.attached->Owner() : *c.owner->Owner();
    b2PolygonShape box;
    if (!ShapeGeometry::MakeBox(*bc, FrameOf(frameObject), box)) return false;
    *static_cast<b2PolygonShape*>(c.fixture->GetShape()) = box;
    b2Body* body = c.fixture->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the broad-phase boxes
    c.builtScale = c.owner->Place().WorldScale();
    // The new outline has another area and centre, which the old mass data does not reflect.
    if (c.attached) ApplyMass(*c.attached);
    return true;
}

// ---------------------------------------------------------------- component notifications

void PhysicsWorld::BodyAwake(Body& rb) {
    if (!rb.impl_) {
        // Held by unique_ptr so that the address stays the same while bodies_ grows; the component
        // and the b2Body both point to it.
        auto impl = std::make_unique<Body::Impl>();
        impl->owner = &rb;
        rb.impl_ = impl.get();
        bodies_.push_back(std::move(impl));
    }
    MarkDirty(*rb.impl_);
}

void PhysicsWorld::BodyEnabled(Body& rb, bool enabled) {
    if (!rb.impl_) BodyAwake(rb);
    rb.impl_->wantEnabled = enabled;
    MarkDirty(*rb.impl_);
}

void PhysicsWorld::BodyTypeChanged(Body& rb) {
    if (rb.impl_) MarkDirty(*rb.impl_);
}

void PhysicsWorld::BodyDestroyed(Body& rb, bool hooks) {
    Body::Impl* impl = rb.impl_;
    if (!impl) return;
    impl->wantEnabled = false;
    if (impl->body) {
        // The body's fixtures die with it; shapes that stay enabled get static bodies.
        for (auto& c : colliders_) {
            // Pointers are cleared by hand because DestroyBody frees the fixtures; ApplyCollider
            // would otherwise destroy them a second time.
            if (c->attached != &rb) continue;
            c->fixture = nullptr;
            c->attached = nullptr;
            QueueCollider(*c);
        }
        world_->DestroyBody(impl->body);
        impl->body = nullptr;
        attachmentsDirty_ = true;
        syncPending_ = true;
    }
    // Runs while the record still exists. WantedBody no longer offers this body, since its b2Body
    // is null, so queued shapes find another or get their own.
    if (hooks && CanModify()) Settle();
    std::erase_if(bodies_, [&](const auto& b) { return b.get() == impl; });
    rb.impl_ = nullptr;
}

Shape::Impl& PhysicsWorld::EnsureImpl(Shape& c) {
    if (!c.impl_) {
        auto impl = std::make_unique<Shape::Impl>();
        impl->owner = &c;
        // Ids rise and are not reused: Sync sorts by them, and the ledger forgets a shape by its
        // id.
        impl->id = nextColliderId_++;
        c.impl_ = impl.get();
        colliders_.push_back(std::move(impl));
    }
    return *c.impl_;
}

void PhysicsWorld::ColliderEnabled(Shape& c, bool enabled) {
    Shape::Impl& impl = EnsureImpl(c);
    impl.wantEnabled = enabled;
    MarkDirty(impl);
}

void PhysicsWorld::ColliderShapeChanged(Shape& c) {
    if (!c.impl_ || ReshapeInPlace(*c.impl_)) return;
    c.impl_->rebuild = true;
    MarkDirty(*c.impl_);
}

void PhysicsWorld::ColliderTriggerChanged(Shape& c) {
    Shape::Impl* impl = c.impl_;
    if (!impl) return;
    impl->sensor = c.IsSensor();
    if (impl->fixture) impl->fixture->SetSensor(impl->sensor);
}

void PhysicsWorld::ColliderDestroyed(Shape& c, bool hooks) {
    Shape::Impl* impl = c.impl_;
    if (!impl) return;
    // The fixture goes now even inside a dispatch: the shape's memory is about to go.
    impl->wantEnabled = false;
    DestroyFixture(*impl);
    // The end hooks must run before Forget drops the pairs and before the record is freed.
    if (hooks && CanModify()) Settle();
    ledger_.Forget(impl->id);
    // The queue holds raw pointers, so the entry has to go before colliders_ frees the record.
    if (impl->dirty) std::erase(dirtyColliders_, impl);
    std::erase_if(colliders_, [&](const auto& k) { return k.get() == impl; });
    c.impl_ = nullptr;
}

// ---------------------------------------------------------------- queries and settings

RayHit PhysicsWorld::CastRay(Vec2 origin, Vec2 direction, float distance, int layerBits) const {
    const Vec2 dir = direction.Normalized();
    // Written as a negation so that a NaN distance is refused too.
    if (!(distance > 0.0f) || dir.LengthSquared() == 0.0f) return {};
    const float length = std::min(distance, MAX_RAY_LENGTH);
    // The cast keeps the bit pattern: -1 selects all 32 layers.
    NearestHit hit(static_cast<std::uint32_t>(layerBits));
    world_->RayCast(&hit, units::ToMetres(origin), units::ToMetres(origin + dir * length));
    return hit.Result(length);
}

void PhysicsWorld::SetGravity(Vec2 g) {
    gravity_ = g;
    world_->SetGravity(units::ToMetres(g));
}

void PhysicsWorld::IgnoreLayerPair(int layerA, int layerB, bool ignore) {
    if (!layers_.SetIgnore(layerA, layerB, ignore)) return;
    // Box2D consults the filter when a pair is made or flagged, so pairs already in contact have
    // to be flagged for the new rule to reach them.
    for (auto& c : colliders_)
        if (c->fixture) c->fixture->Refilter();
}

}  // namespace tw
