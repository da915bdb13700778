// Bodies: forces over the next step, mass as set, gravity scale, drag, teleports, body types.
#include <cmath>

#include "PhysicsScene.h"

namespace tw::test {
namespace {

constexpr float STEP = 0.02f;

using BodyTest = PhysicsScene;

struct ForceCase {
    float mass;
    Vec2 boxSize;  // Box2D would give a different mass for each size; the game's mass wins
    Vec2 force;
};

class ForceTest : public PhysicsScene, public ::testing::WithParamInterface<ForceCase> {};

// Added in a frame, a force changes nothing until the next physics step, acts over exactly that
// step (dv = F / m * dt), and is gone after it.
TEST_P(ForceTest, AForceActsOverTheNextStepOnly) {
    const ForceCase fc = GetParam();
    Body* rb = nullptr;
    Build([&](Scene& s) {
        rb = AddBox(s, {0.0f, 0.0f}, fc.boxSize)->Get<Body>();
        rb->SetGravityScale(0.0f);
        rb->SetMass(fc.mass);
        rb->SetVelocity({10.0f, 0.0f});
    });
    RunSteps(2);
    const Vec2 v0 = rb->Velocity();
    rb->ApplyForce(fc.force * 0.25f);
    rb->ApplyForce(fc.force * 0.75f);
    EXPECT_EQ(rb->Velocity(), v0);
    EXPECT_EQ(rb->PendingForce(), fc.force);

    RunSteps(1);
    const Vec2 expected = v0 + fc.force / fc.mass * STEP;
    EXPECT_NEAR(rb->Velocity().x, expected.x, 1e-3f);
    EXPECT_NEAR(rb->Velocity().y, expected.y, 1e-3f);
    EXPECT_EQ(rb->PendingForce(), Vec2{});

    RunSteps(1);
    EXPECT_NEAR(rb->Velocity().x, expected.x, 1e-3f);
    EXPECT_NEAR(rb->Velocity().y, expected.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForceTest,
                         ::testing::Values(ForceCase{1.0f, {24.0f, 24.0f}, {100.0f, 0.0f}},
                                           ForceCase{2.5f, {10.0f, 10.0f}, {0.0f, 5000.0f}},
                                           ForceCase{0.2f, {48.0f, 12.0f}, {-30.0f, 70.0f}}));

// A force added in EveryPhysicsStep acts in the step that follows it, the same step.
class Pusher : public Component {
public:
    Vec2 force;
    bool once = true;
    void EveryPhysicsStep() override {
        if (!once) return;
        once = false;
        Get<Body>()->ApplyForce(force);
    }
};

TEST_F(BodyTest, AForceAddedInFixedUpdateActsInThatStep) {
    Body* rb = nullptr;
    Build([&](Scene& s) {
        SceneObject* b = AddBox(s, {0.0f, 0.0f}, {20.0f, 20.0f});
        rb = b->Get<Body>();
        rb->SetGravityScale(0.0f);
        rb->SetMass(2.0f);
        b->Add<Pusher>()->force = {0.0f, 400.0f};
    });
    RunSteps(1);
    EXPECT_NEAR(rb->Velocity().y, 400.0f / 2.0f * STEP, 1e-3f);
}

struct FallCase {
    float gravityScale;
    float drag;
};

class FallTest : public PhysicsScene, public ::testing::WithParamInterface<FallCase> {};

// Box2D integrates v = (v + g * scale * dt) / (1 + drag * dt) each step; the world's gravity is
// in world units, so the figures come out in units / s with no metres in sight.
TEST_P(FallTest, GravityScaleAndDragShapeTheFall) {
    const FallCase fc = GetParam();
    Body* rb = nullptr;
    Build([&](Scene& s) {
        rb = AddBox(s, {0.0f, 0.0f}, {20.0f, 20.0f})->Get<Body>();
        rb->SetGravityScale(fc.gravityScale);
        rb->SetDrag(fc.drag);
    });
    physics::SetGravity({0.0f, -500.0f});
    RunSteps(10);
    float v = 0.0f;
    for (int i = 0; i < 10; ++i) v = (v + -500.0f * fc.gravityScale * STEP) / (1.0f + fc.drag * STEP);
    EXPECT_NEAR(rb->Velocity().y, v, 1e-2f);
    EXPECT_NEAR(rb->Velocity().x, 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FallTest,
                         ::testing::Values(FallCase{1.0f, 0.0f}, FallCase{0.5f, 0.0f}, FallCase{0.0f, 0.0f},
                                           FallCase{-1.0f, 0.0f}, FallCase{1.0f, 3.0f}));

TEST_F(BodyTest, DefaultGravityIsSixHundredUnitsDown) {
    EXPECT_EQ(physics::Gravity(), (Vec2{0.0f, -600.0f}));
}

// Moving the placement teleports the body at the next step and keeps its velocity.
TEST_F(BodyTest, MovingTheTransformTeleportsAndKeepsVelocity) {
    SceneObject* box = nullptr;
    Build([&](Scene& s) {
        box = AddBox(s, {0.0f, 0.0f}, {20.0f, 20.0f});
        box->Get<Body>()->SetGravityScale(0.0f);
        box->Get<Body>()->SetVelocity({100.0f, 50.0f});
    });
    RunSteps(3);
    box->Place().SetPosition({500.0f, -200.0f, 3.0f});
    RunSteps(1);
    const Vec3 p = box->Place().Position();
    EXPECT_NEAR(p.x, 500.0f + 100.0f * STEP, 1e-3f);
    EXPECT_NEAR(p.y, -200.0f + 50.0f * STEP, 1e-3f);
    EXPECT_EQ(p.z, 3.0f) << "physics leaves z alone";
    EXPECT_NEAR(box->Get<Body>()->Velocity().x, 100.0f, 1e-3f);
}

// A body under a moved parent: positions written back through the placement land in world space.
TEST_F(BodyTest, BodiesUnderAMovedParentKeepTheirWorldPosition) {
    SceneObject* box = nullptr;
    Build([&](Scene& s) {
        SceneObject* root = Place(s, "Root", {1000.0f, 0.0f});
        root->Place().SetLocalScale({2.0f, 2.0f, 1.0f});
        box = AddBox(s, {1000.0f, 100.0f}, {10.0f, 10.0f});
        box->SetParent(root);
        box->Get<Body>()->SetGravityScale(0.0f);
        box->Get<Body>()->SetVelocity({-50.0f, 0.0f});
    });
    RunSteps(10);
    EXPECT_NEAR(box->Place().Position().x, 1000.0f - 50.0f * 10 * STEP, 1e-2f);
    EXPECT_NEAR(box->Place().Position().y, 100.0f, 1e-2f);
    EXPECT_NEAR(box->Get<Body>()->Position().x, 990.0f, 1e-2f);
}

TEST_F(BodyTest, KinematicAndStaticBodiesIgnoreGravity) {
    Body* kinematic = nullptr;
    Body* fixedBody = nullptr;
    Build([&](Scene& s) {
        kinematic = AddBox(s, {0.0f, 0.0f}, {10.0f, 10.0f}, "K")->Get<Body>();
        kinematic->SetType(BodyType::Kinematic);
        fixedBody = AddBox(s, {100.0f, 0.0f}, {10.0f, 10.0f}, "S")->Get<Body>();
    });
    fixedBody->SetType(BodyType::Static);
    kinematic->SetVelocity({0.0f, 25.0f});
    RunSteps(10);
    EXPECT_NEAR(kinematic->Place().Position().y, 25.0f * 10 * STEP, 1e-3f);
    EXPECT_EQ(fixedBody->Place().Position(), (Vec3{100.0f, 0.0f, 0.0f}));
    fixedBody->SetType(BodyType::Dynamic);
    RunSteps(10);
    EXPECT_LT(fixedBody->Place().Position().y, -10.0f) << "falls once dynamic again";
}

// A shape on a child belongs to the parent's body: the parent lands, and the child's offset
// from the parent holds.
TEST_F(BodyTest, AChildColliderBelongsToTheParentBody) {
    SceneObject* parent = nullptr;
    BoxShape* childBox = nullptr;
    Build([&](Scene& s) {
        AddGround(s, {0.0f, -12.0f}, {400.0f, 24.0f});
        parent = Place(s, "Body", {0.0f, 100.0f});
        parent->Add<Body>();
        SceneObject* feet = Place(s, "Feet", {0.0f, 80.0f}, parent);
        childBox = feet->Add<BoxShape>();
        childBox->SetSize({20.0f, 10.0f});
    });
    RunSteps(80);
    EXPECT_EQ(childBox->AttachedBody(), parent->Get<Body>());
    EXPECT_NEAR(parent->Place().Position().y, 25.0f, 1.0f) << "feet box (half height 5) rests on y = 0";
}

// Without a Body a shape is static: it holds where its object is, and follows when the
// game moves the object.
TEST_F(BodyTest, AStaticColliderFollowsItsObject) {
    SceneObject* ground = nullptr;
    SceneObject* box = nullptr;
    Build([&](Scene& s) {
        ground = AddGround(s, {0.0f, -12.0f}, {400.0f, 24.0f});
        box = AddBox(s, {0.0f, 11.0f}, {20.0f, 20.0f});
    });
    RunSteps(5);
    EXPECT_EQ(ground->Get<BoxShape>()->AttachedBody(), nullptr);
    ground->Place().SetPosition({0.0f, -112.0f, 0.0f});
    RunSteps(40);
    EXPECT_NEAR(box->Place().Position().y, -90.0f, 1.0f);
}

// The object's rotation is the body's angle: a tall box turned on its side rests on its long face.
TEST_F(BodyTest, TheTransformRotationTurnsTheBody) {
    SceneObject* box = nullptr;
    Build([&](Scene& s) {
        AddGround(s, {0.0f, -12.0f}, {400.0f, 24.0f});
        box = AddBox(s, {0.0f, 60.0f}, {10.0f, 40.0f});
        box->Place().SetRotation(90.0f);
    });
    RunSteps(60);
    EXPECT_NEAR(box->Place().Position().y, 5.0f, 1.0f);
    EXPECT_FLOAT_EQ(box->Place().Rotation(), 90.0f) << "fixed rotation: physics never turns it";
}

// A clone made at run time gets its own body and collides like the template.
TEST_F(BodyTest, AnInstantiatedBodyCollides) {
    SceneObject* box = nullptr;
    Build([&](Scene& s) {
        AddGround(s, {0.0f, -12.0f}, {400.0f, 24.0f});
        box = AddBox(s, {-50.0f, 30.0f}, {20.0f, 20.0f});
    });
    SceneObject* copy = Clone(box);
    copy->Place().SetPosition({50.0f, 60.0f, 0.0f});
    RunSteps(60);
    EXPECT_NEAR(copy->Place().Position().y, 10.0f, 1.0f);
    EXPECT_NEAR(copy->Place().Position().x, 50.0f, 0.1f);
    EXPECT_NEAR(box->Place().Position().x, -50.0f, 0.1f);
}

// Bad values from the game are reported and replaced, never passed to Box2D.
TEST_F(BodyTest, NonPositiveMassAndNegativeDragAreReplaced) {
    Body* rb = nullptr;
    Build([&](Scene& s) { rb = AddBox(s, {0.0f, 0.0f}, {20.0f, 20.0f})->Get<Body>(); });
    rb->SetMass(0.0f);
    rb->SetDrag(-1.0f);
    EXPECT_GT(rb->Mass(), 0.0f);
    EXPECT_EQ(rb->Drag(), 0.0f);
    RunSteps(2);
    EXPECT_TRUE(std::isfinite(rb->Velocity().y));
}

}  // namespace
}  // namespace tw::test
