// The gameplay state machine of one level, driven through its real publishers: the level loader,
// the player's PlayerEvent, the countdown, the settings drawer's OnSwitchOptions.
#include <algorithm>

#include "hud/ShowScoreManager.h"
#include "EventTestAccess.h"
#include "GameplayTestScene.h"
#include "engine/api/Clock.h"

namespace tw {
namespace {

using testing_gameplay::GameplayTest;
using testing_gameplay::RunSeconds;
using testing_gameplay::RunUntil;
using S = GamePlayState;

/// Subscribes to OnLoadTileMap after the gameplay, so it sees the state the event left behind.
class AfterMapListener : public Component {
public:
    // One entry for each map that arrived, holding the state the gameplay was in when this
    // listener's turn came.
    std::vector<GamePlayState> statesSeen;
    void OnMap(TileMap* map) {
        // Events without a map are skipped, so they add no entry.
        if (map) statesSeen.push_back(GamePlayManager::Instance()->currentState());
    }
};

class GamePlayStateTest : public GameplayTest {
protected:
    bool InState(S s) const { return scene.gameplay->currentState() == s; }
    // The default limit of 600 frames is ten seconds at 60 frames a second; the result is false if
    // the state is not reached by then.
    bool WaitFor(S s, int frames = 600) { return RunUntil(engine, [&] { return InState(s); }, frames); }
    /// Frames from now until `s` is next published.
    int FramesUntilPublished(S s) {
        const int start = GameClock().Frame();
        // Waiting for the count to grow leaves out earlier publications of the same state.
        const int before = scene.log->Count(s);
        RunUntil(engine, [&] { return scene.log->Count(s) > before; }, 1000);
        return scene.log->LastFrame(s) - start;
    }
    /// The part of the log from the last occurrence of `from` on.
    std::vector<S> LogFromLast(S from) const {
        const auto& all = scene.log->states;
        auto it = std::find(all.rbegin(), all.rend(), from);
        // base() of a reverse iterator points one past the element found, hence the - 1. For A, B,
        // A, C and `from` A this gives A, C. A state that was never published gives an empty list.
        return it == all.rend() ? std::vector<S>{} : std::vector<S>(it.base() - 1, all.end());
    }
    // Reports the player's events in the order of a real death and returns once the level is
    // playing again; each call costs one attempt.
    void Continue() {
        Report(PlayerState::INJURED);
        Report(PlayerState::DEAD);
        Report(PlayerState::CONTINUE);
        ASSERT_TRUE(WaitFor(S::PLAYING));
    }
};

TEST_F(GamePlayStateTest, ATileMapArrivingPublishesMapLoadedInitAndShowGoalInsideTheOneEvent) {
    scene.data->SetCurrentLevel(2);
    scene.main->SetMainState(MainState::GAME);
    // The level is started by hand here because the listener has to be connected after the
    // gameplay has subscribed but before the map arrives.
    ASSERT_TRUE(RunUntil(engine, [&] { return scene.gameRoot->IsShown(); }));
    auto* after = engine.OpenScenes().front()->CreateObject("After")->Add<AfterMapListener>();
    scene.loader->OnLoadTileMap.Connect(after, &AfterMapListener::OnMap);
    ASSERT_TRUE(WaitFor(S::SHOW_GOAL));
    // A single entry that is already SHOW_GOAL means the gameplay went through all three states
    // before the event reached the next listener.
    EXPECT_EQ(after->statesSeen, std::vector<S>{S::SHOW_GOAL});
    EXPECT_EQ(LogFromLast(S::MAP_LOADED), (std::vector<S>{S::MAP_LOADED, S::INIT_LEVEL_VALUES, S::SHOW_GOAL}));
    EXPECT_TRUE(scene.PanelOpen(GameDataManager::PANEL_LEVELDATA));
}

TEST_F(GamePlayStateTest, LevelOneWaitsWithTheInstructionsUntilExitInstructions) {
    EnterLevel(1);
    ASSERT_TRUE(WaitFor(S::WAIT));
    EXPECT_EQ(LogFromLast(S::SHOW_PLAYER), (std::vector<S>{S::SHOW_PLAYER, S::SHOW_INSTRUCTIONS, S::WAIT}));
    EXPECT_TRUE(scene.PanelOpen(GameDataManager::PANEL_INSTRUCTIONS));
    EXPECT_TRUE(scene.PanelOpen(GameDataManager::PANEL_CONTROLS));
    EXPECT_FALSE(scene.PanelOpen(GameDataManager::PANEL_LEVELDATA));
    // Far longer than the timed waits of the other levels, so this wait ends by the call below and
    // not by time.
    RunSeconds(engine, 20.0f);
    EXPECT_TRUE(InState(S::WAIT));
    scene.gameplay->ExitInstructions();
    EXPECT_FALSE(scene.PanelOpen(GameDataManager::PANEL_INSTRUCTIONS));
    // No frame runs after ExitInstructions, so both states were published inside that call.
    EXPECT_EQ(LogFromLast(S::START_LEVEL), (std::vector<S>{S::START_LEVEL, S::PLAYING}));
}

TEST_F(GamePlayStateTest, OtherLevelsShowTheGoalForTwoSecondsTheCharacterForThreeThenStart) {
    EnterLevel(2);
    // Two seconds at 60 frames a second, counted from the moment EnterLevel returns.
    EXPECT_EQ(FramesUntilPublished(S::SHOW_PLAYER), 120);
    // Three seconds, counted from SHOW_PLAYER, because the call before returned on the frame that
    // published it.
    EXPECT_EQ(FramesUntilPublished(S::START_LEVEL), 180);
    EXPECT_TRUE(InState(S::PLAYING));
    EXPECT_EQ(scene.log->Count(S::SHOW_INSTRUCTIONS), 0);
    EXPECT_TRUE(scene.PanelOpen(GameDataManager::PANEL_CONTROLS));
}

TEST_F(GamePlayStateTest, AScoreChangePassesThroughUpdateScoreAndBack) {
    EnterLevel(2);
    RunToPlaying();
    scene.gameplay->UpdateScore(10);
    EXPECT_EQ(LogFromLast(S::UPDATE_SCORE), (std::vector<S>{S::UPDATE_SCORE, S::PLAYING}));
    EXPECT_TRUE(InState(S::PLAYING));
    // The way back counts as a change of its own, so the last state is UPDATE_SCORE and not the
    // PLAYING before it.
    EXPECT_EQ(scene.gameplay->lastState(), S::UPDATE_SCORE);
    EXPECT_EQ(scene.data->currentScore, 10);
}

TEST_F(GamePlayStateTest, OpeningAndClosingTheDrawerWhilePlayingReturnsToPlaying) {
    EnterLevel(2);
    RunToPlaying();
    EventTestAccess::Publish(scene.settings->OnSwitchOptions, true);
    EventTestAccess::Publish(scene.settings->OnSwitchOptions, true);  // a second opening while paused does nothing
    // The three events come without a frame between them, so the whole sequence below happens
    // inside the calls.
    EventTestAccess::Publish(scene.settings->OnSwitchOptions, false);
    EXPECT_EQ(LogFromLast(S::PAUSE_IN), (std::vector<S>{S::PAUSE_IN, S::PAUSE_OUT, S::PLAYING}));
    EXPECT_EQ(scene.log->Count(S::PAUSE_IN), 1);
}

// The drawer freezes game time while it is open; closing it re-enters SHOW_GOAL, whose handler
// starts a second 2 s wait beside the first. Both act: the first moves on to SHOW_PLAYER, the
// second, a second later, finds SHOW_PLAYER and starts the level two seconds early.
TEST_F(GamePlayStateTest, APauseDuringShowGoalStartsASecondWaitAndBothAct) {
    EnterLevel(2);
    RunSeconds(engine, 1.0f);
    EventTestAccess::Publish(scene.settings->OnSwitchOptions, true);
    // Only the event is published here, so the test sets the freeze that goes with an open drawer
    // itself.
    GameClock().SetTimeScale(0.0f);
    RunSeconds(engine, 5.0f);
    EXPECT_TRUE(InState(S::PAUSE_IN));
    EXPECT_EQ(scene.log->Count(S::SHOW_PLAYER), 0) << "waits do not advance at time scale 0";
    GameClock().SetTimeScale(1.0f);
    const int closed = GameClock().Frame();
    EventTestAccess::Publish(scene.settings->OnSwitchOptions, false);
    EXPECT_EQ(LogFromLast(S::PAUSE_IN), (std::vector<S>{S::PAUSE_IN, S::PAUSE_OUT, S::SHOW_GOAL}));
    EXPECT_EQ(scene.log->Count(S::SHOW_GOAL), 2);
    RunUntil(engine, [&] { return scene.log->Count(S::START_LEVEL) > 0; });
    // One second of the first 2 s wait had passed before the pause, so 60 frames remain. The
    // second wait takes its full 120 frames from the closing. Without the pause's extra wait,
    // START_LEVEL would come 60 + 180 = 240 frames after it.
    EXPECT_EQ(scene.log->LastFrame(S::SHOW_PLAYER) - closed, 60);
    EXPECT_EQ(scene.log->LastFrame(S::START_LEVEL) - closed, 120);
    EXPECT_TRUE(InState(S::PLAYING));
}

TEST_F(GamePlayStateTest, ClosingTheDrawerBeforeTheStartInstallsTheTileProbe) {
    EnterLevel(2);
    ASSERT_TRUE(WaitFor(S::SHOW_PLAYER));
    scene.PlaceCharacter(5, 1);  // on the level's coin
    RunSeconds(engine, 0.5f);
    EXPECT_EQ(scene.data->currentScore, 0) << "no probe before the level starts";
    EventTestAccess::Publish(scene.settings->OnSwitchOptions, true);
    EventTestAccess::Publish(scene.settings->OnSwitchOptions, false);
    // About 2.5 s of the SHOW_PLAYER wait are still left, so the regular start cannot be what
    // installs the probe.
    RunSeconds(engine, 0.1f);
    EXPECT_EQ(scene.data->currentScore, 10);
    // The coin was collected although the level has not started, so closing the drawer alone
    // brought the probe.
    EXPECT_EQ(scene.log->Count(S::START_LEVEL), 0);
}

// SCORE_PANEL comes back after a magnet coin that lands late (through UPDATE_SCORE), and came back
// after a pause there: the save, the tally and the end of the tile probe stay done.
TEST_F(GamePlayStateTest, TheScorePanelsWorkIsDoneOncePerLevel) {
    ReachScorePanel(2);
    RunSeconds(engine, 3.0f);  // the tally has counted
    ShowScoreManager* tally = ShowScoreManager::Instance();
    const int total = tally->totalScore();
    // With a total of 0, a tally that started over could not be told from one left alone.
    ASSERT_GT(total, 0);
    // Taken after the panel's own save, so that any further write shows as a difference.
    const int writes = scene.prefs().writes;
    // Both ways back run on the same level one after the other, so the second also finds the
    // panel's work already repeated or not by the first.
    const std::pair<const char*, std::function<void()>> reentries[] = {
        {"a late coin", [&] { scene.gameplay->UpdateScore(GamePlayManager::COIN_SCORE); }},
        {"a pause", [&] {
             EventTestAccess::Publish(scene.settings->OnSwitchOptions, true);
             EventTestAccess::Publish(scene.settings->OnSwitchOptions, false);
         }},
    };
    for (const auto& [what, reenter] : reentries) {
        SCOPED_TRACE(what);
        reenter();
        RunSeconds(engine, 0.1f);
        EXPECT_TRUE(InState(S::SCORE_PANEL));
        EXPECT_EQ(scene.prefs().writes, writes) << "saved again";
        EXPECT_EQ(tally->totalScore(), total) << "the tally started over";
    }
    EXPECT_EQ(scene.log->Count(S::PAUSE_IN), 0) << "no pause once the level is over";
    // Read after the loop, since the late coin has raised the score.
    const int score = scene.data->currentScore;
    scene.PlaceCharacter(5, 1);  // on the level's coin
    RunSeconds(engine, 0.5f);
    EXPECT_EQ(scene.data->currentScore, score) << "the tile probe came back";
}

TEST_F(GamePlayStateTest, ThreeContinuesLeave97AttemptsAndAReloadAfterTimeOverRestores100) {
    EnterLevel(2);
    RunToPlaying();
    EXPECT_EQ(scene.gameplay->LevelAttempts(), 100);
    for (int i = 0; i < 3; ++i) Continue();
    // 100 at the start, less one for each of the three continues.
    EXPECT_EQ(scene.gameplay->LevelAttempts(), 97);
    EXPECT_EQ(LogFromLast(S::INJURIED),
              (std::vector<S>{S::INJURIED, S::DEAD, S::CONTINUE, S::RE_START_LEVEL, S::PLAYING}));

    // Publishes the end of the countdown directly instead of letting the level's time run out.
    EventTestAccess::Publish(scene.timer->CountDownEvent);
    EXPECT_EQ(LogFromLast(S::TIME_OVER), (std::vector<S>{S::TIME_OVER, S::WAIT}));
    EXPECT_TRUE(scene.PanelOpen(GameDataManager::PANEL_TIME_OVER));
    EXPECT_EQ(testing_ui::CountPlayed("ouch_00"), 1);
    Report(PlayerState::DEAD);  // a death alone does not end the level
    EXPECT_EQ(scene.log->Count(S::END_LEVEL), 0);
    Report(PlayerState::TIME_OVER_DEAD);
    EXPECT_EQ(scene.log->Count(S::END_LEVEL), 1);
    // RESET_LEVEL is seen only between the report and the reload; once the level is back, the main
    // state is GAME again.
    EXPECT_EQ(scene.main->mainState, MainState::RESET_LEVEL);
    ASSERT_TRUE(WaitFor(S::SHOW_GOAL));
    // The reload starts the same level anew, so the 97 left from before is gone.
    EXPECT_EQ(scene.gameplay->LevelAttempts(), 100);
    EXPECT_EQ(scene.data->CurrentLevel(), 2);
    EXPECT_EQ(scene.main->mainState, MainState::GAME);
}

TEST_F(GamePlayStateTest, EndLevelAfterTheLastLevelGoesToTheMenu) {
    EnterLevel(32);
    RunToPlaying();
    // Set by hand, so the last level need not be finished. With the flag, the same report leads to
    // the menu instead of RESET_LEVEL.
    scene.data->endGame = true;
    Report(PlayerState::TIME_OVER_DEAD);
    EXPECT_EQ(scene.main->mainState, MainState::MENU);
    // The roots are read only after the fade, when the change of screens is complete.
    ASSERT_TRUE(RunUntil(engine, [&] { return !scene.fadeRoot->IsShown(); }));
    EXPECT_TRUE(scene.menuRoot->IsShown());
    EXPECT_FALSE(scene.gameRoot->IsShown());
    EXPECT_EQ(scene.log->states.back(), S::MAP_DESTROYED);
    EXPECT_EQ(scene.loader->currentLevel(), nullptr);
}

TEST_F(GamePlayStateTest, DestroyingTheLevelDuringAWaitStopsTheWait) {
    EnterLevel(2);
    WaitForFadeEnd();
    // Makes sure that the two-second wait is still pending when the level is taken away.
    ASSERT_TRUE(InState(S::SHOW_GOAL));
    scene.main->SetMainState(MainState::MENU);
    ASSERT_TRUE(WaitFor(S::MAP_DESTROYED, 60));
    // Longer than the 2 s and 3 s waits together, so a wait that outlived the level would have
    // published SHOW_PLAYER by now.
    RunSeconds(engine, 6.0f);
    EXPECT_EQ(scene.log->Count(S::SHOW_PLAYER), 0);
    EXPECT_FALSE(scene.PanelOpen(GameDataManager::PANEL_LEVELDATA));
}

}  // namespace
}  // namespace tw
