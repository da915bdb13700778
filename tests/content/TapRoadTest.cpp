// The player's road through the real game scene on a 480 x 320 screen, by taps at the buttons'
// places on screen only: menu, level select, the instructions, the drawer (mute, resume), the goal
// and tally, the advert break, the next level, and back to the menu through the drawer. A button
// covered by another picture, or one that does nothing, stops the road where it is.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main/Game.h"
#include "app/MainManager.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "platform/desktop/HouseAds.h"
#include "platform/null/NullBackends.h"
#include "engine/render/UiDispatch.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/LoadLevelManager.h"
#include "hud/HUDManager.h"
#include "menus/SettingMenuManager.h"
#include "menus/UIPanelManager.h"
#include "engine/api/Audio.h"
#include "engine/api/Camera.h"
#include "engine/api/Sprites.h"
#include "engine/api/Clock.h"
#include "engine/api/Ui.h"
#include "util/SpriteSwitch.h"

namespace tw {
namespace {

constexpr int SCREEN_WIDTH = 480;
constexpr int SCREEN_HEIGHT = 320;
constexpr int SECOND = 60;  // frames
// A level with flat ground from the spawn to the goal: the runner gets there without a tap.
const std::string FIXTURE_LEVEL = std::string(TAPWAY_FIXTURE_DIR) + "/gameplay/flow.tmx";

class TapRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RunFrame();
        main = MainManager::Instance();
        data = GameDataManager::Instance();
    }

    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) engine.RunFrame();
        return done();
    }

    SceneObject* Named(const std::string& name, const std::string& under) const {
        SceneObject* found = nullptr;
        for (Scene* scene : engine.OpenScenes()) {
            scene->Walk([&](SceneObject& o) {
                if (found || o.Name() != name) return;
                for (const SceneObject* p = o.Parent(); p; p = p->Parent())
                    if (p->Name() == under) found = &o;
            });
        }
        return found;
    }

    static Vec2 ScreenCentre(const SceneObject& object) {
        const Rect r = object.Get<UiRect>()->WorldRect();
        const Vec3 world{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f};
        const Vec3 screen = Camera::Main()->WorldToScreen(world);
        return {screen.x, screen.y};
    }

    /// Whether a tap on the button's centre would reach the button (and not a picture above it).
    static bool Reachable(const SceneObject* button) {
        if (!button || !button->IsShownInTree() || !UiInput::Current()) return false;
        const Component* hit = UiHitTest(ScreenCentre(*button));
        for (const SceneObject* o = hit ? hit->Owner() : nullptr; o; o = o->Parent())
            if (o == button) return true;
        return false;
    }

    /// Waits until the button can be tapped, then taps its centre in the next frame.
    ::testing::AssertionResult Tap(const SceneObject* button, const char* what, int maxFrames = 3 * SECOND) {
        if (!RunUntil([&] { return Reachable(button); }, maxFrames)) {
            const Component* hit = button && UiInput::Current() ? UiHitTest(ScreenCentre(*button)) : nullptr;
            return ::testing::AssertionFailure()
                   << what << " cannot be tapped" << (hit ? "; a tap there reaches " + hit->Owner()->Name() : "");
        }
        const Vec2 at = ScreenCentre(*button);
        input->Tap(static_cast<int>(engine.Frame()) + 1, at.x, at.y);
        engine.RunFrame();
        return ::testing::AssertionSuccess();
    }

    bool DrawerSettled(bool open) {
        SettingMenuManager* drawer = SettingMenuManager::Instance();
        return RunUntil([&] { return drawer->isOpen() == open && !drawer->animating(); }, SECOND);
    }

    GamePlayState Gameplay() const { return GamePlayManager::Instance()->currentState(); }

    static GameSetup RoadSetup() {
        GameSetup setup;
        setup.width = SCREEN_WIDTH;
        setup.height = SCREEN_HEIGHT;
        setup.levelFile = FIXTURE_LEVEL;
        setup.houseAds = false;
        return setup;
    }
    Game game{RoadSetup()};
    Engine& engine = game.engine();
    ScriptedInput* input = game.script();
    MainManager* main = nullptr;
    GameDataManager* data = nullptr;
};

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
    SettingMenuManager* drawer = SettingMenuManager::Instance();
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
