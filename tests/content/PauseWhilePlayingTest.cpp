// When the drawer may pause the game, in the real game scene: a focus loss during a fade into a
// level waits for the fade's end, and from the goal on (goal, score panel, advert break) neither
// the pause button nor a focus loss does anything.
#include "EventTestAccess.h"
#include "GameSceneDriver.h"
#include "hud/CountDownTimer.h"
#include "engine/api/Preferences.h"

namespace tw {
namespace {

using testing_content::SECOND;

// ---------------------------------------------------------------- focus lost during a fade

enum class Entry { FromTheMenu, ReloadAfterTimeOut, NextLevel };
enum class Moment { FadeIn, FadeOut };

class LevelTwoTest : public testing_content::GameSceneTest {
protected:
    void EnterLevelTwo() {
        data->SetCurrentLevel(2);
        main->SetMainState(MainState::GAME);
    }
    ::testing::AssertionResult PlayingLevelTwo() {
        EnterLevelTwo();
        if (!RunUntil([&] { return !FadeShown() && Gameplay() == GamePlayState::PLAYING; }, 10 * SECOND))
            return ::testing::AssertionFailure() << "level 2 does not start";
        return ::testing::AssertionSuccess();
    }
    /// Starts the transition into a level of this case; returns once its fade runs.
    ::testing::AssertionResult StartEntry(Entry entry) {
        switch (entry) {
            case Entry::FromTheMenu: EnterLevelTwo(); break;
            case Entry::ReloadAfterTimeOut:
                if (auto r = PlayingLevelTwo(); !r) return r;
                EventTestAccess::Publish(CountDownTimer::Instance()->CountDownEvent);
                break;
            case Entry::NextLevel:
                if (auto r = PlayingLevelTwo(); !r) return r;
                if (!RunUntil([&] { return Gameplay() == GamePlayState::SCORE_PANEL; }, 30 * SECOND))
                    return ::testing::AssertionFailure() << "no score panel";
                if (auto r = Tap(Named("NextLevel", GameDataManager::PANEL_SHOW_SCORE), "next level", 10 * SECOND); !r)
                    return r;
                break;
        }
        if (!RunUntil([&] { return main->Fading(); }, 10 * SECOND))
            return ::testing::AssertionFailure() << "no fade into the level";
        return ::testing::AssertionSuccess();
    }
};

class FocusDuringFadeTest : public LevelTwoTest,
                            public ::testing::WithParamInterface<std::tuple<Entry, Moment>> {};

// The lock-up: the drawer stopped game time in the middle of the fade, whose ticks are game time,
// so the overlay stayed half drawn over the screen and swallowed every tap.
TEST_P(FocusDuringFadeTest, TheDrawerOpensOnceTheFadeHasEndedAndPlayResumesAfterIt) {
    const auto [entry, moment] = GetParam();
    ASSERT_TRUE(StartEntry(entry));
    if (moment == Moment::FadeOut) {
        ASSERT_TRUE(RunUntil([&] { return Gameplay() == GamePlayState::SHOW_GOAL; }, 10 * SECOND));
    }
    ASSERT_TRUE(FadeShown());
    LoseFocus();
    EXPECT_FALSE(drawer->isOpen()) << "not during the fade";
    ASSERT_TRUE(RunUntil([&] { return !FadeShown(); }, 2 * SECOND)) << "the overlay froze";
    ASSERT_TRUE(DrawerSettled(true)) << "the focus loss pauses the level after the fade";
    EXPECT_EQ(GameClock().TimeScale(), 0.0f);
    EXPECT_EQ(Gameplay(), GamePlayState::PAUSE_IN);
    ASSERT_TRUE(Tap(Named("Resume", "SettingsRoot"), "resume"));
    ASSERT_TRUE(DrawerSettled(false));
    EXPECT_EQ(GameClock().TimeScale(), 1.0f);
    EXPECT_TRUE(RunUntil([&] { return Gameplay() == GamePlayState::PLAYING; }, 10 * SECOND));
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Entry, Moment>>& info) {
    static const char* const entries[] = {"FromTheMenu", "ReloadAfterTimeOut", "NextLevel"};
    return std::string(entries[static_cast<int>(std::get<0>(info.param))]) +
           (std::get<1>(info.param) == Moment::FadeIn ? "_FadeIn" : "_FadeOut");
}

INSTANTIATE_TEST_SUITE_P(Entries, FocusDuringFadeTest,
                         ::testing::Combine(::testing::Values(Entry::FromTheMenu, Entry::ReloadAfterTimeOut,
                                                              Entry::NextLevel),
                                            ::testing::Values(Moment::FadeIn, Moment::FadeOut)),
                         CaseName);

TEST_F(LevelTwoTest, AFocusLossDuringTheFadeToTheMenuLeavesTheDrawerClosed) {
    ASSERT_TRUE(PlayingLevelTwo());
    main->SetMainState(MainState::MENU);
    LoseFocus();
    ASSERT_TRUE(RunUntil([&] { return !FadeShown(); }, 2 * SECOND));
    RunFrames(SECOND);
    EXPECT_FALSE(drawer->isOpen());
    EXPECT_TRUE(Reachable(Toggle())) << "the menu's drawer is there to be opened";
}

// ---------------------------------------------------------------- from the goal on

class PauseAfterTheGoalTest : public testing_content::GameSceneTest {
protected:
    /// The pause button is out of reach, a tap where it was and a focus loss leave play alone.
    void ExpectNoPause(const char* where) {
        SCOPED_TRACE(where);
        const GamePlayState before = Gameplay();
        EXPECT_FALSE(Reachable(Toggle()));
        TapAt(ScreenCentre(*Toggle()));
        LoseFocus();
        RunFrames(2);
        EXPECT_FALSE(drawer->isOpen());
        EXPECT_EQ(GameClock().TimeScale(), 1.0f);
        EXPECT_NE(Gameplay(), GamePlayState::PAUSE_IN);
        EXPECT_TRUE(Gameplay() == before || before == GamePlayState::IN_GOAL) << static_cast<int>(Gameplay());
    }
};

TEST_F(PauseAfterTheGoalTest, ThePauseButtonAndAFocusLossDoNothingAtTheGoalAndOnTheScorePanel) {
    data->SetCurrentLevel(2);
    main->SetMainState(MainState::GAME);
    ASSERT_TRUE(RunUntil([&] { return Gameplay() == GamePlayState::IN_GOAL; }, 30 * SECOND));
    ExpectNoPause("in the goal");
    ASSERT_TRUE(RunUntil([&] { return Gameplay() == GamePlayState::SCORE_PANEL; }, 2 * SECOND));
    const int saved = Preferences::Read(GameDataManager::PREF_SCORE_LEVEL + std::string("2"));
    ExpectNoPause("on the score panel");
    RunFrames(3 * SECOND);  // the tally
    EXPECT_EQ(Preferences::Read(GameDataManager::PREF_SCORE_LEVEL + std::string("2")), saved);
    EXPECT_TRUE(Reachable(Named("Menu", GameDataManager::PANEL_SHOW_SCORE)));
}

// Before the fix the drawer opened here with no option to move, and never gave input back.
TEST_F(PauseAfterTheGoalTest, ATapOnThePauseButtonsPlaceDuringTheAdvertBreakLeavesItsPanelWorking) {
    dynamic_cast<NullAds&>(engine.Ads()).mode = NullAds::Mode::None;
    data->SetCurrentLevel(2);
    main->SetMainState(MainState::GAME);
    ASSERT_TRUE(RunUntil([&] { return Gameplay() == GamePlayState::SCORE_PANEL; }, 30 * SECOND));
    ASSERT_TRUE(Tap(Named("Menu", GameDataManager::PANEL_SHOW_SCORE), "the score panel's menu button", 10 * SECOND));
    ASSERT_EQ(main->mainState, MainState::SHOW_AD);
    ExpectNoPause("on the advert-failure panel");
    ASSERT_TRUE(Tap(Named("Continue", GameDataManager::PANEL_SHOW_AD_FAIL), "OK"));
    ASSERT_TRUE(RunUntil([&] { return !FadeShown(); }, 5 * SECOND));
    EXPECT_EQ(main->mainState, MainState::MENU);
    EXPECT_TRUE(RunUntil([&] { return Reachable(Toggle()); }, SECOND)) << "the menu's drawer is back";
}

}  // namespace
}  // namespace tw
