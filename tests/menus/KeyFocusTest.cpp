// Menus and panels without a mouse, in the whole game scene: the arrows move a visible focus
// between the buttons a click could reach, Press clicks the focused one, Back leads back, Pause
// clicks the drawer's toggle, and the keys a button took are no taps of the runner as well.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/MainManager.h"
#include "engine/api/Ui.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "main/Game.h"
#include "menus/ButtonFocus.h"
#include "menus/SettingMenuManager.h"
#include "menus/UIPanelManager.h"
#include "player/PlayerManager.h"

namespace tw {
namespace {

// Plays the game through scripted keys and taps and checks where the focus, the panels, the drawer
// and the play state end up. Each step puts an input into the script for a coming frame, runs
// frames, then reads the managers' state. The tests name buttons by the scene object that owns
// them. A new Game is made for each test, so each one starts on the main menu.
constexpr int SETTLE_FRAMES = 120;  // long enough for any slide or drawer animation to end

class KeyFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<Game>(GameSetup{});
        game->RunFrames(2);
        // A fatal failure here makes gtest skip the test body, so no test presses keys outside the
        // menu.
        ASSERT_EQ(MainManager::Instance()->mainState, MainState::MENU);
    }

    /// Presses a key in the next frame, then lets the UI settle.
    void Press(Key key, int settle = SETTLE_FRAMES) {
        // Script entries carry an absolute frame number, so the key is set for the frame after the
        // current one, which is the first that RunFrames plays.
        game->script()->PressKey(static_cast<int>(game->engine().Frame()) + 1, key);
        game->RunFrames(settle);
    }
    // An empty result covers three cases: no ButtonFocus exists, the focus is hidden, or no button
    // is focused.
    std::string Focused() const {
        const ButtonFocus* focus = ButtonFocus::Instance();
        return focus && focus->shown() && focus->focused() ? focus->focused()->Owner()->Name() : "";
    }
    std::string Panel() const {
        // Needs a UIPanelManager in a loaded scene, so use it while the menu is up.
        return FindInScenes<UIPanelManager>()->currentPanel()->Name();
    }
    // The condition is tested after each frame, so at least one frame runs even if it already
    // holds. False means that all the given frames were used up.
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            game->RunFrame();
            if (done()) return true;
        }
        return false;
    }

    std::unique_ptr<Game> game;
};

TEST_F(KeyFocusTest, ArrowsMoveAVisibleFocusOnTheMenuAndPressClicksIt) {
    EXPECT_EQ(Focused(), "") << "no focus until a key is used";
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Play") << "the first key shows the focus on the first button";
    Press(Key::Down);
    EXPECT_EQ(Focused(), "FullEdition");
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Rate");
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Rate") << "nothing further down";
    Press(Key::Up);
    EXPECT_EQ(Focused(), "FullEdition");
    // Two steps up: the first returns from FullEdition to Play, the second leaves the column for
    // the toggle.
    Press(Key::Up);
    Press(Key::Up);
    EXPECT_EQ(Focused(), "Toggle") << "the drawer's toggle lies up to the right";
    Press(Key::Down);
    Press(Key::Left);
    EXPECT_EQ(Focused(), "Play");

    // The frame sits round the focused button.
    const ButtonFocus* focus = ButtonFocus::Instance();
    // Both rectangles are in world space, so they can be compared although the frame and the
    // button are different objects. The comparisons are strict: the frame has to stick out on the
    // left and on the right.
    const Rect frame = focus->frame->WorldRect();
    const Rect button = focus->focused()->Get<UiRect>()->WorldRect();
    EXPECT_TRUE(focus->frame->Owner()->IsShownInTree());
    EXPECT_LT(frame.x, button.x);
    EXPECT_GT(frame.x + frame.width, button.x + button.width);

    Press(Key::Press);
    EXPECT_EQ(Panel(), "Panel_Stage_1");
    EXPECT_EQ(Focused(), "Level") << "level 1, the one open level";
    Press(Key::Right);
    EXPECT_EQ(Focused(), "Next") << "locked levels are pictures, not buttons";
    Press(Key::Back);
    EXPECT_EQ(Panel(), "Panel_Start");
}

TEST_F(KeyFocusTest, APointerPressHidesTheFocus) {
    Press(Key::Down);
    ASSERT_EQ(Focused(), "Play");
    game->script()->Tap(static_cast<int>(game->engine().Frame()) + 1, 5.0f, 5.0f);
    // Two frames are enough, since the tap falls in the first of them and hiding the focus has no
    // animation to wait for.
    game->RunFrames(2);
    EXPECT_EQ(Focused(), "");
}

TEST_F(KeyFocusTest, PauseOpensTheDrawerAndBackClosesIt) {
    SettingMenuManager* drawer = SettingMenuManager::Instance();
    Press(Key::Pause);
    EXPECT_TRUE(drawer->isOpen());
    EXPECT_EQ(Focused(), "Mute") << "the menu's drawer holds the sound switch";
    Press(Key::Back);
    EXPECT_FALSE(drawer->isOpen());
}

TEST_F(KeyFocusTest, InALevelTheKeysPauseAndResumeAndTheGoKeyIsNoJump) {
    // This key just brings up the focus, on Play, so that the next one has a button to click.
    Press(Key::Down);
    Press(Key::Press);  // PLAY
    Press(Key::Press);  // level 1
    GamePlayManager* gameplay = GamePlayManager::Instance();
    // Waits for the state itself, for at most 1200 frames, instead of a fixed time. The rest of
    // the test needs the GO button, so a timeout ends it here.
    ASSERT_TRUE(RunUntil([&] { return gameplay->currentState() == GamePlayState::WAIT; }, 60 * 20))
        << "level 1 waits on its instructions";
    game->RunFrames(2);
    ASSERT_EQ(Focused(), "Go");
    const PlayerManager* player = PlayerManager::Instance();
    // The fixture's Press would run 120 frames at once. Scheduling the key by hand lets the test
    // stop on the frame where the player gains control, and ten more frames then give a leaked
    // jump time to be counted.
    game->script()->PressKey(static_cast<int>(game->engine().Frame()) + 1, Key::Press);
    ASSERT_TRUE(RunUntil([&] { return player->UnderControl(); }, 60 * 10));
    game->RunFrames(10);
    EXPECT_EQ(player->jumpCounter(), 0) << "the Enter that pressed GO must not jump as well";
    EXPECT_EQ(Focused(), "") << "the runner has the keys";

    Press(Key::Pause);
    // The 120 settle frames have passed by now, so the pause state holds while the drawer stays
    // open.
    EXPECT_EQ(gameplay->currentState(), GamePlayState::PAUSE_IN);
    EXPECT_TRUE(SettingMenuManager::Instance()->isOpen());
    EXPECT_EQ(Focused(), "Mute");
    Press(Key::Down);
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Resume");
    Press(Key::Press);
    EXPECT_FALSE(SettingMenuManager::Instance()->isOpen());
    EXPECT_TRUE(player->UnderControl());
}

}  // namespace
}  // namespace tw
