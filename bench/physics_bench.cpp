// Physics cost per step: boxes stacked on tile-seamed chain ground (step, write-back and contact
// hooks), and ground ray casts of the length the player uses.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/box2d/PhysicsWorld.h"
#include "engine/core/Engine.h"
#include "engine/api/Log.h"
#include "engine/api/Physics.h"

namespace tw {
namespace {

// Lays out 40 separate runs of ground as closed chains and measures two things on them. The step
// benchmark places boxes above the runs, runs 100 whole frames untimed and then times three
// physics stages called directly, without the rest of a frame. The ray benchmark uses the same
// ground with no boxes. Both install physics, if no world is current, before the scene opens.
constexpr float TILE = 24.0f;
constexpr float STEP = 0.02f;
constexpr int RUNS = 40;            // ground runs of a level
constexpr int RUN_TILES = 12;       // tiles per run
constexpr float RUN_GAP = 3 * TILE;
constexpr float RAY_LENGTH = 20.0f;

class Counter : public Component {
public:
    long long hooks = 0;
    void OnContact(const Contact& c) override { hooks += c.phase == ContactPhase::Lasts ? 1 : 0; }
};

// Goes counter-clockwise with y up: two bottom corners, then the top from right to left with a
// point at every tile seam. For left = 0 the top has points at 288, 264 and so on down to 24; the
// loop stops before left, which is added last, making 15 points.
std::vector<Vec2> RunLoop(float left, float top) {
    std::vector<Vec2> pts;
    const float right = left + RUN_TILES * TILE;
    pts.push_back({left, top - TILE});
    pts.push_back({right, top - TILE});
    for (float x = right; x > left; x -= TILE) pts.push_back({x, top});
    pts.push_back({left, top});
    return pts;
}

float RunLeft(int i) { return static_cast<float>(i) * (RUN_TILES * TILE + RUN_GAP); }

void BuildLevel(Scene& s, int boxes) {
    physics::NameLayer(8, "Ground");
    for (int i = 0; i < RUNS; ++i) {
        SceneObject* g = s.CreateObject("Ground");
        g->layer = 8;
        g->Add<ChainShape>()->SetPoints(RunLoop(RunLeft(i), 0.0f), true);
    }
    for (int i = 0; i < boxes; ++i) {
        SceneObject* b = s.CreateObject("Box");
        // Boxes fill one place on every run before a second layer starts, one tile further right
        // and 48 units higher. Box 0 is at x = 24, y = 24 and box 40, again on run 0, at x = 48, y
        // = 72.
        const float x = RunLeft(i % RUNS) + TILE * static_cast<float>(1 + (i / RUNS) % (RUN_TILES - 2));
        b->Place().SetPosition({x, TILE + static_cast<float>(i / RUNS) * 2 * TILE, 0.0f});
        b->Add<Body>();
        b->Add<BoxShape>()->SetSize({20.0f, 20.0f});
        b->Add<Counter>();
    }
}

void BM_StepBoxesOnChains(benchmark::State& state) {
    SetLogQuiet(true);
    Engine engine{EngineConfig{}};
    if (!PhysicsWorld::Current()) InstallBox2DPhysics(engine);
    PhysicsSystem& physics = *engine.Physics();
    const int boxes = static_cast<int>(state.range(0));
    engine.OpenSceneNow("bench", 0, [&](Scene& s) { BuildLevel(s, boxes); });
    for (int i = 0; i < 100; ++i) engine.RunFrame();
    for (auto _ : state) {
        physics.Step(STEP);
        physics.SyncTransforms();
        physics.DispatchContacts();
    }
    state.counters["pairs"] = static_cast<double>(PhysicsWorld::Current()->contactPairCount());
}
BENCHMARK(BM_StepBoxesOnChains)->Arg(1)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_GroundRay(benchmark::State& state) {
    SetLogQuiet(true);
    Engine engine{EngineConfig{}};
    if (!PhysicsWorld::Current()) InstallBox2DPhysics(engine);
    engine.OpenSceneNow("bench", 0, [&](Scene& s) { BuildLevel(s, 0); });
    const int mask = physics::LayerBit("Ground");
    float x = 0.0f;
    int hits = 0;
    for (auto _ : state) {
        const RayHit hit = physics::CastRay({x, 10.0f}, {0.0f, -1.0f}, RAY_LENGTH, mask);
        hits += hit ? 1 : 0;
        // Runs repeat every 360 units with 72 of them gap, so the moving origin mixes rays that
        // meet ground with rays that fall through a gap.
        x += 7.0f;
        if (x > RunLeft(RUNS)) x = 0.0f;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_GroundRay);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
