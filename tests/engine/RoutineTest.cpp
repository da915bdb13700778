// Routines: first step inside the start call, waits, stopping, nesting, time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/api/Core.h"
#include "engine/api/Clock.h"

namespace tw {
namespace {

// Runs coroutine routines on a component that appends a string to `log` at the points it reaches,
// so order and timing can be compared as plain lists. The fixture opens one scene with one object
// carrying this component; a test starts a routine, advances time with RunFrame and then reads
// `log`, often together with the engine's RoutineCount. Tags tell routines that run side by side
// apart, and the numbers in some entries are the frame or physics step of the resume. Awaited
// routines write to the same `log`, so nesting shows up as the order of entries.
class Runner : public Component {
public:
    std::vector<std::string> log;

    Routine Frames(std::string tag, int count) {
        for (int i = 0; i < count; ++i) {
            log.push_back(tag + std::to_string(i));
            // The entry is written before the wait, so entry 0 belongs to the start call, and the
            // "end" entry follows `count` frames after it.
            co_await NextFrame();
        }
        log.push_back(tag + "end");
    }
    Routine Steps(std::string tag, int count) {
        for (int i = 0; i < count; ++i) {
            // The step is read before the wait: the first entry holds the step at the start, each
            // later one the step that resumed the routine.
            log.push_back(tag + std::to_string(GameClock().Step()));
            co_await NextPhysicsStep();
        }
    }
    Routine Wait(std::string tag, float seconds) {
        log.push_back(tag + "begin");
        co_await GameSeconds(seconds);
        // Frame() is read after the resume, so the entry names the frame on which the wait ended.
        log.push_back(tag + "done@" + std::to_string(GameClock().Frame()));
    }
    Routine Inner() {
        log.push_back("inner0");
        co_await NextFrame();
        log.push_back("inner1");
    }
    Routine Outer() {
        log.push_back("outer0");
        // Inner runs up to its own wait inside this await, which puts "inner0" right behind
        // "outer0".
        co_await Inner();
        log.push_back("outer1");
    }
    Routine Quick(std::string tag) {
        log.push_back(tag);
        // The co_return makes this function a coroutine although it waits for nothing; it ends in
        // its first step.
        co_return;
    }
    // Three deep: each level logs, awaits the next, logs again; the innermost waits `frames` frames.
    Routine Level(int depth, int frames) {
        log.push_back("L" + std::to_string(depth) + "in");
        if (depth < 3) {
            co_await Level(depth + 1, frames);
        } else {
            // With `frames` at 0 the body is skipped and the innermost level ends without
            // suspending, so the whole chain finishes in the start call.
            for (int i = 0; i < frames; ++i) co_await NextFrame();
        }
        // Subtracting `base` keeps the entry independent of the frames that earlier cases used up.
        log.push_back("L" + std::to_string(depth) + "out+" + std::to_string(GameClock().Frame() - base));
    }
    long long base = 0;  ///< the frame Level's log counts from
    // Children that end at once and children that wait, one after the other.
    Routine Mixed() {
        co_await Quick("q1");
        co_await Inner();
        co_await Quick("q2");
        co_await Quick("q3");
        co_await Inner();
        log.push_back("mixed@" + std::to_string(GameClock().Frame()));
    }
    Routine ManyQuick(int count) {
        for (int i = 0; i < count; ++i) co_await Counted();
        log.push_back("many" + std::to_string(counted));
    }
    // Counts instead of logging, so a very long loop of children leaves a single entry in `log`.
    Routine Counted() {
        ++counted;
        co_return;
    }
    int counted = 0;
    Routine StopsItself() {
        log.push_back("a");
        // The name must match the one given to StartRoutine. The stop is asked for while this
        // routine is still executing, and "never" would reveal a resume after the wait.
        StopRoutines("self");
        co_await NextFrame();
        log.push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests use `runner` without a null check, so both pointers have to be set by the time
        // SetUp returns.
        engine.OpenSceneNow("s", 0, [&](Scene& s) {
            go = s.CreateObject("go");
            runner = go->Add<Runner>();
        });
    }
    // gtest builds a new fixture for each test, so the frame count starts over; entries such as
    // "mixed@2" and "wdone@630" depend on that.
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
    // 100 is more than the 50 steps of one second, so the steps limit the log and not the loop's
    // end.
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
    // 10 frames before the freeze and 19 now make 29, one short of the 30 that the wait needs.
    for (int i = 0; i < 19; ++i) engine.RunFrame();
    EXPECT_EQ(runner->log.size(), 1u);
    engine.RunFrame();  // 30 frames of game time = 0.5 s
    // 10 + 600 + 20 = 630: frozen frames still count as frames, although they add nothing to the
    // wait.
    EXPECT_EQ(runner->log.back(), "wdone@630");
}

TEST_F(RoutineTest, StopByNameStopsEveryRoutineOfThatNameOnly) {
    runner->StartRoutine("blink", runner->Frames("a", 10));
    runner->StartRoutine("blink", runner->Frames("b", 10));
    runner->StartRoutine("other", runner->Frames("c", 10));
    engine.RunFrame();
    runner->StopRoutines("blink");
    // Clearing drops the entries up to "c1", so what is left comes from the frame after the stop.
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

TEST_F(RoutineTest, AChildThatEndsInItsFirstStepLetsTheAwaiterGoOnInTheSameCall) {
    runner->StartRoutine(runner->Mixed());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"q1", "inner0"}));
    engine.RunFrame();
    // One frame carries Mixed from the end of the first Inner through both Quick children to the
    // first step of the second Inner.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"q1", "inner0", "inner1", "q2", "q3", "inner0"}));
    engine.RunFrame();
    EXPECT_EQ(runner->log.back(), "mixed@2");
    EXPECT_EQ(engine.RoutineCount(), 0);
}

TEST_F(RoutineTest, NestedRoutinesUnwindInnermostFirstOnTheFrameTheInnermostEnds) {
    struct Case {
        int frames;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {0, {"L1in", "L2in", "L3in", "L3out+0", "L2out+0", "L1out+0"}},
        {1, {"L1in", "L2in", "L3in", "L3out+1", "L2out+1", "L1out+1"}},
        {3, {"L1in", "L2in", "L3in", "L3out+3", "L2out+3", "L1out+3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        runner->log.clear();
        runner->base = GameClock().Frame();
        runner->StartRoutine(runner->Level(1, c.frames));
        for (int i = 0; i < c.frames; ++i) {
            // Three levels are in progress and the count is still 1: an awaited child is not
            // counted beside the routine at the top.
            EXPECT_EQ(engine.RoutineCount(), 1);
            engine.RunFrame();
        }
        EXPECT_EQ(runner->log, c.log);
        EXPECT_EQ(engine.RoutineCount(), 0);
    }
}

TEST_F(RoutineTest, StoppingTheAwaiterStopsTheChildItWaitsFor) {
    runner->StartRoutine("outer", runner->Level(1, 5));
    engine.RunFrame();
    runner->StopRoutines("outer");
    // Four frames of the innermost wait remain, so ten are enough for a surviving child to log
    // "L3out".
    for (int i = 0; i < 10; ++i) engine.RunFrame();
    EXPECT_EQ(runner->log, (std::vector<std::string>{"L1in", "L2in", "L3in"}));
    EXPECT_EQ(engine.RoutineCount(), 0);
}

// Each child that ends at once hands back without a native frame left behind: a loop of them
// must not grow the stack.
TEST_F(RoutineTest, ALongLoopOfChildrenThatEndAtOnceRunsInOneCall) {
    runner->StartRoutine(runner->ManyQuick(200000));
    EXPECT_EQ(runner->log, (std::vector<std::string>{"many200000"}));
    EXPECT_EQ(engine.RoutineCount(), 0);
}

TEST_F(RoutineTest, HidingStopsRoutinesButDisablingTheComponentDoesNot) {
    runner->StartRoutine(runner->Frames("f", 100));
    runner->SetEnabled(false);
    engine.RunFrame();
    EXPECT_EQ(runner->log.size(), 2u);
    // Enabled again before the Hide, so that hiding is the only thing left that can stop the
    // routine.
    runner->SetEnabled(true);
    go->Hide();
    engine.RunFrame();
    go->Show();
    // Showing the object again must not revive the routine: the log stays at "f0" and "f1".
    engine.RunFrame();
    EXPECT_EQ(runner->log.size(), 2u);
    EXPECT_EQ(engine.RoutineCount(), 0);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    runner->StartRoutine(runner->Frames("f", 100));
    Remove(go);  // outside a frame: at once
    EXPECT_EQ(engine.RoutineCount(), 0);
    // A routine left behind would be resumed here, after its component is gone.
    engine.RunFrame();
}

TEST_F(RoutineTest, StopAllStopsEveryRoutineOfTheComponent) {
    // One named and one unnamed routine, on two kinds of wait, so the stop depends on neither.
    runner->StartRoutine("x", runner->Frames("a", 10));
    runner->StartRoutine(runner->Wait("w", 0.1f));
    runner->StopAllRoutines();
    EXPECT_EQ(engine.RoutineCount(), 0);
}

}  // namespace
}  // namespace tw
