// The camera follower: rates, speed limit and catching up, look-ahead, level bounds (a narrow map
// centred) and the four targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "EventTestAccess.h"
#include "camera/CameraManager.h"
#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/LoadLevelManager.h"
#include "engine/api/Camera.h"
#include "engine/api/Physics.h"
#include "engine/api/TileMap.h"
#include "engine/api/Clock.h"

namespace tw {
namespace {

std::string Fixture(const std::string& name) { return std::string(TAPWAY_FIXTURE_DIR) + "/camera/" + name; }

// The null renderer's screen is 960 x 640: a view of 480 x 320 units.
constexpr float HALF_VIEW_W = 240.0f;
constexpr float HALF_VIEW_H = 160.0f;

class CameraManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.OpenSceneNow("game", 1, [&](Scene& s) {
            // Inactive: found by their Instance accessors, kept out of the way otherwise.
            SceneObject* managers = s.CreateObject("Managers");
            data = managers->Add<GameDataManager>();
            loader = managers->Add<LoadLevelManager>();
            managers->Hide();

            player = s.CreateObject("Player");
            body = player->Add<Body>();
            body->SetGravityScale(0.0f);

            SceneObject* cam = s.CreateObject("ViewCamera");
            cam->Place().SetPosition({0.0f, 0.0f, -10.0f});
            cam->Add<Camera>()->primary = true;
            follower = cam->Add<CameraManager>();
            follower->player = player;
        });
        engine.RunFrame();  // the follower takes its start position and the player's body
    }

    TileMap* LoadLevel(const std::string& file) {
        TileMap* map = nullptr;
        engine.OpenSceneNow("level", 2, [&](Scene& s) {
            SceneObject* root = s.CreateObject("TileMap_1");
            root->Place().SetPosition({12.0f, 12.0f, 1.0f});  // first tile corner at (0, 0)
            map = root->Add<TileMap>();
            EXPECT_TRUE(map->Load(Fixture(file)));
        });
        return map;
    }

    void Place(Vec2 camera, Vec2 character, Vec2 velocity = {}) {
        follower->Place().SetPosition({camera.x, camera.y, -10.0f});
        player->Place().SetPosition(character);
        body->SetVelocity(velocity);
    }
    Vec3 CameraAt() const { return follower->Place().Position(); }

    Engine engine{EngineConfig{}};
    GameDataManager* data = nullptr;
    LoadLevelManager* loader = nullptr;
    SceneObject* player = nullptr;
    Body* body = nullptr;
    CameraManager* follower = nullptr;
};

TEST_F(CameraManagerTest, ALoadedLevelSetsBoundsWhereTheViewMeetsTheMapsCorners) {
    follower->Place().SetPosition({300.0f, 50.0f, -10.0f});
    EventTestAccess::Publish(loader->OnLoadTileMap, LoadLevel("wide.tmx"));  // 100 x 20 tiles: 2400 x 480 units
    EXPECT_EQ(CameraAt(), (Vec3{0.0f, 0.0f, -10.0f}));    // back at its start position
    EXPECT_EQ(follower->minXAndY, (Vec2{HALF_VIEW_W, HALF_VIEW_H}));
    EXPECT_EQ(follower->maxXAndY, (Vec2{2400.0f - HALF_VIEW_W, 480.0f - HALF_VIEW_H}));

    EventTestAccess::Publish(loader->OnLoadTileMap, nullptr);  // a removed level keeps the old bounds
    EXPECT_EQ(follower->maxXAndY, (Vec2{2160.0f, 320.0f}));
}

// A wider window sees more of the level: the bounds move in so the view still ends at the map's
// edges, wherever the camera is when it happens.
TEST_F(CameraManagerTest, TheBoundsFollowTheWindowWhenItChangesShape) {
    follower->OnLoadMap(LoadLevel("wide.tmx"));  // 2400 x 480 units
    follower->SetCameraTarget(CameraTarget::NO_TARGET);
    Place({1000.0f, 200.0f}, {1000.0f, 200.0f});
    dynamic_cast<NullRenderer&>(engine.Display()).SetSize(1280, 640);  // a view 640 wide
    follower->EveryPhysicsStep();
    EXPECT_EQ(follower->minXAndY, (Vec2{320.0f, HALF_VIEW_H}));
    EXPECT_EQ(follower->maxXAndY, (Vec2{2400.0f - 320.0f, 480.0f - HALF_VIEW_H}));
    EXPECT_EQ(CameraAt(), (Vec3{1000.0f, 200.0f, -10.0f})) << "no jump of its own";
}

struct RateCase {
    CameraTarget target;
    float rate;
};

// The plain rates, which the view keeps while it catches up (here: just after the goal).
TEST_F(CameraManagerTest, CatchingUpEachStepClosesSixPercentOfTheDistanceAndTwentyFourInATube) {
    follower->OnLoadMap(LoadLevel("wide.tmx"));
    for (const RateCase c : {RateCase{CameraTarget::PLAYER, 0.06f}, RateCase{CameraTarget::PLAYER_ON_TUBE, 0.24f}}) {
        SCOPED_TRACE(c.rate);
        Place({1000.0f, 200.0f}, {1100.0f, 250.0f});
        follower->SetCameraTarget(CameraTarget::GOAL);
        follower->SetCameraTarget(c.target);
        ASSERT_TRUE(follower->IsCatchingUp());
        follower->EveryPhysicsStep();
        EXPECT_NEAR(CameraAt().x, 1000.0f + 100.0f * c.rate, 1e-3f);
        EXPECT_NEAR(CameraAt().y, 200.0f + 50.0f * c.rate, 1e-3f);
        EXPECT_EQ(CameraAt().z, -10.0f);
    }
}

/// Runs `steps` physics steps of the follower alone and returns the longest single move.
float FollowFor(CameraManager* follower, int steps) {
    float longest = 0.0f;
    for (int i = 0; i < steps; ++i) {
        const Vec3 before = follower->Place().Position();
        follower->EveryPhysicsStep();
        longest = std::max(longest, (follower->Place().Position() - before).Length());
    }
    return longest;
}

TEST_F(CameraManagerTest, OnceCaughtUpTheViewMovesNoFasterThanItsLimit) {
    follower->OnLoadMap(LoadLevel("wide.tmx"));
    struct Case {
        CameraTarget target;
        float limitPerStep;
    };
    for (const Case c : {Case{CameraTarget::PLAYER, CameraManager::MAX_FOLLOW_SPEED * 0.02f},
                         Case{CameraTarget::PLAYER_ON_TUBE, CameraManager::MAX_TUBE_FOLLOW_SPEED * 0.02f}}) {
        SCOPED_TRACE(c.limitPerStep);
        Place({1000.0f, 200.0f}, {1000.0f, 200.0f});
        follower->SetCameraTarget(CameraTarget::GOAL);
        follower->SetCameraTarget(CameraTarget::PLAYER);
        follower->SetCameraTarget(c.target);
        FollowFor(follower, 5);
        ASSERT_FALSE(follower->IsCatchingUp());
        Place({1000.0f, 200.0f}, {1200.0f, 300.0f});  // in sight, far from where the view aims
        EXPECT_NEAR(FollowFor(follower, 1), c.limitPerStep, 1e-3f);
        EXPECT_LE(FollowFor(follower, 100), c.limitPerStep + 1e-3f);
        EXPECT_NEAR(CameraAt().x, 1200.0f, 1.0f);  // and it gets there
        EXPECT_NEAR(CameraAt().y, 300.0f, 1.0f);
    }
}

// A runner put out of sight (a respawn at the far end of the level) is reached at the plain
// rate; once the view is near, its limit holds again.
TEST_F(CameraManagerTest, ARunnerOutOfSightIsReachedAtThePlainRate) {
    follower->OnLoadMap(LoadLevel("wide.tmx"));
    Place({500.0f, 200.0f}, {500.0f, 200.0f});
    follower->SetCameraTarget(CameraTarget::PLAYER);
    FollowFor(follower, 5);
    ASSERT_FALSE(follower->IsCatchingUp());
    player->Place().SetPosition({1900.0f, 200.0f});
    follower->EveryPhysicsStep();
    EXPECT_TRUE(follower->IsCatchingUp());
    EXPECT_NEAR(CameraAt().x, 500.0f + 1400.0f * 0.06f, 1e-2f);
    FollowFor(follower, 200);
    EXPECT_FALSE(follower->IsCatchingUp());
    EXPECT_NEAR(CameraAt().x, 1900.0f, 1.0f);
}

// The step in which a jump's force acts reads about three times the running speed upwards; the
// view neither jumps in that step nor aims that high afterwards, and it leads a runner by one
// second of running and a faller by half a second of falling.
TEST_F(CameraManagerTest, TheLookAheadSwingsGraduallyAndReadsNoMoreThanTheRunningSpeed) {
    follower->OnLoadMap(LoadLevel("wide.tmx"));
    follower->SetCameraTarget(CameraTarget::PLAYER);
    Place({1000.0f, 200.0f}, {1000.0f, 200.0f}, {220.0f, 0.0f});
    FollowFor(follower, 400);
    EXPECT_NEAR(CameraAt().x, 1000.0f + 220.0f, 1.0f);  // aiming 220 units ahead
    EXPECT_NEAR(CameraAt().y, 200.0f, 1e-3f);

    body->SetVelocity({220.0f, 689.0f});  // the take-off step
    const float before = CameraAt().y;
    follower->EveryPhysicsStep();
    EXPECT_LT(CameraAt().y - before, 0.5f);
    FollowFor(follower, 400);
    EXPECT_NEAR(CameraAt().y, 200.0f + CameraManager::LOOK_AHEAD_SPEED * 0.5f, 1.0f);

    body->SetVelocity({0.0f, -40.0f});
    FollowFor(follower, 400);
    EXPECT_NEAR(CameraAt().y, 200.0f - 20.0f, 1.0f);  // aiming 20 units below

    follower->SetCameraTarget(CameraTarget::PLAYER_ON_TUBE);  // no look-ahead in a tube: it eases away
    body->SetVelocity({220.0f, -40.0f});
    const float lead = CameraAt().y - 200.0f;
    follower->EveryPhysicsStep();
    EXPECT_LT(std::fabs(CameraAt().y - 200.0f - lead), 2.0f);
    FollowFor(follower, 400);
    EXPECT_NEAR(CameraAt().x, 1000.0f, 1.0f);
    EXPECT_NEAR(CameraAt().y, 200.0f, 1.0f);
}

// Both clamps would otherwise take turns every step (the view flickered by 30 to 60 units).
TEST_F(CameraManagerTest, AMapNarrowerThanTheViewIsCentredAndTheCameraHoldsStillAcrossIt) {
    follower->OnLoadMap(LoadLevel("narrow.tmx"));  // 240 units wide under a view 480 wide
    EXPECT_EQ(follower->minXAndY.x, 120.0f);
    EXPECT_EQ(follower->maxXAndY.x, 120.0f);
    EXPECT_EQ(follower->minXAndY.y, HALF_VIEW_H);  // 480 high: the other axis keeps its range
    EXPECT_EQ(follower->maxXAndY.y, 480.0f - HALF_VIEW_H);
    data->levelGoalPosition = {230.0f, 300.0f};
    for (const CameraTarget target : {CameraTarget::GOAL, CameraTarget::PLAYER, CameraTarget::PLAYER_ON_TUBE}) {
        SCOPED_TRACE(static_cast<int>(target));
        follower->SetCameraTarget(target);
        for (const Vec2 at : {Vec2{10.0f, 200.0f}, Vec2{120.0f, 250.0f}, Vec2{235.0f, 300.0f}}) {
            Place({120.0f, 200.0f}, at, {220.0f, 0.0f});
            for (int i = 0; i < 10; ++i) {
                follower->EveryPhysicsStep();
                ASSERT_EQ(CameraAt().x, 120.0f) << "runner at " << at.x;
            }
        }
    }
}

TEST_F(CameraManagerTest, TheGoalIsShownInOneStepWithinTheBounds) {
    follower->OnLoadMap(LoadLevel("wide.tmx"));
    follower->SetCameraTarget(CameraTarget::GOAL);
    data->levelGoalPosition = {1500.0f, 260.0f};
    follower->EveryPhysicsStep();
    EXPECT_EQ(CameraAt(), (Vec3{1500.0f, 260.0f, -10.0f}));
    data->levelGoalPosition = {5000.0f, -50.0f};
    follower->EveryPhysicsStep();
    EXPECT_EQ(CameraAt(), (Vec3{2160.0f, 160.0f, -10.0f}));
}

TEST_F(CameraManagerTest, NoTargetFreezesTheCameraWhereItIs) {
    follower->OnLoadMap(LoadLevel("wide.tmx"));
    follower->SetCameraTarget(CameraTarget::PLAYER);
    Place({1000.0f, 200.0f}, {1500.0f, 300.0f}, {220.0f, 0.0f});
    follower->SetCameraTarget(CameraTarget::NO_TARGET);
    for (int i = 0; i < 30; ++i) engine.RunFrame();
    EXPECT_EQ(CameraAt(), (Vec3{1000.0f, 200.0f, -10.0f}));
}

TEST_F(CameraManagerTest, TheLoopRunsTheFollowerOncePerPhysicsStep) {
    follower->OnLoadMap(LoadLevel("wide.tmx"));
    follower->SetCameraTarget(CameraTarget::PLAYER_ON_TUBE);
    Place({1000.0f, 200.0f}, {1040.0f, 200.0f});  // near enough that no step reaches the speed limit
    const long long before = GameClock().Step();
    for (int i = 0; i < 12; ++i) engine.RunFrame();
    const auto steps = static_cast<int>(GameClock().Step() - before);
    ASSERT_EQ(steps, 10);  // 0.2 s of frames at 60 Hz, physics at 50 Hz
    float expected = 1000.0f;
    for (int i = 0; i < steps; ++i) expected += (1040.0f - expected) * 0.24f;
    EXPECT_NEAR(CameraAt().x, expected, 1e-2f);
}

}  // namespace
}  // namespace tw
