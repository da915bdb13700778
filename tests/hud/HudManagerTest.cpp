// HUD panels, control hints and the gameplay states the HUD reacts to.
#include <gtest/gtest.h>

#include "HudTestScene.h"
#include "engine/api/Preferences.h"

namespace tw {
namespace {

// Runs the real HUD without a level and checks how its panels, control hints, countdown and score
// react to direct calls. Each test begins after one frame, in which the HUD closes its panels and
// sets its hints and ring to their starting look. From there the tests call the HUD's methods or
// pass it a gameplay state, then read the resulting positions, texts and timer values from the
// scene's objects. Most of these effects are checked without running another frame, so they must
// happen inside the call.
class HudManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Open(engine);
        engine.RunFrame();  // the HUD sets itself up before its first frame
    }
    UiRect* Panel(const char* name) { return scene.hud->panel(name); }

    Engine engine{EngineConfig{}};
    testing_ui::HudScene scene;
};

TEST_F(HudManagerTest, SetUpClosesEveryPanelAtTheLastPanelsParkingPlace) {
    // Panels of different widths: all park where the last one (the advert failure's) went.
    const float lastWidth = Panel(GameDataManager::PANEL_SHOW_AD_FAIL)->Width();
    const Vec2 parked{-lastWidth, 0.0f};
    EXPECT_EQ(scene.hud->initPanelPosition(), parked);
    for (const char* name : {GameDataManager::PANEL_LEVELDATA, GameDataManager::PANEL_CONTROLS,
                             GameDataManager::PANEL_SHOW_SCORE}) {
        SCOPED_TRACE(name);
        // Without a different width, a panel parked by its own width would pass the check as well.
        ASSERT_NE(Panel(name)->Width(), lastWidth);
        scene.hud->SwitchPanel(name, true);
        EXPECT_TRUE(Panel(name)->Owner()->IsShown());
        EXPECT_EQ(Panel(name)->AnchoredPosition(), (Vec2{0.0f, 0.0f}));
        scene.hud->SwitchPanel(name, false);
        EXPECT_FALSE(Panel(name)->Owner()->IsShown());
        EXPECT_EQ(Panel(name)->AnchoredPosition(), parked);
    }
    // Opens a panel from the middle of the set and the one that defines the parking place, to show
    // that a reset closes both.
    scene.hud->SwitchPanel(GameDataManager::PANEL_TIME_OVER, true);
    scene.hud->SwitchPanel(GameDataManager::PANEL_SHOW_AD_FAIL, true);
    scene.hud->ResetPanels();
    EXPECT_FALSE(Panel(GameDataManager::PANEL_TIME_OVER)->Owner()->IsShown());
    EXPECT_EQ(Panel(GameDataManager::PANEL_SHOW_AD_FAIL)->AnchoredPosition(), parked);
}

TEST_F(HudManagerTest, SetUpHidesTheHintsPutsTheSwitchOnItsSecondLookAndEmptiesTheRing) {
    ASSERT_EQ(scene.hints.size(), 2u);
    for (Renderer* hint : scene.hints) EXPECT_FALSE(hint->IsEnabled());
    // If both looks used the same frame, the next check could not tell them apart.
    ASSERT_NE(scene.hintSwitchFirstLook, scene.hintSwitchSecondLook);
    EXPECT_EQ(scene.hintSwitch->currentFrame(), scene.hintSwitchSecondLook);
    ASSERT_NE(scene.hud->hudRing(), nullptr);
    EXPECT_EQ(scene.hud->hudRing(), scene.ring);
    EXPECT_EQ(scene.hud->hudRing()->fillAmount, 0.0f);
}

TEST_F(HudManagerTest, LevelDataRefreshesWhenOpenedAndWhenClosed) {
    scene.data->SetCurrentLevel(7);
    // The best score is looked up under a key ending in the level number, here 7, and padded to
    // five digits.
    Preferences::Write("ScoreLevel_7", 1250);
    scene.hud->SwitchPanel(GameDataManager::PANEL_LEVELDATA, true);
    EXPECT_EQ(scene.levelLine->Text(), "level   07");
    EXPECT_EQ(scene.bestLine->Text(), "best ... 01250");

    scene.data->SetCurrentLevel(8);  // never completed: best 0
    // Closing rewrites the lines too, so the hidden panel already holds level 8's values.
    scene.hud->SwitchPanel(GameDataManager::PANEL_LEVELDATA, false);
    EXPECT_EQ(scene.levelLine->Text(), "level   08");
    EXPECT_EQ(scene.bestLine->Text(), "best ... 00000");
}

// A negative direction flips the current scale, while a positive one sets it back to 1. The five
// negative calls give -1, 1, -1, 1, -1, so the final positive call has a mirrored panel to
// restore; multiplying by the direction would have left it at -1.
TEST_F(HudManagerTest, ControlHintsMirrorWithTheCharacter) {
    Placement& controls = Panel(GameDataManager::PANEL_CONTROLS)->Place();
    scene.hud->HUDControlsDirection(-1.0f);
    EXPECT_EQ(controls.LocalScale().x, -1.0f);
    scene.hud->HUDControlsDirection(-1.0f);
    EXPECT_EQ(controls.LocalScale().x, 1.0f);
    scene.hud->HUDControlsDirection(-1.0f);
    scene.hud->HUDControlsDirection(-1.0f);
    scene.hud->HUDControlsDirection(-1.0f);
    scene.hud->HUDControlsDirection(1.0f);
    EXPECT_EQ(controls.LocalScale().x, 1.0f);
    EXPECT_EQ(controls.LocalScale().y, 1.0f);
}

TEST_F(HudManagerTest, SwitchVisibleInvertsEachHintOnItsOwn) {
    // Starting with one hint on and one off separates inverting each hint from setting them all to
    // one value.
    scene.hints[0]->SetEnabled(true);  // partly enabled
    scene.hud->HUDControlsSwitchVisible();
    EXPECT_FALSE(scene.hints[0]->IsEnabled());
    EXPECT_TRUE(scene.hints[1]->IsEnabled());
    EXPECT_EQ(scene.hintSwitch->currentFrame(), scene.hintSwitchFirstLook);

    // Reset hides them only when the first one is visible.
    scene.hud->HUDControlsResetVisibility();
    EXPECT_TRUE(scene.hints[1]->IsEnabled());
    EXPECT_EQ(scene.hintSwitch->currentFrame(), scene.hintSwitchFirstLook);
    // Now both hints are on, so the reset hides them and puts the switch back on its second look.
    scene.hints[0]->SetEnabled(true);
    scene.hud->HUDControlsResetVisibility();
    EXPECT_FALSE(scene.hints[0]->IsEnabled());
    EXPECT_FALSE(scene.hints[1]->IsEnabled());
    EXPECT_EQ(scene.hintSwitch->currentFrame(), scene.hintSwitchSecondLook);
}

TEST_F(HudManagerTest, MapLoadedShowsTheFullLimitAndTheScoreOtherStatesChangeNothing) {
    scene.timer->amountOfSeconds = 30;
    scene.timer->StartCountDown();
    scene.data->currentLevelDurationInSeconds = 120;
    scene.data->currentScore = 40;
    scene.hud->UpdateHUD(GamePlayState::MAP_LOADED);
    EXPECT_EQ(scene.timer->amountOfSeconds, 120);
    EXPECT_EQ(scene.timer->CurrentSeconds(), 30);  // the old limit, until the level starts
    // The text comes from the new limit, 120 seconds as 2:00, even though CurrentSeconds still
    // gives the old one.
    EXPECT_EQ(scene.timer->Text()->Text(), "2:00");
    EXPECT_EQ(scene.scoreText->Text(), "0040");
    testing_ui::RunFrames(engine, 120);
    EXPECT_EQ(scene.timer->CurrentSeconds(), 30);  // the running count was stopped

    scene.data->currentScore = 50;
    // The score text is not tied to the data: it keeps 0040 until a state that refreshes it
    // arrives.
    scene.hud->UpdateHUD(GamePlayState::PAUSE_IN);
    EXPECT_EQ(scene.scoreText->Text(), "0040");
    scene.hud->UpdateHUD(GamePlayState::UPDATE_SCORE);
    EXPECT_EQ(scene.scoreText->Text(), "0050");
    scene.hud->UpdateHUD(GamePlayState::START_LEVEL);
    // Starting the level takes up the new limit and removes the first second at once, 120 to 119.
    EXPECT_EQ(scene.timer->CurrentSeconds(), 119);
}

TEST_F(HudManagerTest, ShowScorePanelStopsTheCountdownOpensThePanelAndStartsTheTally) {
    scene.timer->amountOfSeconds = 60;
    scene.timer->StartCountDown();
    // 60 becomes 59 at the start and 57 after two more seconds; the five extra frames avoid the
    // boundary.
    testing_ui::RunFrames(engine, 2 * 60 + 5);
    scene.data->timeBonus = 57 * 25;
    scene.data->currentScore = 10;
    scene.hud->ShowScorePanel();
    EXPECT_TRUE(Panel(GameDataManager::PANEL_SHOW_SCORE)->Owner()->IsShown());
    // 57 * 25 = 1425. No frame has run since the call, so the opening values are written before
    // the tally begins to move.
    EXPECT_EQ(scene.tallyLines[0]->Text(), "01425");
    EXPECT_EQ(scene.tallyLines[2]->Text(), "00010");
    testing_ui::RunFrames(engine, 5 * 60);
    // Five more seconds would have brought a running count to 52.
    EXPECT_EQ(scene.timer->CurrentSeconds(), 57);
}

}  // namespace
}  // namespace tw
