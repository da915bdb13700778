// The player's road through the real game scene on a 480 x 320 screen, by taps at the buttons'
// places on screen only: menu, level select, the instructions, the drawer (mute, resume), the goal
// and tally, the advert break, the next level, and back to the menu through the drawer. A button
// covered by another picture, or one that does nothing, stops the road where it is.
#include "GameSceneDriver.h"
#include "menus/UIPanelManager.h"
#include "engine/api/Audio.h"
#include "engine/api/Sprites.h"
#include "util/SpriteSwitch.h"

namespace tw {
namespace {

using testing_content::SECOND;

class TapRoadTest : public testing_content::GameSceneTest {};

TEST_F(TapRoadTest, FromTheMenuThroughTwoLevelsAndBackByTapsAlone) {
    ASSERT_EQ(main->mainState, MainState::MENU);
    ::testing::internal::CaptureStderr();

    // Menu -> level select -> level 1, whose instructions wait for their button.
    ASSERT_TRUE(Tap(Named("Play", "Panel_Start"), "PLAY"));
    ASSERT_TRUE(Tap(data->buttonList.at(0)->Owner(), "the button of level 1"));
    ASSERT_TRUE(Tap(Named("Go", GameDataManager::PANEL_INSTRUCTIONS), "GO!", 10 * SECOND));
    ASSERT_TRUE(RunUntil([&] { return Gameplay() == GamePlayState::PLAYING; }, SECOND));
    EXPECT_EQ(data->CurrentLevel(), 1);
    EXPECT_TRUE(Reachable(Named("HintSwitch", "HUDCanvas")));

    // The drawer pauses play; its sound option mutes and shows it; resume closes it.
    ASSERT_TRUE(Tap(drawer->buttonOnOff->Owner(), "the drawer's toggle"));
    ASSERT_TRUE(DrawerSettled(true));
    EXPECT_EQ(GameClock().TimeScale(), 0.0f);
    SceneObject* mute = drawer->settingOptions.at(0)->Owner();
    ASSERT_TRUE(Tap(mute, "the sound option"));
    EXPECT_TRUE(AudioPaused());
    EXPECT_EQ(mute->Get<SpriteSwitch>()->currentFrame(), "icon_sound_off");
    ASSERT_TRUE(Tap(mute, "the sound option"));
    EXPECT_FALSE(AudioPaused());
    ASSERT_TRUE(Tap(Named("Resume", "SettingsRoot"), "resume"));
    ASSERT_TRUE(DrawerSettled(false));
    EXPECT_EQ(GameClock().TimeScale(), 1.0f);
    EXPECT_EQ(drawer->buttonOnOff->Get<SpriteSwitch>()->currentFrame(), "icon_pause");

    // The goal, the tally, and on to the next level through the advert.
    ASSERT_TRUE(RunUntil([&] { return Gameplay() == GamePlayState::SCORE_PANEL; }, 30 * SECOND));
    for (const char* button : {"Menu", "Replay"})
        EXPECT_TRUE(Reachable(Named(button, GameDataManager::PANEL_SHOW_SCORE))) << button;
    ASSERT_TRUE(Tap(Named("NextLevel", GameDataManager::PANEL_SHOW_SCORE), "the next-level button", 10 * SECOND));
    EXPECT_EQ(dynamic_cast<NullAds&>(engine.Ads()).shows, 1);
    ASSERT_TRUE(RunUntil([&] { return Gameplay() == GamePlayState::PLAYING; }, 10 * SECOND));
    EXPECT_EQ(data->CurrentLevel(), 2);

    // Back to the menu from the drawer.
    ASSERT_TRUE(Tap(drawer->buttonOnOff->Owner(), "the drawer's toggle"));
    ASSERT_TRUE(Tap(Named("Menu", "SettingsRoot"), "the drawer's menu option"));
    ASSERT_TRUE(RunUntil([&] { return !main->StateRoot(MainState::FADE_TRANSITION)->IsShown(); }, 5 * SECOND));
    EXPECT_EQ(main->mainState, MainState::MENU);
    EXPECT_TRUE(main->StateRoot(MainState::MENU)->IsShown());
    EXPECT_FALSE(main->StateRoot(MainState::GAME)->IsShown());
    EXPECT_EQ(GameClock().TimeScale(), 1.0f);
    EXPECT_TRUE(Reachable(Named("Play", "Panel_Start")) || Reachable(data->buttonList.at(0)->Owner()))
        << "the menu takes taps again";

    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
}

TEST_F(TapRoadTest, WithoutAnAdvertThePanelSaysSoAndItsButtonLeadsOn) {
    dynamic_cast<NullAds&>(engine.Ads()).mode = NullAds::Mode::None;
    ASSERT_TRUE(Tap(Named("Play", "Panel_Start"), "PLAY"));
    ASSERT_TRUE(Tap(data->buttonList.at(0)->Owner(), "the button of level 1"));
    ASSERT_TRUE(Tap(Named("Go", GameDataManager::PANEL_INSTRUCTIONS), "GO!", 10 * SECOND));
    ASSERT_TRUE(RunUntil([&] { return Gameplay() == GamePlayState::SCORE_PANEL; }, 30 * SECOND));
    ASSERT_TRUE(Tap(Named("Menu", GameDataManager::PANEL_SHOW_SCORE), "the score panel's menu button", 10 * SECOND));
    EXPECT_EQ(main->AdFailTitle->Text(), MainManager::AD_FAIL_TITLE_ONLINE);
    ASSERT_TRUE(Tap(Named("Continue", GameDataManager::PANEL_SHOW_AD_FAIL), "OK"));
    ASSERT_TRUE(RunUntil([&] { return !main->StateRoot(MainState::FADE_TRANSITION)->IsShown(); }, 5 * SECOND));
    EXPECT_EQ(main->mainState, MainState::MENU);
    EXPECT_TRUE(main->StateRoot(MainState::MENU)->IsShown());
}

// Offline, the stand-in advert used to be ready all the same, so the player never learnt that the
// unlocked levels were not saved. Like a real advert service it now has nothing to show, and the
// failure panel says why once the tally has been left.
TEST_F(TapRoadTest, OfflineTheStandInHasNoAdvertAndThePanelSaysProgressIsNotSaved) {
    engine.SetAds(CreateHouseAds(HouseAdsMode::Ok, [this] { return engine.Services().Network(); }));
    dynamic_cast<NullApp&>(engine.Services()).network = NetworkState::None;
    ASSERT_TRUE(Tap(Named("Play", "Panel_Start"), "PLAY"));
    ASSERT_TRUE(Tap(data->buttonList.at(0)->Owner(), "the button of level 1"));
    ASSERT_TRUE(Tap(Named("Go", GameDataManager::PANEL_INSTRUCTIONS), "GO!", 10 * SECOND));
    ASSERT_TRUE(RunUntil([&] { return Gameplay() == GamePlayState::SCORE_PANEL; }, 30 * SECOND));
    SceneObject* adFail = HUDManager::Instance()->panel(GameDataManager::PANEL_SHOW_AD_FAIL)->Owner();
    EXPECT_FALSE(adFail->IsShown()) << "not over the tally";
    ASSERT_TRUE(Tap(Named("NextLevel", GameDataManager::PANEL_SHOW_SCORE), "the next-level button", 10 * SECOND));
    EXPECT_FALSE(engine.Ads().IsShowing());
    EXPECT_TRUE(adFail->IsShown());
    EXPECT_EQ(main->AdFailTitle->Text(), MainManager::AD_FAIL_TITLE_OFFLINE);
    EXPECT_EQ(main->AdFailText->Text(), MainManager::AD_FAIL_TEXT_OFFLINE);
    ASSERT_TRUE(Tap(Named("Continue", GameDataManager::PANEL_SHOW_AD_FAIL), "OK"));
    ASSERT_TRUE(RunUntil([&] { return Gameplay() == GamePlayState::PLAYING; }, 10 * SECOND));
    EXPECT_EQ(data->CurrentLevel(), 2) << "its button leads on to the chosen screen";
}

TEST_F(TapRoadTest, EveryMenuButtonCanBeTapped) {
    // Each row: the panel shown, the buttons on it, and the button that leads to the next row.
    struct Screen {
        const char* panel;
        std::vector<const char*> buttons;
        const char* next;
    };
    const Screen screens[] = {
        {"Panel_Start", {"Play", "FullEdition", "Rate"}, "Play"},
        {"Panel_Stage_1", {"Back", "Next"}, "Next"},
        {"Panel_Stage_2", {"Back", "Home"}, "Home"},
        {"Panel_Start", {"FullEdition"}, "FullEdition"},
        {"Panel_FullEdition", {"Get", "Close"}, "Close"},
    };
    for (const Screen& screen : screens) {
        for (const char* name : screen.buttons) {
            SCOPED_TRACE(std::string(screen.panel) + "/" + name);
            EXPECT_TRUE(RunUntil([&] { return Reachable(Named(name, screen.panel)); }, 2 * SECOND));
        }
        ASSERT_TRUE(Tap(Named(screen.next, screen.panel), screen.next));
    }
    EXPECT_TRUE(RunUntil([&] { return Reachable(Named("Play", "Panel_Start")); }, 2 * SECOND))
        << "closing the full-edition panel gives the start panel back";
}

}  // namespace
}  // namespace tw
