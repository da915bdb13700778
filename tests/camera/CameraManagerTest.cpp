// The camera follower: rates, look-ahead, level bounds and the four targets.
#include <gtest/gtest.h>

#include <string>

#include "EventTestAccess.h"
#include "camera/CameraManager.h"
#include "engine/core/Engine.h"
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

struct RateCase {
    CameraTarget target;
    float rate;
};

TEST_F(CameraManagerTest, EachStepClosesSixPercentOfTheDistanceAndTwentyFourInATube) {
    follower->OnLoadMap(LoadLevel("wide.tmx"));
    for (const RateCase c : {RateCase{CameraTarget::PLAYER, 0.06f}, RateCase{CameraTarget::PLAYER_ON_TUBE, 0.24f}}) {
        SCOPED_TRACE(c.rate);
        Place({1000.0f, 200.0f}, {1100.0f, 250.0f});
        follower->SetCameraTarget(c.target);
        follower->EveryPhysicsStep();
        EXPECT_NEAR(CameraAt().x, 1000.0f + 100.0f * c.rate, 1e-3f);
        EXPECT_NEAR(CameraAt().y, 200.0f + 50.0f * c.rate, 1e-3f);
        EXPECT_EQ(CameraAt().z, -10.0f);
    }
}

TEST_F(CameraManagerTest, TheTargetLeadsARunningCharacterAndDropsBelowAFallingOne) {
    follower->OnLoadMap(LoadLevel("wide.tmx"));
    follower->SetCameraTarget(CameraTarget::PLAYER);
    Place({1000.0f, 250.0f}, {1000.0f, 250.0f}, {220.0f, 0.0f});
    follower->EveryPhysicsStep();
    EXPECT_NEAR(CameraAt().x, 1000.0f + 220.0f * 0.06f, 1e-3f);  // aiming 220 units ahead
    EXPECT_NEAR(CameraAt().y, 250.0f, 1e-3f);

    Place({1000.0f, 250.0f}, {1000.0f, 250.0f}, {0.0f, -100.0f});
    follower->EveryPhysicsStep();
    EXPECT_NEAR(CameraAt().y, 250.0f - 50.0f * 0.06f, 1e-3f);  // aiming 50 units below

    follower->SetCameraTarget(CameraTarget::PLAYER_ON_TUBE);  // no look-ahead in a tube
    Place({1000.0f, 250.0f}, {1000.0f, 250.0f}, {220.0f, -100.0f});
    follower->EveryPhysicsStep();
    EXPECT_EQ(CameraAt(), (Vec3{1000.0f, 250.0f, -10.0f}));
}

TEST_F(CameraManagerTest, AMapNarrowerThanTheViewPinsTheCameraAtMaxXUnlessBelowMinX) {
    follower->OnLoadMap(LoadLevel("narrow.tmx"));  // 240 units wide: min x 240 > max x 0
    EXPECT_EQ(follower->minXAndY.x, HALF_VIEW_W);
    EXPECT_EQ(follower->maxXAndY.x, 0.0f);
    follower->SetCameraTarget(CameraTarget::PLAYER);
    Place({300.0f, 200.0f}, {300.0f, 200.0f});
    follower->EveryPhysicsStep();
    EXPECT_EQ(CameraAt().x, 0.0f);  // not below min x: max x
    Place({100.0f, 200.0f}, {100.0f, 200.0f});
    follower->EveryPhysicsStep();
    EXPECT_EQ(CameraAt().x, HALF_VIEW_W);  // below min x: min x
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
    Place({1000.0f, 200.0f}, {1100.0f, 200.0f});
    const long long before = GameClock().Step();
    for (int i = 0; i < 12; ++i) engine.RunFrame();
    const auto steps = static_cast<int>(GameClock().Step() - before);
    ASSERT_EQ(steps, 10);  // 0.2 s of frames at 60 Hz, physics at 50 Hz
    float expected = 1000.0f;
    for (int i = 0; i < steps; ++i) expected += (1100.0f - expected) * 0.24f;
    EXPECT_NEAR(CameraAt().x, expected, 1e-2f);
}

}  // namespace
}  // namespace tw
