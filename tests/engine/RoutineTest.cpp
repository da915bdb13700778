// Routines: first step inside the start call, waits, stopping, nesting, time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/api/Core.h"
#include "engine/api/Clock.h"

namespace tw {
namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;

    Routine Frames(std::string tag, int count) {
        for (int i = 0; i < count; ++i) {
            log.push_back(tag + std::to_string(i));
            co_await NextFrame();
        }
        log.push_back(tag + "end");
    }
    Routine Steps(std::string tag, int count) {
        for (int i = 0; i < count; ++i) {
            log.push_back(tag + std::to_string(GameClock().Step()));
            co_await NextPhysicsStep();
        }
    }
    Routine Wait(std::string tag, float seconds) {
        log.push_back(tag + "begin");
        co_await GameSeconds(seconds);
        log.push_back(tag + "done@" + std::to_string(GameClock().Frame()));
    }
    Routine Inner() {
        log.push_back("inner0");
        co_await NextFrame();
        log.push_back("inner1");
    }
    Routine Outer() {
        log.push_back("outer0");
        co_await Inner();
        log.push_back("outer1");
    }
    Routine StopsItself() {
        log.push_back("a");
        StopRoutines("self");
        co_await NextFrame();
        log.push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.OpenSceneNow("s", 0, [&](Scene& s) {
            go = s.CreateObject("go");
            runner = go->Add<Runner>();
        });
    }
    Engine engine{EngineConfig{}};
    SceneObject* go = nullptr;
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    runner->StartRoutine(runner->Frames("f", 2));
    EXPECT_EQ(runner->log, (std::vector<std::string>{"f0"}));
    engine.RunFrame();
    EXPECT_EQ(runner->log, (std::vector<std::string>{"f0", "f1"}));
    engine.RunFrame();
    EXPECT_EQ(runner->log.back(), "fend");
    EXPECT_EQ(engine.RoutineCount(), 0);
}

TEST_F(RoutineTest, PhysicsStepWaitsFollowTheFiftyHertzStepNotTheFrames) {
    runner->StartRoutine(runner->Steps("s", 100));
    for (int i = 0; i < 60; ++i) engine.RunFrame();  // one second: 50 steps
    EXPECT_EQ(engine.Step(), 50);
    ASSERT_EQ(runner->log.size(), 51u);  // the first step plus one per physics step
    EXPECT_EQ(runner->log[1], "s1");
    EXPECT_EQ(runner->log[50], "s50");
}

TEST_F(RoutineTest, SecondsWaitsUseGameTimeAndFreezeAtTimeScaleZero) {
    runner->StartRoutine(runner->Wait("w", 0.5f));
    for (int i = 0; i < 10; ++i) engine.RunFrame();
    GameClock().SetTimeScale(0.0f);
    const long long stepsBefore = engine.Step();
    for (int i = 0; i < 600; ++i) engine.RunFrame();
    EXPECT_EQ(runner->log, (std::vector<std::string>{"wbegin"}));
    EXPECT_EQ(engine.Step(), stepsBefore);  // no physics while frozen
    GameClock().SetTimeScale(1.0f);
    for (int i = 0; i < 19; ++i) engine.RunFrame();
    EXPECT_EQ(runner->log.size(), 1u);
    engine.RunFrame();  // 30 frames of game time = 0.5 s
    EXPECT_EQ(runner->log.back(), "wdone@630");
}

TEST_F(RoutineTest, StopByNameStopsEveryRoutineOfThatNameOnly) {
    runner->StartRoutine("blink", runner->Frames("a", 10));
    runner->StartRoutine("blink", runner->Frames("b", 10));
    runner->StartRoutine("other", runner->Frames("c", 10));
    engine.RunFrame();
    runner->StopRoutines("blink");
    runner->log.clear();
    engine.RunFrame();
    EXPECT_EQ(runner->log, (std::vector<std::string>{"c2"}));
}

TEST_F(RoutineTest, ARoutineCanStopItselfByName) {
    runner->StartRoutine("self", runner->StopsItself());
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(runner->log, (std::vector<std::string>{"a"}));
    EXPECT_EQ(engine.RoutineCount(), 0);
}

TEST_F(RoutineTest, AwaitingARoutineStartsItAtOnceAndResumesWhenItEnds) {
    runner->StartRoutine(runner->Outer());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"outer0", "inner0"}));
    engine.RunFrame();
    EXPECT_EQ(runner->log, (std::vector<std::string>{"outer0", "inner0", "inner1", "outer1"}));
}

TEST_F(RoutineTest, HidingStopsRoutinesButDisablingTheComponentDoesNot) {
    runner->StartRoutine(runner->Frames("f", 100));
    runner->SetEnabled(false);
    engine.RunFrame();
    EXPECT_EQ(runner->log.size(), 2u);
    runner->SetEnabled(true);
    go->Hide();
    engine.RunFrame();
    go->Show();
    engine.RunFrame();
    EXPECT_EQ(runner->log.size(), 2u);
    EXPECT_EQ(engine.RoutineCount(), 0);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    runner->StartRoutine(runner->Frames("f", 100));
    Remove(go);  // outside a frame: at once
    EXPECT_EQ(engine.RoutineCount(), 0);
    engine.RunFrame();
}

TEST_F(RoutineTest, StopAllStopsEveryRoutineOfTheComponent) {
    runner->StartRoutine("x", runner->Frames("a", 10));
    runner->StartRoutine(runner->Wait("w", 0.1f));
    runner->StopAllRoutines();
    EXPECT_EQ(engine.RoutineCount(), 0);
}

}  // namespace
}  // namespace tw
