// A box driven along a long tile floor must slide over every tile seam: no stop, no hop.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TileMapFixtures.h"
#include "engine/core/Engine.h"
#include "engine/api/Physics.h"
#include "engine/api/TileMap.h"

namespace tw {
namespace {

constexpr float RUN_SPEED = 550.0f;
constexpr float BOX_SIZE = 20.0f;
constexpr float FLOOR_TOP = 24.0f;   // floor100's ground is row 0 under a root at (12, 12)
constexpr float FLOOR_END = 2400.0f; // 100 tiles
constexpr float DROP = 6.0f;        // the box starts above the floor and must land on it
constexpr int SETTLE_FRAMES = 30;
constexpr int MAX_FRAMES = 2000;
constexpr Vec2 GRAVITY{0.0f, -600.0f};

/// Keeps the box running like the character's running force does, and records what the physics
/// made of the previous step before it does so.
class Runner : public Component {
public:
    bool running = false;
    struct Sample { float x, y, vx, vy; };
    std::vector<Sample> samples;

    void EveryPhysicsStep() override {
        auto* body = Get<Body>();
        const Vec2 v = body->Velocity();
        const Vec3 p = Place().Position();
        if (running) samples.push_back({p.x, p.y, v.x, v.y});
        if (running) body->SetVelocity({RUN_SPEED, v.y});
    }
};

TEST(GroundSeams, ABoxRunningAtFiveHundredFiftyCrossesAHundredTilesWithoutCatching) {
    testing_tilemap::PhysicsEngine physics;
    Engine& engine = physics.engine;
    physics::SetGravity(GRAVITY);
    Runner* runner = nullptr;
    engine.OpenSceneNow("level", 2, [&](Scene& s) {
        SceneObject* level = s.CreateObject("TileMap_1");
        level->Place().SetPosition({12.0f, 12.0f, 0.0f});
        ASSERT_TRUE(level->Add<TileMap>()->Load(testing_tilemap::Fixture("floor100.tmx")));
        SceneObject* box = s.CreateObject("box");
        box->Place().SetPosition({36.0f, FLOOR_TOP + BOX_SIZE * 0.5f + DROP, 0.0f});
        box->Add<Body>();
        box->Add<BoxShape>()->SetSize({BOX_SIZE, BOX_SIZE});
        runner = box->Add<Runner>();
    });
    for (int i = 0; i < SETTLE_FRAMES; ++i) engine.RunFrame();
    const float restY = runner->Place().Position().y;
    ASSERT_NEAR(restY, FLOOR_TOP + BOX_SIZE * 0.5f, 1.0f) << "the box must rest on the floor";

    runner->running = true;
    const float target = FLOOR_END - 4.0f * BOX_SIZE;
    while (runner->Place().Position().x < target && engine.Frame() < MAX_FRAMES)
        engine.RunFrame();
    ASSERT_GE(runner->Place().Position().x, target) << "the box never reached the far end";
    ASSERT_GT(runner->samples.size(), 200u);
    // The first sample is the step before the first push.
    for (std::size_t i = 1; i < runner->samples.size(); ++i) {
        const Runner::Sample& s = runner->samples[i];
        SCOPED_TRACE(::testing::Message() << "step " << i << " at x " << s.x);
        ASSERT_NEAR(s.vx, RUN_SPEED, 1.0f);
        ASSERT_NEAR(s.vy, 0.0f, 1.0f);
        ASSERT_NEAR(s.y, restY, 0.25f);
    }
}

}  // namespace
}  // namespace tw
