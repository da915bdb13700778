// The settings drawer: the worked example, the menu's single option, game time and volume,
// input blocking, the automatic close of level buttons, the pause on focus loss, one movement at a
// time, and the screens where it does not open.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/MainManager.h"
#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "menus/SettingMenuManager.h"
#include "engine/api/Audio.h"
#include "engine/api/Clock.h"
#include "engine/api/Ui.h"
#include "util/SpriteSwitch.h"

namespace tw {
namespace {

// Drives a SettingMenuManager through engine frames and checks option positions, visibility,
// input, volume and game time. SetUp builds one scene with the drawer, its toggle, four options
// and a SwitchLog on OnSwitchOptions, then runs a frame, so each test begins with the drawer
// closed. A test sets mainState before it opens the drawer, because the screen decides how many
// options move and whether time stops. A click takes its first step at once and the rest over
// later frames, so tests step the engine until input is back before they check where the options
// ended.
class SwitchLog : public Component {
public:
    // Grows in step with timeScales: entry i of both belongs to the same call, so a test can check
    // the order of events and the state of time at each.
    std::vector<bool> calls;
    std::vector<float> timeScales;  ///< the game time scale when each call came
    void OnSwitch(bool open) {
        calls.push_back(open);
        timeScales.push_back(GameClock().TimeScale());
    }
};

/// The app's window focus, set by the test.
class FocusApp : public NullApp {
public:
    bool focused = true;
    bool HasFocus() const override { return focused; }
};

// With four options the open places are y = 400, 300, 200 and 100, so the last option is the one
// that ends at 100.
constexpr int OPTIONS = 4;

class SettingsDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto app = std::make_unique<FocusApp>();
        // Taken before the move, which leaves app empty. The engine owns the object from then on,
        // and focus only borrows it.
        focus = app.get();
        engine.SetApp(std::move(app));
        engine.OpenSceneNow("s", 0, [&](Scene& s) {
            SceneObject* managers = s.CreateObject("Managers");
            main = managers->Add<MainManager>();
            managers->Hide();
            gameRoot = s.CreateObject("GameRoot");
            eventSystem = s.CreateObject("UiInput");
            eventSystem->Add<UiInput>();
            SceneObject* root = s.CreateObject("Settings");
            drawer = root->Add<SettingMenuManager>();
            drawer->eventSystem = eventSystem;
            drawer->speed = 0.5f;
            backdrop = s.CreateObject("Backdrop", root);
            drawer->panel = backdrop;
            for (int i = 0; i < OPTIONS; ++i) {
                SceneObject* option = s.CreateObject("Option", root);
                option->Add<UiRect>()->SetSize({100.0f, 100.0f});
                // Spread at x = 0, 30, 60 and 90 with y = 0, away from the toggle, so finding them
                // on it later proves that the drawer placed them.
                option->Place().SetPosition({30.0f * static_cast<float>(i), 0.0f, 0.0f});
                drawer->settingOptions.emplace_back(option->Add<Button>());
            }
            SceneObject* toggle = s.CreateObject("Toggle", root);
            auto* rect = toggle->Add<UiRect>();
            rect->SetSize({100.0f, 100.0f});
            // The fraction tells two resting places apart: 500.3 where the options are first put,
            // and 501 where a finished closing leaves them.
            rect->SetAnchoredPosition({200.0f, 500.3f});
            toggle->Add<UiImage>()->frame = "icon_pause";
            look = toggle->Add<SpriteSwitch>();
            look->newSpriteName = "icon_play";
            drawer->buttonOnOff = toggle->Add<Button>();
            log = s.CreateObject("Log")->Add<SwitchLog>();
        });
        // Ties GAME to gameRoot, so a test can hide gameRoot to have the game screen requested but
        // not shown.
        main->AddState(MainState::GAME, gameRoot);
        drawer->OnSwitchOptions.Connect(log, &SwitchLog::OnSwitch);
        engine.RunFrame();
    }
    float Y(int i) const { return drawer->settingOptions[static_cast<std::size_t>(i)]->Place().Position().y; }
    bool Shown(int i) const { return drawer->settingOptions[static_cast<std::size_t>(i)]->Owner()->IsShown(); }
    // Input is blocked by hiding the UiInput object, so its visibility is the measure of blocking.
    bool InputOn() const { return eventSystem->IsShown(); }
    /// The toggle's click as the scene binds it.
    void ClickToggle() {
        // The icon changes by a call of its own. An automatic close or a focus loss has no click
        // behind it, and the tests expect the icon to change there too.
        drawer->SwitchOptions();
        look->ChangeTk2Sprite();
    }
    // Returns 0 if input is already on, and limit if it never comes back, so a stuck animation
    // fails an "under 60" check instead of hanging the test.
    int FramesUntilInput(int limit = 300) {
        int frames = 0;
        for (; !InputOn() && frames < limit; ++frames) engine.RunFrame();
        return frames;
    }

    Engine engine{EngineConfig{}};
    FocusApp* focus = nullptr;
    MainManager* main = nullptr;
    SceneObject* gameRoot = nullptr;
    SceneObject* eventSystem = nullptr;
    SceneObject* backdrop = nullptr;
    SettingMenuManager* drawer = nullptr;
    SpriteSwitch* look = nullptr;
    SwitchLog* log = nullptr;
};

TEST_F(SettingsDrawerTest, ClosedAtCreationWithEveryOptionHiddenOnTheToggle) {
    EXPECT_FALSE(drawer->isOpen());
    EXPECT_FALSE(backdrop->IsShown());
    for (int i = 0; i < OPTIONS; ++i) {
        EXPECT_FALSE(Shown(i));
        EXPECT_EQ(drawer->settingOptions[static_cast<std::size_t>(i)]->Place().Position(),
                  (Vec3{200.0f, 500.3f, 0.0f}));
    }
}

TEST_F(SettingsDrawerTest, WorkedExampleOnTheGameScreen) {
    main->mainState = MainState::GAME;
    ClickToggle();
    // First step, inside the click: time stops, the backdrop shows, the event is raised.
    EXPECT_EQ(log->calls, (std::vector<bool>{true}));
    EXPECT_EQ(GameClock().TimeScale(), 0.0f);
    EXPECT_TRUE(backdrop->IsShown());
    // The volume drops within the click and returns within the closing click; neither waits for
    // the options to move.
    EXPECT_EQ(MasterVolume(), 0.25f);
    EXPECT_FALSE(InputOn());
    const int opening = FramesUntilInput();
    EXPECT_LT(opening, 60);
    for (int i = 0; i < OPTIONS; ++i) {
        EXPECT_EQ(Y(i), 400.0f - 100.0f * static_cast<float>(i));
        EXPECT_TRUE(Shown(i));
        EXPECT_EQ(drawer->settingOptions[static_cast<std::size_t>(i)]->Place().Position().x,
                  200.0f);  // the x InitPositions gave it
    }
    EXPECT_EQ(GameClock().TimeScale(), 0.0f);  // the animation counted frames with time stopped

    ClickToggle();
    EXPECT_EQ(MasterVolume(), 1.0f);
    EXPECT_FALSE(backdrop->IsShown());
    // Closing raises its event at the end of the movement, not at the click, so the log still
    // holds only the opening.
    EXPECT_EQ(log->calls.size(), 1u);
    FramesUntilInput();
    for (int i = 0; i < OPTIONS; ++i) {
        EXPECT_EQ(Y(i), 501.0f);
        EXPECT_FALSE(Shown(i));
    }
    EXPECT_EQ(log->calls, (std::vector<bool>{true, false}));
    // Time must run again before the closing event is raised, so that a listener never sees it
    // stopped.
    EXPECT_EQ(log->timeScales.back(), 1.0f);
    EXPECT_EQ(GameClock().TimeScale(), 1.0f);
}

TEST_F(SettingsDrawerTest, InputReturnsTheFrameAfterTheLastOptionArrives) {
    main->mainState = MainState::GAME;
    ClickToggle();
    // The exact comparison relies on the movement ending on its target, not merely near it.
    while (Y(OPTIONS - 1) != 100.0f) {
        EXPECT_FALSE(InputOn());
        engine.RunFrame();
    }
    EXPECT_FALSE(InputOn());
    engine.RunFrame();
    EXPECT_TRUE(InputOn());
}

TEST_F(SettingsDrawerTest, OnTheMenuOnlyTheFirstOptionMovesAndTimeRuns) {
    main->mainState = MainState::MENU;
    ClickToggle();
    EXPECT_EQ(GameClock().TimeScale(), 1.0f);
    EXPECT_FALSE(backdrop->IsShown());
    FramesUntilInput();
    EXPECT_EQ(drawer->availableOptions(), 1);
    EXPECT_EQ(Y(0), 400.0f);
    EXPECT_TRUE(Shown(0));
    for (int i = 1; i < OPTIONS; ++i) EXPECT_FALSE(Shown(i));
    ClickToggle();
    FramesUntilInput();
    EXPECT_EQ(Y(0), 501.0f);
    EXPECT_EQ(log->calls, (std::vector<bool>{true, false}));
}

TEST_F(SettingsDrawerTest, AutoCloseOnAClosedDrawerChangesNothing) {
    // A volume that the drawer sets neither on opening (0.25) nor on closing (1.0), so a stray
    // write of either would show.
    SetMasterVolume(0.7f);
    drawer->CheckAutoCloseOptions();
    EXPECT_EQ(look->currentFrame(), "icon_pause");
    EXPECT_EQ(MasterVolume(), 0.7f);
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(log->calls.empty());
}

TEST_F(SettingsDrawerTest, ALevelButtonClosesAnOpenDrawerAndSwitchesTheToggleBack) {
    main->mainState = MainState::MENU;
    ClickToggle();
    FramesUntilInput();
    EXPECT_EQ(look->currentFrame(), "icon_play");
    drawer->CheckAutoCloseOptions();
    // The drawer counts as closed from the call on, while its options are still travelling and
    // input is still blocked.
    EXPECT_FALSE(drawer->isOpen());
    EXPECT_EQ(look->currentFrame(), "icon_pause");
    EXPECT_EQ(MasterVolume(), 1.0f);
    EXPECT_FALSE(InputOn());
    FramesUntilInput();
    EXPECT_EQ(Y(0), 501.0f);
    EXPECT_FALSE(Shown(0));
}

TEST_F(SettingsDrawerTest, DisablingDuringAnAnimationGivesInputBack) {
    main->mainState = MainState::GAME;
    ClickToggle();
    engine.RunFrame();
    // The blocked input object is not a child of the drawer, so it must be shown again as part of
    // this Hide; no frame runs before the check.
    drawer->Owner()->Hide();
    EXPECT_TRUE(InputOn());
}

TEST_F(SettingsDrawerTest, LosingFocusDuringALevelOpensTheDrawerOnce) {
    main->mainState = MainState::GAME;
    focus->focused = false;
    engine.RunFrame();
    EXPECT_TRUE(drawer->isOpen());
    EXPECT_EQ(look->currentFrame(), "icon_play");
    EXPECT_EQ(log->calls, (std::vector<bool>{true}));
    EXPECT_EQ(GameClock().TimeScale(), 0.0f);
    FramesUntilInput();
    // Regaining focus must not close the drawer, and the second loss must neither toggle it shut
    // nor raise another event.
    focus->focused = true;
    engine.RunFrame();
    focus->focused = false;
    engine.RunFrame();  // already open: it stays open
    EXPECT_TRUE(drawer->isOpen());
    EXPECT_EQ(log->calls.size(), 1u);
}

// Focus lost in the frames after Resume: the opening takes over from the closing, from where the
// options are. Before, both ran on and neither ever ended, with time stopped and input blocked.
TEST_F(SettingsDrawerTest, AnOpeningDuringAClosingTurnsTheOptionsBackDown) {
    main->mainState = MainState::GAME;
    ClickToggle();
    FramesUntilInput();
    drawer->CheckAutoCloseOptions();
    // Two frames let the options leave their open places, so the opening has to start from
    // partway.
    engine.RunFrame();
    engine.RunFrame();
    ASSERT_TRUE(drawer->animating());
    ASSERT_GT(Y(OPTIONS - 1), 100.0f) << "the closing is under way";
    focus->focused = false;
    engine.RunFrame();
    focus->focused = true;
    EXPECT_TRUE(drawer->isOpen());
    EXPECT_EQ(look->currentFrame(), "icon_play");
    EXPECT_LT(FramesUntilInput(), 60) << "the opening ends";
    EXPECT_FALSE(drawer->animating());
    for (int i = 0; i < OPTIONS; ++i) {
        EXPECT_EQ(Y(i), 400.0f - 100.0f * static_cast<float>(i));
        EXPECT_TRUE(Shown(i));
    }
    EXPECT_EQ(GameClock().TimeScale(), 0.0f);
    EXPECT_EQ(log->calls, (std::vector<bool>{true})) << "the closing never ended, so no second opening";
    // A full closing afterwards shows that the interrupted one left nothing behind: time runs
    // again and exactly one closing event follows.
    ClickToggle();
    EXPECT_LT(FramesUntilInput(), 60);
    EXPECT_EQ(GameClock().TimeScale(), 1.0f);
    EXPECT_EQ(log->calls, (std::vector<bool>{true, false}));
}

// Before, an opening here moved no option, so its end test never came and input stayed blocked.
TEST_F(SettingsDrawerTest, WhereThereIsNoOptionToShowTheDrawerRefusesToOpen) {
    struct Case {
        const char* where;
        MainState state;
        bool noOptions;
    };
    const Case cases[] = {
        {"advert break", MainState::SHOW_AD, false},   {"reload", MainState::RESET_LEVEL, false},
        {"no screen", MainState::NULL_STATE, false},   {"drawer", MainState::SETTINGS, false},
        {"fade", MainState::FADE_TRANSITION, false},   {"game, no options", MainState::GAME, true},
    };
    SetMasterVolume(0.7f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        main->mainState = c.state;
        // The options stay cleared for the rest of the loop, so this case must come last.
        if (c.noOptions) drawer->settingOptions.clear();
        // The toggle's visibility follows the state in a frame, not at the assignment above.
        engine.RunFrame();
        EXPECT_FALSE(drawer->buttonOnOff->Owner()->IsShown()) << "no toggle to tap";
        // Called directly because the toggle is hidden: the refusal has to lie in SwitchOptions
        // itself, not in the missing button.
        drawer->SwitchOptions();
        EXPECT_FALSE(drawer->isOpen());
        EXPECT_FALSE(drawer->animating());
        EXPECT_TRUE(InputOn());
        EXPECT_EQ(MasterVolume(), 0.7f);
        EXPECT_EQ(GameClock().TimeScale(), 1.0f);
    }
    EXPECT_TRUE(log->calls.empty());
}

TEST_F(SettingsDrawerTest, LosingFocusOutsideALevelDoesNothing) {
    for (MainState state : {MainState::MENU, MainState::SHOW_AD}) {
        main->mainState = state;
        focus->focused = false;
        engine.RunFrame();
        // Focus is given back so that the next state meets a fresh loss.
        focus->focused = true;
        engine.RunFrame();
    }
    main->mainState = MainState::GAME;  // requested, but the game screen is not shown yet
    gameRoot->Hide();
    focus->focused = false;
    engine.RunFrame();
    EXPECT_FALSE(drawer->isOpen());
    // The log keeps every event, so this one check covers the losses in all three situations.
    EXPECT_TRUE(log->calls.empty());
}

}  // namespace
}  // namespace tw
