// The end of a level where the countdown, the saved data and the tally meet: the clock stops at
// the goal, and a record is only a total above the previous best.
#include "hud/ShowScoreManager.h"
#include "EventTestAccess.h"
#include "GameplayTestScene.h"

namespace tw {
namespace {

using testing_gameplay::GameplayTest;
using testing_gameplay::RunUntil;
using S = GamePlayState;

constexpr int LEVEL = 3;
constexpr int START_ATTEMPTS_BONUS = GamePlayManager::LEVEL_ATTEMPTS * GameDataManager::TIME_BONUS_FACTOR;

class LevelEndTest : public GameplayTest {
protected:
    /// Enters the level with `limit` seconds on the clock and stops once it is being played.
    void PlayWithLimit(int limit) {
        EnterLevel(LEVEL);
        // The HUD loaded the map's limit at MAP_LOADED; the count starts from it at START_LEVEL.
        scene.timer->amountOfSeconds = limit;
        RunToPlaying();
        // A few steps off the goal tile of an earlier run: the probe acts on a new tile only.
        scene.PlaceCharacter(1, 1);
        testing_gameplay::RunSeconds(engine, 0.1f);
    }
    /// The saved best of the level, or -1 when none is saved.
    int StoredBest() {
        const auto found = scene.prefs().values.find("ScoreLevel_" + std::to_string(LEVEL));
        return found == scene.prefs().values.end() ? -1 : found->second;
    }
    /// Runs until the level is over one way or the other.
    bool RunToScorePanelOrTimeOver() {
        return RunUntil(engine, [&] { return scene.log->Count(S::SCORE_PANEL) + scene.log->Count(S::TIME_OVER) > 0; },
                        300);
    }
};

// The countdown used to run on in the second between the goal and the score panel: a goal at 0:00
// became a time-over and a replay, and every other goal lost a second of its bonus.
TEST_F(LevelEndTest, TheClockStopsAtTheGoalAndTheBonusIsItsReading) {
    struct Case {
        const char* what;
        int limit;
        bool timeOverPublished;  ///< the test publishes a time-over while in IN_GOAL
        int secondsAtGoal;
    };
    const Case cases[] = {
        {"the goal reached while the clock shows 0", 1, false, 0},
        {"the goal reached with 4 s left", 5, false, 4},
        {"a time-over arriving after the goal", 5, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayWithLimit(c.limit);
        scene.PlaceCharacter(FLOW_GOAL_X, FLOW_GOAL_Y);
        ASSERT_TRUE(RunUntil(engine, [&] { return scene.gameplay->currentState() == S::IN_GOAL; }));
        EXPECT_EQ(scene.timer->CurrentSeconds(), c.secondsAtGoal);
        if (c.timeOverPublished) EventTestAccess::Publish(scene.timer->CountDownEvent);
        ASSERT_TRUE(RunToScorePanelOrTimeOver());
        EXPECT_EQ(scene.log->Count(S::TIME_OVER), 0);
        EXPECT_EQ(scene.gameplay->currentState(), S::SCORE_PANEL);
        EXPECT_FALSE(scene.PanelOpen(GameDataManager::PANEL_TIME_OVER));
        EXPECT_EQ(scene.data->timeBonus, c.secondsAtGoal * GameDataManager::TIME_BONUS_FACTOR);
        EXPECT_EQ(StoredBest(),
                  c.secondsAtGoal * GameDataManager::TIME_BONUS_FACTOR + START_ATTEMPTS_BONUS);
        // The clock stays where it stopped while the tally runs.
        testing_gameplay::RunSeconds(engine, 2.0f);
        EXPECT_EQ(scene.timer->CurrentSeconds(), c.secondsAtGoal);
        EXPECT_EQ(scene.log->Count(S::TIME_OVER), 0);

        // Out through the drawer's way back to the menu, for the next case.
        scene.main->SetMainState(MainState::MENU);
        ASSERT_TRUE(RunUntil(engine, [&] { return !scene.fadeRoot->IsShown(); }));
        scene.log->states.clear();
        scene.log->stateFrames.clear();
        scene.prefs().values.erase("ScoreLevel_" + std::to_string(LEVEL));
    }
}

// A replay to the same total used to show "NEW RECORD!" with the fanfare: the tally compared its
// total with the last record of any level, which a tie leaves in place.
TEST_F(LevelEndTest, OnlyATotalAboveThePreviousBestIsARecord) {
    ShowScoreManager* tally = nullptr;
    SceneObject* record = nullptr;
    struct Case {
        const char* what;
        int bestOverTotal;  ///< the saved best before the run, relative to the run's total
        bool record;
    };
    // The first run saves its total with nothing saved before; every later run scores the same.
    const Case cases[] = {
        {"nothing saved before", 0, true},
        {"a tie with the saved best", 0, false},
        {"one second better than the saved best", -GameDataManager::TIME_BONUS_FACTOR, true},
        {"one second short of the saved best", GameDataManager::TIME_BONUS_FACTOR, false},
    };
    int total = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (total >= 0) scene.prefs().values["ScoreLevel_" + std::to_string(LEVEL)] = total + c.bestOverTotal;
        const int fanfares = testing_ui::CountPlayed("fanfare_00");
        PlayWithLimit(60);
        if (!tally) {  // the score panel's record text, which the small scene leaves out
            tally = ShowScoreManager::Instance();
            ASSERT_NE(tally, nullptr);
            record = engine.OpenScenes().front()->CreateObject("Record", tally->Owner());
            record->Hide();
            tally->recordTxt = record;
        }
        scene.PlaceCharacter(FLOW_GOAL_X, FLOW_GOAL_Y);
        ASSERT_TRUE(RunUntil(engine, [&] { return scene.gameplay->currentState() == S::SCORE_PANEL; }));
        const int thisTotal = scene.data->currentScore + scene.data->timeBonus + scene.data->attemptsBonus;
        if (total < 0) total = thisTotal;
        ASSERT_EQ(thisTotal, total) << "the same run scores the same";
        EXPECT_FALSE(record->IsShown()) << "before the tally";
        testing_gameplay::RunSeconds(engine, 4.0f);
        EXPECT_EQ(tally->totalScore(), total) << "the tally has ended";
        EXPECT_EQ(record->IsShown(), c.record);
        EXPECT_EQ(testing_ui::CountPlayed("fanfare_00") - fanfares, c.record ? 1 : 0);
        EXPECT_EQ(StoredBest(), c.record ? total : total + c.bestOverTotal);

        scene.main->SetMainState(MainState::MENU);
        ASSERT_TRUE(RunUntil(engine, [&] { return !scene.fadeRoot->IsShown(); }));
    }
}

}  // namespace
}  // namespace tw
