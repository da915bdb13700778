// The screen state machine: start, the switches behind the fade, the end of a level, one fade at
// a time with one level root, Escape, and a level that cannot be loaded.
#include "../gameplay/GameplayTestScene.h"
#include "platform/null/NullBackends.h"
#include "platform/null/ScriptedInput.h"
#include "engine/api/Clock.h"

namespace tw {
namespace {

using testing_gameplay::GameplayTest;
using testing_gameplay::RunSeconds;
using testing_gameplay::RunUntil;

// Sends requests to the screen state machine, runs frames and checks which screen roots show, what
// music played and how many levels exist. A request sets mainState and shows the overlay within
// the call; the roots are swapped only once the overlay is dark, and hiding the overlay ends the
// switch. Tests therefore wait for the fade before they look at the final screen, and often wait
// for a level or game state too, because a level can arrive after the dark point. Requests made
// during a fade are ignored.
class MainManagerTest : public GameplayTest {
protected:
    // Right after a request this is false, since the overlay is shown inside the call; with no
    // request made it is true.
    bool FadeDone() const { return !scene.fadeRoot->IsShown(); }
    std::vector<SceneObject*> ShownRoots() const {
        std::vector<SceneObject*> shown;
        // The result follows this fixed order, so expected lists must name menu, settings, game
        // and fade in the same order.
        for (SceneObject* r : {scene.menuRoot, scene.settingsRoot, scene.gameRoot, scene.fadeRoot})
            if (r->IsShown()) shown.push_back(r);
        return shown;
    }
};

TEST_F(MainManagerTest, AtStartOnlyTheMenuAndTheDrawerShowAndTheMenuMusicPlays) {
    EXPECT_EQ(scene.main->mainState, MainState::MENU);
    // The settings root is the drawer and stays shown beside the menu and the game alike.
    EXPECT_EQ(ShownRoots(), (std::vector<SceneObject*>{scene.menuRoot, scene.settingsRoot}));
    EXPECT_FALSE(scene.camera->IsEnabled());
    EXPECT_EQ(testing_ui::Played(), std::vector<std::string>{"menu"});
}

TEST_F(MainManagerTest, ARequestNamesTheNewScreenAtOnceWhileTheOldOneShowsUntilTheDarkPoint) {
    scene.data->SetCurrentLevel(2);
    scene.main->SetMainState(MainState::GAME);
    EXPECT_EQ(scene.main->mainState, MainState::GAME);
    // The fade-in has eleven steps of 0.04 s, about 0.44 s in all, so at 0.3 s the overlay is
    // still darkening and the old screen must be in place.
    RunSeconds(engine, 0.3f);
    EXPECT_TRUE(scene.menuRoot->IsShown());
    EXPECT_FALSE(scene.gameRoot->IsShown());
    ASSERT_TRUE(RunUntil(engine, [&] { return FadeDone(); }));
    EXPECT_EQ(ShownRoots(), (std::vector<SceneObject*>{scene.settingsRoot, scene.gameRoot}));
    EXPECT_TRUE(scene.camera->IsEnabled());
    EXPECT_EQ(testing_ui::CountPlayed("game"), 1);
    ASSERT_NE(scene.loader->currentLevel(), nullptr);
    // The level root's name ends in the level number, which shows that the level chosen in the
    // data was the one loaded.
    EXPECT_EQ(scene.loader->currentLevel()->Name(), "TileMap_2");
}

TEST_F(MainManagerTest, ResettingTheLevelReloadsItWithoutRestartingTheMusic) {
    EnterLevel(6);
    WaitForFadeEnd();
    // A Ref can be asked later whether its object still exists; a plain pointer to the destroyed
    // root could not be.
    Ref<SceneObject> firstRoot = scene.loader->currentLevel();
    scene.main->ResetLevel();
    EXPECT_EQ(scene.main->mainState, MainState::RESET_LEVEL);
    // The fade of a reset does not wait for the new map, so the level is waited for separately.
    ASSERT_TRUE(RunUntil(engine, [&] { return FadeDone() && scene.loader->currentLevel(); }));
    // RESET_LEVEL is only a passing state: once the reload is under way the state is GAME again.
    EXPECT_EQ(scene.main->mainState, MainState::GAME);
    EXPECT_FALSE(firstRoot.Exists());
    EXPECT_EQ(scene.loader->currentLevel()->Name(), "TileMap_6");
    EXPECT_EQ(testing_ui::CountPlayed("game"), 1);
    EXPECT_TRUE(scene.gameRoot->IsShown());
}

TEST_F(MainManagerTest, ResettingAfterTheLastLevelGoesToTheMenu) {
    EnterLevel(32);
    WaitForFadeEnd();
    // Set by hand because the level is entered here but not played to its end.
    scene.data->endGame = true;
    scene.main->ResetLevel();
    EXPECT_EQ(scene.main->mainState, MainState::MENU);
    ASSERT_TRUE(RunUntil(engine, [&] { return FadeDone(); }));
    EXPECT_EQ(ShownRoots(), (std::vector<SceneObject*>{scene.menuRoot, scene.settingsRoot}));
    EXPECT_EQ(scene.loader->currentLevel(), nullptr);
    EXPECT_FALSE(scene.camera->IsEnabled());
    // Once at start-up and once on the return, so the menu music starts anew.
    EXPECT_EQ(testing_ui::CountPlayed("menu"), 2);
}

// A magnet coin that lands after the time-out death brings END_LEVEL back through UPDATE_SCORE,
// and a request comes in during the fade: still one reload and one copy of the level.
TEST_F(MainManagerTest, TheEndOfALevelReloadsItOnceWhateverComesDuringTheFade) {
    EnterLevel(2);
    RunToPlaying();
    // Raises the timer's own event, so its listeners react as if the countdown had run out,
    // without waiting for it.
    EventTestAccess::Publish(scene.timer->CountDownEvent);
    Report(PlayerState::TIME_OVER_DEAD);
    ASSERT_EQ(scene.main->mainState, MainState::RESET_LEVEL);
    // Comes while the fade started by the death is running, and must not start a second reload.
    scene.gameplay->UpdateScore(GamePlayManager::COIN_SCORE);
    RunSeconds(engine, 0.1f);
    scene.main->SetMainState(MainState::MENU);
    EXPECT_EQ(scene.main->mainState, MainState::RESET_LEVEL) << "a request during a fade is ignored";
    ASSERT_TRUE(RunUntil(engine, [&] { return FadeDone() && scene.gameplay->currentState() == GamePlayState::SHOW_GOAL; }));
    // Gives a late second reload time to show up before the counts are taken.
    RunSeconds(engine, 1.0f);
    EXPECT_EQ(scene.main->mainState, MainState::GAME);
    EXPECT_EQ(scene.log->Count(GamePlayState::MAP_LOADED), 2);
    EXPECT_EQ(scene.CountNamed("TileMap_2"), 1);
}

// The score panel's buttons may name any screen; GAME from the advert break replaces the level.
TEST_F(MainManagerTest, GoingToTheGameFromTheAdvertBreakLeavesOneLevelRoot) {
    ReachScorePanel(2);
    scene.main->ShowAd("GAME");
    // The overlay is hidden during the advert too, so without the SHOW_GOAL condition the wait
    // would end before the switch had begun.
    ASSERT_TRUE(RunUntil(engine, [&] { return FadeDone() && scene.gameplay->currentState() == GamePlayState::SHOW_GOAL; }));
    RunSeconds(engine, 0.5f);
    // Counts by name instead of asking the loader, which reports a single current level and could
    // not reveal a second copy.
    EXPECT_EQ(scene.CountNamed("TileMap_2"), 1);
    scene.main->SetMainState(MainState::MENU);
    ASSERT_TRUE(RunUntil(engine, [&] { return FadeDone(); }));
    RunSeconds(engine, 0.5f);
    EXPECT_EQ(scene.CountNamed("TileMap_2"), 0) << "no level left on the menu";
}

TEST_F(MainManagerTest, TheMenuWithNoLevelLoadedStillEndsItsFade) {
    scene.main->SetMainState(MainState::MENU);
    // A whole fade takes 22 steps of 3 frames, 66 in all, so 120 leaves room but still catches an
    // overlay that stays dark.
    ASSERT_TRUE(RunUntil(engine, [&] { return FadeDone(); }, 120));
    // Even with nothing to remove, the loader raises one event with false, and that event is what
    // ends the fade's wait.
    EXPECT_EQ(scene.log->mapEvents, std::vector<bool>{false});
}

TEST_F(MainManagerTest, EscapeQuitsAtOnceInAnyState) {
    auto& input = dynamic_cast<ScriptedInput&>(engine.Input());
    struct Case {
        const char* when;
        std::function<void()> setUp;
    };
    // The cases run one after another in the same scene: the level case begins while the fade of
    // the case before it is still running.
    const Case cases[] = {
        {"menu", [] {}},
        {"fade", [&] { scene.main->SetMainState(MainState::GAME); RunSeconds(engine, 0.1f); }},
        {"level", [&] { EnterLevel(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // Without this, the quit of the case before would let the next one pass.
        engine.quitRequested = false;
        c.setUp();
        // The key is scripted for the coming frame and just one frame is run, so the quit may not
        // be delayed.
        input.PressEscape(GameClock().Frame() + 1);
        engine.RunFrame();
        EXPECT_TRUE(engine.quitRequested);
    }
}

// In a browser Escape leaves full screen; the page cannot close, so the game plays on.
TEST_F(MainManagerTest, EscapeWhereTheGameCannotQuitLeavesItRunning) {
    auto& input = dynamic_cast<ScriptedInput&>(engine.Input());
    dynamic_cast<NullApp&>(engine.Services()).canQuit = false;
    EnterLevel(2);
    input.PressEscape(GameClock().Frame() + 1);
    // Runs well past the key press, so a delayed quit would be noticed as well.
    RunSeconds(engine, 0.5f);
    EXPECT_FALSE(engine.quitRequested);
    EXPECT_EQ(scene.main->mainState, MainState::GAME);
}

TEST_F(MainManagerTest, ASecondRootForAScreenIsRefused) {
    SceneObject* other = engine.OpenScenes().front()->CreateObject("OtherMenu");
    // The first root registered for a state stays; a later one does not replace it.
    scene.main->AddState(MainState::MENU, other);
    EXPECT_EQ(scene.main->StateRoot(MainState::MENU), scene.menuRoot);
}

TEST_F(MainManagerTest, ALevelThatCannotBeLoadedReturnsToTheMenuWithAMessageAndKeepsProgress) {
    scene.prefs().values["LevelsCompleted"] = 7;
    scene.prefs().values["ScoreLevel_7"] = 1234;
    // A copy of all stored values, so that a changed, added or lost key fails the comparison, not
    // just the two set above.
    const auto savedBefore = scene.prefs().values;
    TextMesh* message = scene.messageText;
    ASSERT_NE(message, nullptr);
    SceneObject* messageObject = message->Owner();
    // Hidden beforehand, so its showing later is the work of the failed load.
    ASSERT_FALSE(messageObject->IsShown());
    scene.levelFiles[7] = "no_such_level.tmx";
    scene.data->SetCurrentLevel(7);
    scene.main->SetMainState(MainState::GAME);
    ASSERT_TRUE(RunUntil(engine, [&] { return scene.main->mainState == MainState::MENU; }));
    ASSERT_TRUE(RunUntil(engine, [&] { return FadeDone(); }, 120)) << "the overlay must not stay dark";
    EXPECT_EQ(ShownRoots(), (std::vector<SceneObject*>{scene.menuRoot, scene.settingsRoot}));
    EXPECT_TRUE(messageObject->IsShown());
    EXPECT_EQ(message->DisplayedText(), "Level 7 could not be loaded");
    EXPECT_EQ(scene.prefs().values, savedBefore);
    // The message has already been up during the fade, so running its full time again is enough
    // for it to be gone.
    RunSeconds(engine, MainManager::MESSAGE_SECONDS);
    EXPECT_FALSE(messageObject->IsShown());
    // The menu works as before: another level loads.
    scene.data->SetCurrentLevel(2);
    scene.main->SetMainState(MainState::GAME);
    ASSERT_TRUE(RunUntil(engine, [&] { return scene.loader->currentLevel() != nullptr; }));
}

}  // namespace
}  // namespace tw
