// Contact hooks: when they come, to whom, what they carry, and what survives a hook's changes.
#include <cmath>
#include <string>
#include <tuple>

#include "PhysicsScene.h"

namespace tw::test {
namespace {

constexpr float GROUND_TOP = 0.0f;
constexpr float BOX_HALF = 10.0f;

enum class GroundKind { Box, TileLoop };

struct Drop {
    SceneObject* box = nullptr;
    SceneObject* ground = nullptr;
    ContactLog* boxLog = nullptr;
    ContactLog* groundLog = nullptr;
    StepTrace* trace = nullptr;
};

Drop BuildDrop(Scene& s, GroundKind kind, float dropHeight) {
    Drop d;
    if (kind == GroundKind::Box) {
        d.ground = AddGround(s, {0.0f, GROUND_TOP - 12.0f}, {480.0f, 24.0f});
    } else {
        d.ground = AddChain(s, TileRunLoop(-240.0f, 240.0f, GROUND_TOP - 24.0f, GROUND_TOP, 24.0f), true);
    }
    d.box = AddBox(s, {0.0f, GROUND_TOP + BOX_HALF + dropHeight}, {2 * BOX_HALF, 2 * BOX_HALF});
    d.boxLog = d.box->Add<ContactLog>();
    d.groundLog = d.ground->Add<ContactLog>();
    d.trace = d.box->Add<StepTrace>();
    return d;
}

class DropTest : public PhysicsScene, public ::testing::WithParamInterface<GroundKind> {};

// The box lands at the step whose solve stops it; Stay follows at every step while it rests; lifting
// it away ends the contact at the next step. Both objects hear the same steps.
TEST_P(DropTest, EnterStayExitComeAtTheStepsOfTouching) {
    Drop d;
    Build([&](Scene& s) { d = BuildDrop(s, GetParam(), 60.0f); });
    ASSERT_TRUE(RunUntil([&] { return d.boxLog->Count(Hook::Begins) > 0; }, 200));
    const long long enter = d.boxLog->Steps(Hook::Begins).front();

    RunSteps(2);  // the trace samples a step's result as the next step begins
    const auto& s = d.trace->samples;
    auto after = [&](long long stepNo) {
        for (const auto& x : s)
            if (x.step == stepNo + 1) return x;
        ADD_FAILURE() << "no sample after step " << stepNo;
        return s.front();
    };
    EXPECT_LT(after(enter - 1).velocity.y, -100.0f) << "still falling freely the step before";
    EXPECT_NEAR(after(enter).velocity.y, 0.0f, 1.0f) << "stopped by the ground at the Enter step";
    EXPECT_NEAR(after(enter).position.y - BOX_HALF, GROUND_TOP, 1.0f);

    RunSteps(10);
    d.box->Place().SetPosition({0.0f, 300.0f, 0.0f});  // the game lifts it between frames
    const long long lifted = step();
    RunSteps(5);

    for (ContactLog* log : {d.boxLog, d.groundLog}) {
        ASSERT_EQ(log->Steps(Hook::Begins), std::vector<long long>{enter});
        ASSERT_EQ(log->Steps(Hook::Ends), std::vector<long long>{lifted + 1});
        std::vector<long long> stays;
        for (long long k = enter + 1; k <= lifted; ++k) stays.push_back(k);
        EXPECT_EQ(log->Steps(Hook::Lasts), stays);
    }
    EXPECT_EQ(d.boxLog->First(Hook::Begins)->other, "Ground");
    EXPECT_EQ(d.groundLog->First(Hook::Begins)->other, "Box");
}

// Normals point from the other shape towards the receiver; points lie on the ground's top.
TEST_P(DropTest, CollisionCarriesPointsAndNormalsForEachSide) {
    Drop d;
    Build([&](Scene& s) { d = BuildDrop(s, GetParam(), 30.0f); });
    ASSERT_TRUE(RunUntil([&] { return d.boxLog->Count(Hook::Begins) > 0; }, 200));
    const HookEvent& onBox = *d.boxLog->First(Hook::Begins);
    const HookEvent& onGround = *d.groundLog->First(Hook::Begins);
    ASSERT_GE(onBox.contactCount, 1);
    EXPECT_NEAR(onBox.first.normal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(onBox.first.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(onGround.first.normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(onBox.first.point.y, GROUND_TOP, 1.0f);
    EXPECT_LE(std::fabs(onBox.first.point.x), BOX_HALF + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Grounds, DropTest, ::testing::Values(GroundKind::Box, GroundKind::TileLoop),
                         [](const auto& p) { return p.param == GroundKind::Box ? "BoxGround" : "TileLoop"; });

using ContactTest = PhysicsScene;

// A chain makes one Box2D contact per segment; the game must see one touch from the first seam
// to walking off the end.
TEST_F(ContactTest, SlidingAlongAChainIsOneContactUntilItLeavesTheEnd) {
    Drop d;
    Build([&](Scene& s) {
        d.ground = AddChain(s, TileRunLoop(-24.0f, 24.0f * 20, -24.0f, 0.0f, 24.0f), true);
        d.box = AddBox(s, {0.0f, BOX_HALF + 0.5f}, {2 * BOX_HALF, 2 * BOX_HALF});
        d.boxLog = d.box->Add<ContactLog>();
    });
    d.box->Get<Body>()->SetVelocity({300.0f, 0.0f});
    ASSERT_TRUE(RunUntil([&] { return d.box->Place().Position().y < -50.0f; }, 400));
    EXPECT_EQ(d.boxLog->Count(Hook::Begins), 1);
    EXPECT_EQ(d.boxLog->Count(Hook::Ends), 1);
    const long long exitStep = d.boxLog->Steps(Hook::Ends).front();
    EXPECT_EQ(d.boxLog->Count(Hook::Lasts), exitStep - d.boxLog->Steps(Hook::Begins).front() - 1);
}

// Every component of both objects hears the hooks, a disabled one too.
TEST_F(ContactTest, EveryComponentOfBothObjectsGetsTheHooks) {
    Drop d;
    ContactLog* second = nullptr;
    Build([&](Scene& s) {
        d = BuildDrop(s, GroundKind::Box, 20.0f);
        second = d.box->Add<ContactLog>();
        second->SetEnabled(false);
    });
    ASSERT_TRUE(RunUntil([&] { return d.boxLog->Count(Hook::Begins) > 0; }, 200));
    EXPECT_EQ(second->Count(Hook::Begins), 1);
    EXPECT_EQ(d.groundLog->Count(Hook::Begins), 1);
}

TEST_F(ContactTest, TriggersGetTriggerHooksAndDoNotStopTheBody) {
    Drop d;
    ContactLog* zoneLog = nullptr;
    Build([&](Scene& s) {
        d = BuildDrop(s, GroundKind::Box, 200.0f);
        SceneObject* zone = AddGround(s, {0.0f, 100.0f}, {100.0f, 40.0f}, "Zone");
        zone->Get<BoxShape>()->SetSensor(true);
        zoneLog = zone->Add<ContactLog>();
    });
    ASSERT_TRUE(RunUntil([&] { return d.boxLog->Count(Hook::Begins) > 0; }, 300));
    EXPECT_EQ(zoneLog->Count(Hook::SensorBegins), 1);
    EXPECT_EQ(zoneLog->Count(Hook::SensorEnds), 1);
    EXPECT_GT(zoneLog->Count(Hook::SensorLasts), 0);
    EXPECT_EQ(zoneLog->Count(Hook::Begins) + zoneLog->Count(Hook::Lasts), 0);
    EXPECT_EQ(d.boxLog->Count(Hook::SensorBegins), 1);
    EXPECT_EQ(d.boxLog->First(Hook::Begins)->other, "Ground") << "fell through the trigger onto the ground";
    EXPECT_LT(zoneLog->Steps(Hook::SensorEnds).front(), d.boxLog->Steps(Hook::Begins).front());
}

// A sensor flag switched while touching ends one kind of contact and starts the other.
TEST_F(ContactTest, SwitchingTheTriggerFlagWhileTouchingSwapsTheHooks) {
    Drop d;
    Build([&](Scene& s) { d = BuildDrop(s, GroundKind::Box, 0.5f); });
    ASSERT_TRUE(RunUntil([&] { return d.boxLog->Count(Hook::Lasts) > 2; }, 100));
    d.box->Get<BoxShape>()->SetSensor(true);
    RunSteps(1);
    EXPECT_EQ(d.boxLog->Count(Hook::Ends), 1);
    EXPECT_EQ(d.boxLog->Count(Hook::SensorBegins), 1);
}

// ---------------------------------------------------------------- disabled shapes

enum class Switch { BoxColliderOff, ChildColliderHidden, GroundColliderOff, OffThenOnAgain };

class DisabledColliderTest : public PhysicsScene, public ::testing::WithParamInterface<Switch> {};

TEST_P(DisabledColliderTest, ADisabledColliderTouchesNothing) {
    Drop d;
    Build([&](Scene& s) {
        d.ground = AddGround(s, {0.0f, -12.0f}, {480.0f, 24.0f});
        d.groundLog = d.ground->Add<ContactLog>();
        d.box = Place(s, "Box", {0.0f, 60.0f});
        d.box->Add<Body>();
        d.boxLog = d.box->Add<ContactLog>();
        SceneObject* shape = GetParam() == Switch::ChildColliderHidden ? Place(s, "Shape", {0.0f, 60.0f}, d.box) : d.box;
        auto* col = shape->Add<BoxShape>();
        col->SetSize({20.0f, 20.0f});
        switch (GetParam()) {
            case Switch::BoxColliderOff: col->SetEnabled(false); break;
            case Switch::ChildColliderHidden: shape->Hide(); break;
            case Switch::GroundColliderOff: d.ground->Get<BoxShape>()->SetEnabled(false); break;
            case Switch::OffThenOnAgain: col->SetEnabled(false); break;
        }
    });
    if (GetParam() == Switch::OffThenOnAgain) {
        RunSteps(3);
        d.box->Get<BoxShape>()->SetEnabled(true);
    }
    RunSteps(100);
    const bool shouldLand = GetParam() == Switch::OffThenOnAgain;
    EXPECT_EQ(d.boxLog->Count(Hook::Begins), shouldLand ? 1 : 0);
    EXPECT_EQ(d.groundLog->Count(Hook::Begins), shouldLand ? 1 : 0);
    if (shouldLand) {
        EXPECT_NEAR(d.box->Place().Position().y, 10.0f, 1.0f);
    } else {
        EXPECT_LT(d.box->Place().Position().y, -100.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, DisabledColliderTest,
                         ::testing::Values(Switch::BoxColliderOff, Switch::ChildColliderHidden,
                                           Switch::GroundColliderOff, Switch::OffThenOnAgain));

// Disabling a touching shape ends the contact in that call, for both objects; then the box falls.
TEST_F(ContactTest, DisablingATouchingColliderSendsExitAtOnce) {
    Drop d;
    Build([&](Scene& s) { d = BuildDrop(s, GroundKind::Box, 0.5f); });
    ASSERT_TRUE(RunUntil([&] { return d.boxLog->Count(Hook::Lasts) > 0; }, 100));
    d.ground->Get<BoxShape>()->SetEnabled(false);
    EXPECT_EQ(d.boxLog->Count(Hook::Ends), 1);
    EXPECT_EQ(d.groundLog->Count(Hook::Ends), 1);
    const std::size_t before = d.boxLog->events.size();
    RunSteps(30);
    EXPECT_EQ(d.boxLog->events.size(), before);
    EXPECT_LT(d.box->Place().Position().y, 0.0f);
}

// Hiding the touching object ends its contacts; only the object that stays visible is told.
TEST_F(ContactTest, HidingAnObjectTellsOnlyTheOtherOne) {
    Drop d;
    Build([&](Scene& s) { d = BuildDrop(s, GroundKind::Box, 0.5f); });
    ASSERT_TRUE(RunUntil([&] { return d.boxLog->Count(Hook::Lasts) > 0; }, 100));
    d.box->Hide();
    EXPECT_EQ(d.groundLog->Count(Hook::Ends), 1);
    EXPECT_EQ(d.boxLog->Count(Hook::Ends), 0);
    d.box->Show();
    RunSteps(2);
    EXPECT_EQ(d.groundLog->Count(Hook::Begins), 2) << "touching again once shown";
}

// ---------------------------------------------------------------- changes inside hooks

// The ground's shape is the older one, so its hooks run first in a dispatch. Disabling the box's
// shape from the ground's Enter: the box still hears its Enter in that dispatch, then the contact
// ends and both hear Exit, before any further step.
TEST_F(ContactTest, DisablingInsideAHookTakesEffectAfterTheDispatch) {
    Drop d;
    Build([&](Scene& s) { d = BuildDrop(s, GroundKind::Box, 20.0f); });
    d.groundLog->onEnter = [&](const Contact& c) { c.other->SetEnabled(false); };
    ASSERT_TRUE(RunUntil([&] { return d.groundLog->Count(Hook::Begins) > 0; }, 200));
    const long long enter = d.groundLog->Steps(Hook::Begins).front();
    EXPECT_EQ(d.boxLog->Steps(Hook::Begins), std::vector<long long>{enter});
    EXPECT_EQ(d.groundLog->Steps(Hook::Ends), std::vector<long long>{enter});
    EXPECT_EQ(d.boxLog->Steps(Hook::Ends), std::vector<long long>{enter});
    RunSteps(40);
    EXPECT_LT(d.box->Place().Position().y, -50.0f);
}

enum class Victim { BoxFromGroundHook, BoxFromItsOwnHook, GroundFromBoxHook };

class DestroyInHookTest : public PhysicsScene, public ::testing::WithParamInterface<Victim> {};

TEST_P(DestroyInHookTest, DestroyingInsideEnterIsSafe) {
    Drop d;
    Build([&](Scene& s) { d = BuildDrop(s, GroundKind::TileLoop, 20.0f); });
    const Victim v = GetParam();
    SceneObject* victim = v == Victim::GroundFromBoxHook ? d.ground : d.box;
    ContactLog* survivor = v == Victim::GroundFromBoxHook ? d.boxLog : d.groundLog;
    ContactLog* hookOwner = v == Victim::BoxFromGroundHook ? d.groundLog : d.boxLog;
    hookOwner->onEnter = [victim](const Contact&) { Remove(victim); };
    const Ref<SceneObject> victimRef(victim);

    ASSERT_TRUE(RunUntil([&] { return survivor->Count(Hook::Begins) > 0; }, 200));
    RunSteps(60);
    EXPECT_FALSE(victimRef.Exists());
    EXPECT_EQ(survivor->Count(Hook::Begins), 1);
    EXPECT_EQ(survivor->Count(Hook::Ends), 1);
    EXPECT_EQ(world().contactPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Victims, DestroyInHookTest,
                         ::testing::Values(Victim::BoxFromGroundHook, Victim::BoxFromItsOwnHook,
                                           Victim::GroundFromBoxHook));

// Outside a frame Remove is immediate. The ground's Exit hook (it runs first: the older shape)
// frees the box while the rest of that dispatch is queued: the box's own calls, and the ground's
// second component, whose Contact would name the freed shape. All are skipped.
TEST_F(ContactTest, ImmediateDestroyInsideAnExitHookSkipsTheFreedObject) {
    Drop d;
    ContactLog* groundSecond = nullptr;
    Build([&](Scene& s) {
        d = BuildDrop(s, GroundKind::Box, 0.5f);
        groundSecond = d.ground->Add<ContactLog>();
    });
    ASSERT_TRUE(RunUntil([&] { return d.boxLog->Count(Hook::Lasts) > 0; }, 100));
    const Ref<SceneObject> box(d.box);
    d.groundLog->onExit = [](const Contact& c) { Remove(c.otherObject); };
    d.box->Get<BoxShape>()->SetEnabled(false);
    EXPECT_FALSE(box.Exists());
    EXPECT_EQ(d.groundLog->Count(Hook::Ends), 1);
    EXPECT_EQ(groundSecond->Count(Hook::Ends), 0);
    RunSteps(10);
    EXPECT_EQ(world().contactPairCount(), 0u);
}

// ---------------------------------------------------------------- layers

TEST_F(ContactTest, IgnoredLayersDoNotTouchAndALayerChangeActsAtTheNextStep) {
    Drop d;
    Build([&](Scene& s) {
        physics::NameLayer(8, "Ground");
        physics::NameLayer(9, "Ghost");
        physics::IgnoreLayerPair(8, 9);
        d = BuildDrop(s, GroundKind::Box, 0.5f);
        d.ground->layer = 8;
    });
    ASSERT_TRUE(RunUntil([&] { return d.boxLog->Count(Hook::Lasts) > 0; }, 100));
    d.box->layer = 9;
    const long long changed = step();
    RunSteps(30);
    EXPECT_EQ(d.boxLog->Steps(Hook::Ends), std::vector<long long>{changed + 1});
    EXPECT_LT(d.box->Place().Position().y, -20.0f);

    physics::IgnoreLayerPair(8, 9, false);
    d.box->Place().SetPosition({0.0f, 30.0f, 0.0f});
    d.box->Get<Body>()->SetVelocity({});
    RunSteps(40);
    EXPECT_EQ(d.boxLog->Count(Hook::Begins), 2);
}

// Flipping a sprite by a negative scale, or growing its box, keeps the contact going.
TEST_F(ContactTest, ReshapingATouchingBoxKeepsItsContact) {
    Drop d;
    Build([&](Scene& s) { d = BuildDrop(s, GroundKind::Box, 0.5f); });
    ASSERT_TRUE(RunUntil([&] { return d.boxLog->Count(Hook::Lasts) > 0; }, 100));
    d.box->Place().SetLocalScale({-1.0f, 1.0f, 1.0f});
    RunSteps(3);
    d.box->Get<BoxShape>()->SetSize({30.0f, 20.0f});
    RunSteps(3);
    EXPECT_EQ(d.boxLog->Count(Hook::Begins), 1);
    EXPECT_EQ(d.boxLog->Count(Hook::Ends), 0);
    const RayHit hit = physics::CastRay({-40.0f, 10.0f}, {1.0f, 0.0f}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, -15.0f, 0.5f) << "the box is 30 wide now";
}


// A level arrives as a scene added during a frame and built at its end, where the world pairs its
// shapes ahead of the next step. Either way a box resting on the ground at load touches it in the
// first step and stays put, and a falling box touches once and comes to rest on it.
enum class Arrival { BuiltAtOnce, AddedDuringAFrame };

class LoadsLevel : public Component {
public:
    void EveryFrame() override {
        if (!asked_) AddScene("level");
        asked_ = true;
    }

private:
    bool asked_ = false;
};

class LoadedSceneTest : public PhysicsScene,
                        public ::testing::WithParamInterface<std::tuple<GroundKind, Arrival>> {};

TEST_P(LoadedSceneTest, BoxesTouchTheGroundFromTheFirstStepAfterTheLoad) {
    const auto [kind, arrival] = GetParam();
    Drop rest;
    Drop drop;
    const SceneBuilder level = [&, kind = kind](Scene& s) {
        rest = BuildDrop(s, kind, 0.0f);
        drop.box = AddBox(s, {100.0f, GROUND_TOP + BOX_HALF + 40.0f}, {2 * BOX_HALF, 2 * BOX_HALF}, "Dropped");
        drop.boxLog = drop.box->Add<ContactLog>();
    };
    if (arrival == Arrival::AddedDuringAFrame) {
        engine.RegisterScene(1, "level", level);
        Build([](Scene& s) { s.CreateObject("Loader")->Add<LoadsLevel>(); });
        for (int i = 0; i < 3 && !rest.box; ++i) engine.RunFrame();
        ASSERT_NE(rest.box, nullptr) << "the level scene was not built";
    } else {
        Build(level);
    }
    const long long loaded = step();
    RunSteps(40);
    ASSERT_EQ(rest.boxLog->Steps(Hook::Begins), std::vector<long long>{loaded + 1});
    EXPECT_EQ(rest.groundLog->Count(Hook::Begins), 2) << "one for each box";
    EXPECT_EQ(rest.boxLog->Count(Hook::Ends), 0);
    EXPECT_NEAR(rest.box->Place().Position().y, GROUND_TOP + BOX_HALF, 0.5f);
    EXPECT_EQ(drop.boxLog->Count(Hook::Begins), 1);
    EXPECT_NEAR(drop.box->Place().Position().y, GROUND_TOP + BOX_HALF, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Ways, LoadedSceneTest,
                         ::testing::Combine(::testing::Values(GroundKind::Box, GroundKind::TileLoop),
                                            ::testing::Values(Arrival::BuiltAtOnce, Arrival::AddedDuringAFrame)),
                         [](const auto& p) {
                             const std::string ground = std::get<0>(p.param) == GroundKind::Box ? "BoxGround" : "TileLoop";
                             return ground + (std::get<1>(p.param) == Arrival::BuiltAtOnce ? "BuiltAtOnce" : "AddedDuringAFrame");
                         });

}  // namespace
}  // namespace tw::test
