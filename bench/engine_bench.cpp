// Cost of one headless frame of the engine core: 1,000 components updating and 1,000 routines
// waiting (half for seconds, half for the next frame).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/api/Clock.h"

namespace {

using namespace tw;

// Builds a scene of Spinner objects under one root, starts one endless routine on each and then
// times whole engine frames. The scene has to be open before the routines start, and one frame
// runs untimed ahead of the measured loop.
class Spinner : public Component {
public:
    float angle = 0.0f;
    void EveryFrame() override { angle += GameClock().FrameTime(); }
    void EveryPhysicsStep() override { angle -= GameClock().FrameTime() * 0.5f; }
    Routine Blink() {
        for (;;) co_await GameSeconds(0.5f);
    }
    Routine Tick() {
        for (;;) co_await NextFrame();
    }
};

void BM_Frame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine{EngineConfig{}};
    engine.OpenSceneNow("bench", 0, [&](Scene& s) {
        SceneObject* root = s.CreateObject("root");
        for (int i = 0; i < count; ++i) s.CreateObject("spinner", root)->Add<Spinner>();
    });
    int i = 0;
    engine.ForEachComponent([&](Component& c) {
        // The cast is unchecked, so the scene built above must hold no component of another type.
        auto& sp = static_cast<Spinner&>(c);
        // i counts from 0: even positions get Tick and odd ones Blink, 500 of each for 1000
        // components.
        sp.StartRoutine(i++ % 2 ? sp.Blink() : sp.Tick());
    });
    engine.RunFrame();
    for (auto _ : state) engine.RunFrame();
    state.counters["components"] = count;
    state.counters["routines"] = engine.RoutineCount();
}
BENCHMARK(BM_Frame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
