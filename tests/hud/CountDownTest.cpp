// The level countdown: display, beeps in the last seconds, the event and its timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui_support/UiTestSupport.h"
#include "hud/CountDownTimer.h"
#include "engine/api/Sprites.h"
#include "engine/api/Clock.h"

namespace tw {
namespace {

using testing_ui::CountPlayed;
using testing_ui::Played;

// Drives a CountDownTimer frame by frame and checks its digits, its beeps and the moment its event
// fires. SetUp builds a scene with the timer, its text and a listener that stores the game time of
// each event, so a test can check both how often and when a count ended. StartCountDown takes the
// first second off at once: a limit of N shows N - 1 immediately, and the event follows N seconds
// after the start. The tests treat sixty frames as one second.
class TimeUpListener : public Component {
public:
    std::vector<float> times;
    void OnTimeUp() { times.push_back(GameClock().GameTime()); }
};

class CountDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.OpenSceneNow("s", 0, [&](Scene& s) {
            testing_ui::AddSoundManager(s);
            SceneObject* o = s.CreateObject("CountDown");
            // Text and timer sit on the same object, the only link set up here between the timer
            // and the digits the tests read.
            text = o->Add<TextMesh>();
            timer = o->Add<CountDownTimer>();
            timer->countDownFormat = "000";
            listener = s.CreateObject("Listener")->Add<TimeUpListener>();
        });
        timer->CountDownEvent.Connect(listener, &TimeUpListener::OnTimeUp);
    }
    /// Runs frames until the event has been raised (at most `limit` frames).
    void RunUntilTimeUp(int limit) {
        // The frame limit keeps a missing event from hanging the test; the caller must still check
        // `times` to tell arrival from running out of frames.
        for (int i = 0; i < limit && listener->times.empty(); ++i) engine.RunFrame();
    }
    Engine engine{EngineConfig{}};
    TextMesh* text = nullptr;
    CountDownTimer* timer = nullptr;
    TimeUpListener* listener = nullptr;
};

TEST_F(CountDownTest, ALimitOfZeroRaisesTheEventInsideStartWithoutABeep) {
    text->SetText("keep");
    timer->amountOfSeconds = 0;
    timer->StartCountDown();
    EXPECT_EQ(listener->times.size(), 1u);
    // With no seconds to count, the start leaves the text alone, so the marker written above
    // survives.
    EXPECT_EQ(text->Text(), "keep");
    EXPECT_TRUE(Played().empty());
    testing_ui::RunFrames(engine, 120);
    EXPECT_EQ(listener->times.size(), 1u);
}

TEST_F(CountDownTest, ALimitOfOneShowsZeroWithTheLastBeepAndEndsASecondLater) {
    timer->amountOfSeconds = 1;
    const float start = GameClock().GameTime();
    timer->StartCountDown();
    EXPECT_EQ(text->DisplayedText(), "000");
    EXPECT_EQ(Played(), (std::vector<std::string>{"init_Countdown_beep_01"}));
    EXPECT_TRUE(listener->times.empty());
    RunUntilTimeUp(200);
    ASSERT_EQ(listener->times.size(), 1u);
    // The count can only end on a frame, so the event may be up to one frame off the exact second,
    // plus rounding.
    EXPECT_NEAR(listener->times[0] - start, 1.0f, 1.0f / 60.0f + 1e-4f);
}

TEST_F(CountDownTest, BeepsAtThreeTwoOneAndZeroAndRaisesTheEventNSecondsAfterTheStart) {
    timer->amountOfSeconds = 6;
    const float start = GameClock().GameTime();
    timer->StartCountDown();
    std::vector<std::string> shown{text->DisplayedText()};
    // Seven seconds of frames leave one to spare for a six-second count.
    for (int i = 0; i < 7 * 60 && listener->times.empty(); ++i) {
        engine.RunFrame();
        // Records changes only, so a skipped or repeated number shows up in the list.
        if (shown.back() != text->DisplayedText()) shown.push_back(text->DisplayedText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"005", "004", "003", "002", "001", "000"}));
    EXPECT_EQ(Played(), (std::vector<std::string>{"init_Countdown_beep_00", "init_Countdown_beep_00",
                                                  "init_Countdown_beep_00", "init_Countdown_beep_01"}));
    ASSERT_EQ(listener->times.size(), 1u);
    EXPECT_NEAR(listener->times[0] - start, 6.0f, 1.0f / 60.0f + 1e-4f);
    EXPECT_EQ(timer->CurrentSeconds(), 0);
}

TEST_F(CountDownTest, RestartingRunsOneCountFromTheFullLimit) {
    timer->amountOfSeconds = 10;
    timer->StartCountDown();
    // The start shows 9 and three more seconds give 6; the five extra frames keep the check clear
    // of the third second's boundary.
    testing_ui::RunFrames(engine, 3 * 60 + 5);
    EXPECT_EQ(timer->CurrentSeconds(), 6);
    timer->StartCountDown();
    EXPECT_EQ(timer->CurrentSeconds(), 9);
    testing_ui::RunFrames(engine, 60);
    EXPECT_EQ(timer->CurrentSeconds(), 8);  // a second count would have taken two seconds off

    timer->StopCountDown();
    testing_ui::RunFrames(engine, 3 * 60);
    EXPECT_EQ(timer->CurrentSeconds(), 8);  // stopped: the seconds left stay readable
    timer->StartCountDown();
    EXPECT_EQ(timer->CurrentSeconds(), 9);
}

TEST_F(CountDownTest, GameTimeStoppedFreezesTheCount) {
    timer->amountOfSeconds = 5;
    timer->StartCountDown();
    GameClock().SetTimeScale(0.0f);
    testing_ui::RunFrames(engine, 10 * 60);
    EXPECT_EQ(timer->CurrentSeconds(), 4);
    GameClock().SetTimeScale(1.0f);
    // One second of game time plus a spare frame takes off just one second, so the frozen frames
    // were not caught up.
    testing_ui::RunFrames(engine, 61);
    EXPECT_EQ(timer->CurrentSeconds(), 3);
}

TEST_F(CountDownTest, DisablingStopsTheCount) {
    timer->amountOfSeconds = 5;
    timer->StartCountDown();
    timer->SetEnabled(false);
    testing_ui::RunFrames(engine, 10 * 60);
    EXPECT_EQ(timer->CurrentSeconds(), 4);
    EXPECT_TRUE(listener->times.empty());
}

TEST_F(CountDownTest, AnUnknownFormatShowsNothingButStillCountsAndBeeps) {
    timer->countDownFormat = "mm:ss";
    timer->amountOfSeconds = 2;
    timer->UpdateCountDown();
    EXPECT_EQ(text->Text(), "");
    timer->StartCountDown();
    RunUntilTimeUp(200);
    EXPECT_EQ(listener->times.size(), 1u);
    // A limit of 2 starts at 1 with the ordinary beep, then reaches 0 with the last one.
    EXPECT_EQ(CountPlayed("init_Countdown_beep_00"), 1);
    EXPECT_EQ(CountPlayed("init_Countdown_beep_01"), 1);
    EXPECT_EQ(text->DisplayedText(), "");
}

TEST_F(CountDownTest, UpdateCountDownShowsTheFullLimitWithoutCommitting) {
    timer->amountOfSeconds = 90;
    timer->countDownFormat = "#0:00";
    timer->UpdateCountDown();
    EXPECT_EQ(text->Text(), "1:30");
    // The new text is set but not yet displayed, unlike after StartCountDown, whose digits can be
    // read back without running a frame.
    EXPECT_EQ(text->DisplayedText(), "");
}

}  // namespace
}  // namespace tw
