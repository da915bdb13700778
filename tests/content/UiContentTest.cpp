// The game scene's HUD, menu and drawer as built: the names the code looks up, the buttons'
// wiring, and texts that fit their panels on the smallest screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventTestAccess.h"
#include "app/MainManager.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "gameplay/GameDataManager.h"
#include "hud/HUDManager.h"
#include "hud/HUD_LevelData.h"
#include "menus/SettingMenuManager.h"
#include "engine/api/Sprites.h"
#include "engine/api/Ui.h"

namespace tw {
namespace {

// Builds the real game scene on the null backends at 480 by 320 and drives it through its managers
// and buttons. SetUp opens the scene, runs a frame and only then fetches the manager singletons
// that the tests share. Tests about the HUD first call ShowGameScreen; the others work from the
// menu. Clicks act directly on the buttons, and frames are run only where an advert or an
// animation needs time to pass.
class UiContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size is set before the scene opens, so its very first frame runs at the smallest
        // screen. The cast throws if the engine's display is not the null renderer.
        dynamic_cast<NullRenderer&>(engine.Display()).SetSize(480, 320);
        scene = engine.OpenSceneNow("Game", 1, content::BuildGameScene);
        engine.RunFrame();
        main = MainManager::Instance();
        data = GameDataManager::Instance();
        hud = HUDManager::Instance();
    }
    // Returns the first match in walk order. For each object with the right name the inner loop
    // climbs from the object itself to its root, looking for the given ancestor; a null ancestor
    // accepts a match anywhere in the scene.
    SceneObject* Named(const std::string& name, const SceneObject* under = nullptr) const {
        SceneObject* found = nullptr;
        scene->Walk([&](SceneObject& o) {
            if (found || o.Name() != name) return;
            for (const SceneObject* p = &o; p; p = p->Parent())
                if (!under || p == under) found = &o;
        });
        return found;
    }
    // Button names repeat: "Menu" is on both the score panel and the drawer, so the search is
    // narrowed to one panel. The result is null when the object or its Button is absent.
    Button* ButtonIn(const char* panel, const char* button) const {
        SceneObject* o = Named(button, Named(panel));
        return o ? o->Get<Button>() : nullptr;
    }
    /// Shows the game screen without a level, so the HUD sets itself up.
    void ShowGameScreen() {
        main->StateRoot(MainState::GAME)->Show();
        // Components that have just become shown get their start hook in the next frame, and the
        // tests read the HUD's panels after that.
        engine.RunFrame();
    }

    Engine engine{EngineConfig{}};
    Scene* scene = nullptr;
    MainManager* main = nullptr;
    GameDataManager* data = nullptr;
    HUDManager* hud = nullptr;
};

TEST_F(UiContentTest, TheHudHoldsTheSixPanelsTheTwoItemsAndTheRingFirst) {
    ShowGameScreen();
    for (const char* name : {GameDataManager::PANEL_LEVELDATA, GameDataManager::PANEL_CONTROLS,
                             GameDataManager::PANEL_INSTRUCTIONS, GameDataManager::PANEL_TIME_OVER,
                             GameDataManager::PANEL_SHOW_SCORE, GameDataManager::PANEL_SHOW_AD_FAIL}) {
        SCOPED_TRACE(name);
        // An assertion rather than an expectation, because the next line goes through the pointer.
        ASSERT_NE(hud->panel(name), nullptr);
        EXPECT_FALSE(hud->panel(name)->Owner()->IsShown());
    }
    EXPECT_NE(hud->item(GameDataManager::ITEM_X2), nullptr);
    EXPECT_NE(hud->item(GameDataManager::ITEM_MAGNET), nullptr);
    ASSERT_NE(hud->hudRing(), nullptr);
    EXPECT_EQ(hud->hudRing()->frame, "ring");
    EXPECT_EQ(hud->hudRing()->fillMethod, FillMethod::Radial360);
    EXPECT_NE(hud->panel(GameDataManager::PANEL_LEVELDATA)->Get<HUD_LevelData>(), nullptr);
}

// The levels count from the 3 set before each click: NextLevel gives 4, while Replay and Menu
// leave 3. The last field is the state that waits in nextState while the advert is on.
struct ScoreButtonCase {
    const char* button;
    int levelAfter;
    MainState next;
};

TEST_F(UiContentTest, TheScorePanelsButtonsAskForTheAdvertWithTheirNextScreen) {
    ShowGameScreen();
    for (const ScoreButtonCase c : {ScoreButtonCase{"NextLevel", 4, MainState::RESET_LEVEL},
                                    ScoreButtonCase{"Replay", 3, MainState::RESET_LEVEL},
                                    ScoreButtonCase{"Menu", 3, MainState::MENU}}) {
        SCOPED_TRACE(c.button);
        // Set again for each case, since the NextLevel click leaves 4 behind and Replay expects to
        // stay on 3.
        data->SetCurrentLevel(3);
        hud->SwitchPanel(GameDataManager::PANEL_SHOW_SCORE, true);
        Button* button = ButtonIn(GameDataManager::PANEL_SHOW_SCORE, c.button);
        ASSERT_NE(button, nullptr);
        button->Click();
        EXPECT_EQ(data->CurrentLevel(), c.levelAfter);
        EXPECT_EQ(main->mainState, MainState::SHOW_AD);
        EXPECT_EQ(main->nextState, c.next);
        EXPECT_FALSE(hud->panel(GameDataManager::PANEL_SHOW_SCORE)->Owner()->IsShown());
        // Running the advert out also takes the manager on from SHOW_AD, so the next case does not
        // begin in the state it checks for.
        for (int i = 0; i < 10; ++i) engine.RunFrame();  // the stand-in advert ends
    }
}

TEST_F(UiContentTest, TheAdvertFailurePanelsButtonEndsTheBreak) {
    ShowGameScreen();
    // The mode has to change before the click: no frame runs between the click and the checks, so
    // the failure panel must come up within the click itself.
    dynamic_cast<NullAds&>(engine.Ads()).mode = NullAds::Mode::None;
    ButtonIn(GameDataManager::PANEL_SHOW_SCORE, "Menu")->Click();
    EXPECT_TRUE(hud->panel(GameDataManager::PANEL_SHOW_AD_FAIL)->Owner()->IsShown());
    EXPECT_EQ(main->AdFailTitle->Text(), MainManager::AD_FAIL_TITLE_ONLINE);
    ButtonIn(GameDataManager::PANEL_SHOW_AD_FAIL, "Continue")->Click();
    // The score panel's Menu button chose this state before the advert failed, and Continue goes
    // on to it.
    EXPECT_EQ(main->mainState, MainState::MENU);
}

// The order of the options matters: with only one available on the menu, index 0 has to be Mute,
// which is clicked below.
TEST_F(UiContentTest, TheDrawerOffersMuteMenuAndResumeUnderAToggleOfWholeHeight) {
    SettingMenuManager* drawer = SettingMenuManager::Instance();
    ASSERT_EQ(drawer->settingOptions.size(), 3u);
    EXPECT_EQ(drawer->settingOptions[0]->Owner()->Name(), "Mute");
    EXPECT_EQ(drawer->settingOptions[1]->Owner()->Name(), "Menu");
    EXPECT_EQ(drawer->settingOptions[2]->Owner()->Name(), "Resume");
    const float height = drawer->buttonOnOff->Get<UiRect>()->Height();
    // The cast drops any fraction, so 35.5 would come back as 35 and fail. The options hang at
    // multiples of this height below the toggle, and a whole height keeps their spacing whole.
    EXPECT_EQ(height, static_cast<float>(static_cast<int>(height)));

    drawer->buttonOnOff->Click();  // on the menu: one option
    // The cap of 60 frames keeps an animation that never settles from hanging the test.
    for (int i = 0; i < 60 && drawer->animating(); ++i) engine.RunFrame();
    EXPECT_TRUE(drawer->isOpen());
    EXPECT_EQ(drawer->availableOptions(), 1);
    drawer->settingOptions[0]->Click();
    EXPECT_TRUE(AudioPaused());
}

TEST_F(UiContentTest, TheLevelSelectHasAButtonPerLevelAndTheFirstStartsTheGame) {
    // The list is zero-based while levels count from 1, so index 0 starts level 1. At first its
    // button is shown and the one for level 2 is hidden.
    ASSERT_EQ(data->buttonList.size(), 32u);
    EXPECT_TRUE(data->buttonList[0]->Owner()->IsShown());
    EXPECT_FALSE(data->buttonList[1]->Owner()->IsShown());
    data->buttonList[0]->Click();
    EXPECT_EQ(data->CurrentLevel(), 1);
    EXPECT_EQ(main->mainState, MainState::GAME);
}

TEST_F(UiContentTest, EveryTextFitsItsPanelOnA480By320Screen) {
    // The walk measures whatever each text holds at that moment, so the wordings to be tested are
    // put in before it starts.
    main->AdFailText->SetText(MainManager::AD_FAIL_TEXT_OFFLINE);
    main->AdFailTitle->SetText(MainManager::AD_FAIL_TITLE_OFFLINE);
    main->messageText->SetText(GameDataManager::BUY_ELSEWHERE);  // the longest message line
    int checked = 0;
    scene->Walk([&](SceneObject& o) {
        auto* text = o.Get<TextMesh>();
        const SceneObject* parent = o.Parent();
        if (!text || !parent) return;
        const auto* frame = parent->Get<UiRect>();
        // A parent without a rectangle or without width gives nothing to compare with. Such texts,
        // and those that measure zero, are left out of the count.
        if (!frame || frame->Width() <= 0.0f) return;
        // No frame has run since the texts were replaced above, so each is committed by hand
        // before it is measured.
        text->Commit();
        const Vec2 size = text->Measure();
        if (size.x <= 0.0f) return;
        SCOPED_TRACE(parent->Name() + "/" + o.Name() + ": " + text->Text());
        EXPECT_LE(size.x, frame->Width());
        ++checked;
    });
    // Guards against a walk that skips nearly everything and passes without having compared much.
    EXPECT_GT(checked, 20);
    // The message line sits on the canvas itself.
    main->messageText->Commit();
    const UiCanvas* canvas = main->messageText->FindAbove<UiCanvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_LE(main->messageText->Measure().x, canvas->Width());
}

}  // namespace
}  // namespace tw
