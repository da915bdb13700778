// The frame loop: scene loads, the order of passes, time, determinism.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "engine/api/Input.h"
#include "engine/api/Random.h"
#include "engine/api/Clock.h"

namespace tw {
namespace {

// Runs the engine frame by frame with small components that count, load scenes, read input or move
// at random. The tests pin down when a requested scene appears, how physics steps relate to frames
// and game time, and in which frame scripted input is seen. Scripted input is handed to the engine
// before the first frame. One simulation is run several times to show that its frames depend on
// the seed and the taps alone.
class Counter : public Component {
public:
    int fixed = 0;
    int updates = 0;
    void EveryPhysicsStep() override { ++fixed; }
    void EveryFrame() override { ++updates; }
};

TEST(LoopTest, AnAddedSceneIsPresentFromTheNextFrame) {
    Engine engine{EngineConfig{}};
    // The resolver turns a scene name into a builder and gives an empty builder for a name it does
    // not know.
    engine.RegisterSceneResolver([](const std::string& name) -> SceneBuilder {
        if (name != "Level_1") return {};
        return [](Scene& s) { s.CreateObject("Level_1")->Add<Counter>(); };
    });
    class Loader : public Component {
    public:
        bool requested = false;
        // Starts as true so that the test also fails if the loader never runs.
        bool seenInSameFrame = true;
        void EveryFrame() override {
            // Without this guard each frame would ask for one more copy of the level.
            if (requested) return;
            requested = true;
            AddScene("Level_1");
            seenInSameFrame = FindObject("Level_1") != nullptr;
        }
    };
    Loader* loader = nullptr;
    engine.OpenSceneNow("game", 1, [&](Scene& s) { loader = s.CreateObject("l")->Add<Loader>(); });
    engine.RunFrame();
    EXPECT_FALSE(loader->seenInSameFrame);
    SceneObject* level = FindObject("Level_1");
    ASSERT_NE(level, nullptr);
    // The level is in place when the frame ends but has missed that frame's updates; its first one
    // comes in the next frame.
    EXPECT_EQ(level->Get<Counter>()->updates, 0);
    engine.RunFrame();
    EXPECT_EQ(level->Get<Counter>()->updates, 1);
    EXPECT_EQ(engine.OpenScenes().size(), 2u);
}

TEST(LoopTest, LoadingByNumberReplacesTheOpenScenesAtTheEndOfTheFrame) {
    Engine engine{EngineConfig{}};
    class Switcher : public Component {
    public:
        void EveryFrame() override { ReplaceScene(1); }
    };
    engine.RegisterScene(0, "Startup", [](Scene& s) { s.CreateObject("boot")->Add<Switcher>(); });
    engine.RegisterScene(1, "Game", [](Scene& s) { s.CreateObject("game"); });
    // Outside a frame the scene opens at once, as the next line already finds its object. The
    // switcher's request, made during a frame, waits until that frame ends.
    engine.ReplaceScene(0);
    ASSERT_NE(FindObject("boot"), nullptr);
    engine.RunFrame();
    EXPECT_EQ(FindObject("boot"), nullptr);
    EXPECT_NE(FindObject("game"), nullptr);
    ASSERT_EQ(engine.OpenScenes().size(), 1u);
    EXPECT_EQ(engine.OpenScenes()[0]->Number(), 1);
}

TEST(LoopTest, PhysicsStepsComeFromGameTimeAndStopAtTimeScaleZero) {
    Engine engine{EngineConfig{}};
    Counter* c = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) { c = s.CreateObject("c")->Add<Counter>(); });
    for (int i = 0; i < 6; ++i) engine.RunFrame();
    // Six frames but five steps: the steps follow game time, and 0.1 s holds five of 0.02 s.
    EXPECT_EQ(c->fixed, 5);  // 0.1 s
    EXPECT_EQ(c->updates, 6);
    // At scale zero frames and updates go on, from 6 to 12, while game time and the physics steps
    // stand still. The real frame time keeps running.
    GameClock().SetTimeScale(0.0f);
    for (int i = 0; i < 6; ++i) engine.RunFrame();
    EXPECT_EQ(c->fixed, 5);
    EXPECT_EQ(c->updates, 12);
    EXPECT_FLOAT_EQ(GameClock().FrameTime(), 0.0f);
    EXPECT_GT(GameClock().RealFrameTime(), 0.0f);
}

TEST(LoopTest, ATapThatBeginsAndEndsWithinAFrameIsSeenOnceInThatFrame) {
    Engine engine{EngineConfig{}};
    auto input = std::make_unique<ScriptedInput>();
    input->Tap(2, 100, 50);
    engine.SetInput(std::move(input));
    class Watcher : public Component {
    public:
        std::vector<int> downFrames;
        void EveryFrame() override {
            // Stores the frame number of each press, so a tap that was missed, late or seen twice
            // would change the list.
            if (FrameInput().PointerPressed(0)) downFrames.push_back(GameClock().Frame());
        }
    };
    Watcher* w = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) { w = s.CreateObject("w")->Add<Watcher>(); });
    for (int i = 0; i < 4; ++i) engine.RunFrame();
    EXPECT_EQ(w->downFrames, (std::vector<int>{2}));
}

// A small simulation driven by taps and random numbers: two runs must match frame by frame.
class Walker : public Component {
public:
    float x = 0, v = 1;
    std::vector<float>* trace = nullptr;
    // Draws a random number in each physics step, while the tapped frames below draw from the same
    // generator. The order of the two passes therefore affects the path as well.
    void EveryPhysicsStep() override { x += v * GameClock().FrameTime() + Random::Range(-0.5f, 0.5f); }
    void EveryFrame() override {
        if (FrameInput().PointerPressed(0)) v = -v * 1.5f + static_cast<float>(Random::Range(0, 3));
        // The trace belongs to the caller and must be set before the first frame.
        trace->push_back(x);
    }
};

// Each run builds its own engine from the seed and returns one position per frame, 300 in all. The
// taps include two neighbouring frames, 55 and 56.
std::vector<float> RunWalker(std::uint64_t seed) {
    EngineConfig cfg;
    cfg.seed = seed;
    Engine engine{cfg};
    auto input = std::make_unique<ScriptedInput>();
    for (int f : {10, 55, 56, 200}) input->Tap(f, 1, 1);
    engine.SetInput(std::move(input));
    std::vector<float> trace;
    engine.OpenSceneNow("s", 0, [&](Scene& s) { s.CreateObject("w")->Add<Walker>()->trace = &trace; });
    for (int i = 0; i < 300; ++i) engine.RunFrame();
    return trace;
}

TEST(LoopTest, SameSeedAndTapsGiveTheSameFramesBitForBit) {
    const auto a = RunWalker(42);
    const auto b = RunWalker(42);
    ASSERT_EQ(a.size(), 300u);
    // The floats are compared exactly, without a tolerance, because a repeated run has to match in
    // each frame.
    EXPECT_EQ(a, b);
    // Another seed must give another path; otherwise the match above could come from random
    // numbers that have no effect.
    EXPECT_NE(a, RunWalker(43));
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

class Boot : public Component {
public:
    // Asks for the next scene while its own scene is still being created.
    void OnCreate() override { ReplaceScene(1); }
};
class Late : public Component {
public:
    // Static, so the answer can still be read once the start-up scene and this component are gone.
    static inline bool awoken = false;
    void OnCreate() override { awoken = true; }
};

TEST(LoopTest, ALoadAskedForDuringASceneBuildRunsOnceThatSceneIsComplete) {
    Engine engine{EngineConfig{}};
    engine.RegisterScene(0, "Startup", [](Scene& s) {
        // Boot comes before Late on purpose: a load carried out inside Boot's hook would replace
        // the scene before Late was created.
        s.CreateObject("boot")->Add<Boot>();
        s.CreateObject("late")->Add<Late>();
    });
    engine.RegisterScene(1, "Game", [](Scene& s) { s.CreateObject("game"); });
    engine.ReplaceScene(0);
    EXPECT_TRUE(Late::awoken);  // the start-up scene finished its creation first
    ASSERT_EQ(engine.OpenScenes().size(), 1u);
    EXPECT_EQ(engine.OpenScenes()[0]->Number(), 1);
    EXPECT_NE(FindObject("game"), nullptr);
}

}  // namespace
}  // namespace tw

#include "engine/api/App.h"

namespace tw {
namespace {

TEST(LoopTest, AScriptedFocusLossReadsAsUnfocusedForItsFrame) {
    Engine engine{EngineConfig{}};
    auto input = std::make_unique<ScriptedInput>();
    input->LoseFocus(3);
    engine.SetInput(std::move(input));
    std::vector<bool> focused;
    for (int i = 0; i < 4; ++i) {
        engine.RunFrame();
        focused.push_back(App::HasFocus());
    }
    // Scripted frames count from 1, so frame 3 is the third entry, and focus is back in the fourth
    // without being asked for.
    EXPECT_EQ(focused, (std::vector<bool>{true, true, false, true}));
}

}  // namespace
}  // namespace tw
