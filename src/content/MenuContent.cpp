// The menu screen (start, end-of-game and the two stage panels of the level select, sliding
// sideways, and the full-edition panel that rises into view) and the settings drawer shared by the
// menu and the game screen.
#include "app/BasicState.h"
#include "app/MainManager.h"
#include "audio/SoundManager.h"
#include "camera/CameraManager.h"
#include "content/Content.h"
#include "content/UiBuilder.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "hud/ScoreText.h"
#include "menus/ButtonFocus.h"
#include "menus/SettingMenuManager.h"
#include "menus/UIGetFullVersionManager.h"
#include "menus/UILevelButtonSettings.h"
#include "menus/UIPanelManager.h"
#include "engine/api/Camera.h"
#include "engine/api/Log.h"
#include "util/CanvasFit.h"
#include "util/SpriteSwitch.h"

namespace tw::content {

namespace {
constexpr const char* PANEL_START = "Panel_Start";
constexpr const char* PANEL_END_GAME = "Panel_EndGame";
constexpr const char* PANEL_STAGE_1 = "Panel_Stage_1";
constexpr const char* PANEL_STAGE_2 = "Panel_Stage_2";
// The house advert's picture is an atlas of its own, decoded only once a screen change asks for it.
constexpr const char* ADVERT_ATLAS = "advert";
constexpr float PANEL_SLIDE_SPEED = 0.2f;
constexpr int TOWARDS_RIGHT = 1;  // the new panel comes in from the left
constexpr int TOWARDS_LEFT = -1;
constexpr Vec2 LOGO_SIZE{300.0f, 90.0f};
constexpr Vec2 BIG_BUTTON{150.0f, 40.0f};
constexpr Vec2 WIDE_BUTTON{180.0f, 32.0f};
constexpr Vec2 SMALL_BUTTON{110.0f, 28.0f};
constexpr float TITLE_SCALE = 2.0f;
constexpr float LABEL_SCALE = 1.25f;
constexpr float HEADER_Y = 134.0f;
constexpr Vec2 LEVEL_BUTTON{40.0f, 40.0f};
constexpr const char* LEVEL_NUMBER_FORMAT = "00";
constexpr Vec2 FINISHED_MARK{16.0f, 16.0f};
constexpr float BEST_SCORE_SCALE = 0.6f;
constexpr float NAV_X = 190.0f;
constexpr float NAV_Y = -15.0f;
constexpr float NAV_SIZE = 40.0f;
constexpr Vec2 FULL_EDITION_SIZE{420.0f, 280.0f};
// Parked one view height below the screen; opening raises it by that much. It draws above the
// menu panels, whose labels sit one order above their buttons.
constexpr Vec2 FULL_EDITION_PARKED{0.0f, -UIGetFullVersionManager::RISE};
constexpr int FULL_EDITION_ORDER = 10;
// The drawer: options slide down from the toggle in the top-right corner, one toggle height apart.
// Its pieces draw above the menu's runtime level buttons, which share the canvas.
constexpr Vec2 TOGGLE_POSITION{-26.0f, -26.0f};
constexpr float TOGGLE_SIZE = 36.0f;  // a whole number: the options come to rest exactly
constexpr float OPTION_SIZE = 32.0f;  // a little under the spacing, so the options stand apart
constexpr float DRAWER_SPEED = 0.3f;
constexpr int BACKDROP_ORDER = 20;
constexpr int OPTION_ORDER = 22;
constexpr int TOGGLE_ORDER = 24;
constexpr Color BACKDROP_COLOR{1.0f, 1.0f, 1.0f, 0.6f};

class MenuBuild {
public:
    MenuBuild(Scene& scene, GameSceneRefs& refs) : ui_(scene), scene_(scene), refs_(refs) {}

    void Build() {
        refs_.uiCanvas->Get<UiCanvas>()->referenceHeight = UI_REFERENCE_HEIGHT;
        BuildMenuPanels();
        BuildLevelSelect();
        BuildFullEdition();
        BuildDrawer();
        LinkCamera();
    }

private:
    SceneObject* MenuPanel(const char* name) {
        SceneObject* panel = ui_.Stretched(name, refs_.menuRoot);
        panels_->panelList.emplace_back(panel);
        return panel;
    }

    std::function<void()> Open(const char* panel, int direction) const {
        UIPanelManager* panels = panels_;
        return [panels, panel, direction] {
            panels->SetDirection(direction);
            panels->OpenPanel(panel);
        };
    }

    void BuildMenuPanels() {
        panels_ = refs_.menuRoot->Add<UIPanelManager>();
        panels_->eventSystem = refs_.eventSystem;
        panels_->speed = PANEL_SLIDE_SPEED;

        SceneObject* start = MenuPanel(PANEL_START);
        ui_.PictureObject("Logo", start, Anchor::CENTER, {0.0f, 62.0f}, LOGO_SIZE, "logo");
        ui_.LabelButton("Play", start, Anchor::CENTER, {0.0f, -22.0f}, BIG_BUTTON, "PLAY",
                        Open(PANEL_STAGE_1, TOWARDS_LEFT), 1.5f);
        fullEditionButtons_.push_back(ui_.LabelButton("FullEdition", start, Anchor::CENTER, {0.0f, -72.0f},
                                                      WIDE_BUTTON, "FULL EDITION", nullptr));
        ui_.LabelButton("Rate", start, Anchor::CENTER, {0.0f, -112.0f}, SMALL_BUTTON, "RATE",
                        [] { GameDataManager::Instance()->RateApp(); });

        SceneObject* end = MenuPanel(PANEL_END_GAME);
        ui_.Text("Title", end, Anchor::CENTER, {0.0f, 92.0f}, "WELL DONE!", TITLE_SCALE);
        ui_.Text("Finished", end, Anchor::CENTER, {0.0f, 56.0f}, "You have finished all 32 levels.", 1.0f);
        ui_.Text("More", end, Anchor::CENTER, {0.0f, 34.0f}, "The full edition has 64 of them!", 1.0f);
        fullEditionButtons_.push_back(ui_.LabelButton("FullEdition", end, Anchor::CENTER, {0.0f, -14.0f},
                                                      WIDE_BUTTON, "FULL EDITION", nullptr));
        ui_.LabelButton("Levels", end, Anchor::CENTER, {0.0f, -58.0f}, WIDE_BUTTON, "LEVELS",
                        Open(PANEL_STAGE_1, TOWARDS_LEFT));
        ui_.LabelButton("Home", end, Anchor::CENTER, {0.0f, -100.0f}, SMALL_BUTTON, "HOME",
                        Open(PANEL_START, TOWARDS_RIGHT));
    }

    SceneObject* StagePanel(const char* name) {
        SceneObject* panel = MenuPanel(name);
        // Child 0 is the header; the grid appends the stage number to it.
        ui_.Text("Header", panel, Anchor::CENTER, {0.0f, HEADER_Y}, "STAGE", 1.5f);
        grid_->panelList.emplace_back(panel);
        return panel;
    }

    ButtonFocus* Focus() const { return refs_.managers->Get<ButtonFocus>(); }

    // The left-hand arrow leads back, also for the keys' Back.
    void NavButton(SceneObject* panel, const char* name, float x, const char* icon, std::function<void()> clicked,
                   bool mirrored = false) {
        Button* button = ui_.IconButton(name, panel, Anchor::CENTER, {x, NAV_Y}, NAV_SIZE, icon, std::move(clicked));
        if (mirrored) {
            button->Place().SetLocalScale({-1.0f, 1.0f, 1.0f});
            Focus()->backButtons.emplace_back(button);
        }
    }

    void BuildLevelSelect() {
        grid_ = refs_.menuRoot->Add<UILevelButtonSettings>();
        grid_->menuBasicState = refs_.menuRoot->Get<BasicState>();
        SceneObject* stage1 = StagePanel(PANEL_STAGE_1);
        NavButton(stage1, "Back", -NAV_X, "icon_next", Open(PANEL_START, TOWARDS_RIGHT), true);
        NavButton(stage1, "Next", NAV_X, "icon_next", Open(PANEL_STAGE_2, TOWARDS_LEFT));
        SceneObject* stage2 = StagePanel(PANEL_STAGE_2);
        NavButton(stage2, "Back", -NAV_X, "icon_next", Open(PANEL_STAGE_1, TOWARDS_RIGHT), true);
        NavButton(stage2, "Home", NAV_X, "icon_menu", Open(PANEL_START, TOWARDS_RIGHT));
        BuildTemplates();
    }

    // The templates sit under a hidden holder: they are never started, so their clones start clean.
    void BuildTemplates() {
        SceneObject* holder = scene_.CreateObject("Templates", refs_.menuRoot);
        holder->Hide();
        grid_->buttonTemplateOff = ui_.PictureObject("LevelLocked", holder, Anchor::CENTER, {}, LEVEL_BUTTON,
                                                     "level_button_locked");
        Button* on = ui_.MakeButton("Level", holder, Anchor::CENTER, {}, LEVEL_BUTTON, "level_button", nullptr);
        TextMesh* number = ui_.Text("Number", on->Owner(), Anchor::CENTER, {0.0f, 1.0f}, "", LABEL_SCALE);
        number->Owner()->Add<ScoreText>()->scoreFormat = LEVEL_NUMBER_FORMAT;
        // Shown once the level is finished: a star on the corner and the best score underneath.
        ui_.PictureObject("Done", on->Owner(), Anchor::TOP_RIGHT, {-2.0f, -2.0f}, FINISHED_MARK, "star_small", 1)
            ->Hide();
        ui_.Text("Best", on->Owner(), Anchor::CENTER, {0.0f, -27.0f}, "", BEST_SCORE_SCALE)
            ->Owner()->Hide();
        grid_->buttonTemplateOn = on->Owner();
    }

    void BuildFullEdition() {
        SceneObject* panel = ui_.Rect("Panel_FullEdition", refs_.menuRoot, Anchor::CENTER, FULL_EDITION_PARKED,
                                     FULL_EDITION_SIZE);
        ui_.Picture(panel, "house_ad", FULL_EDITION_ORDER, ADVERT_ATLAS);
        fullEdition_ = panel->Add<UIGetFullVersionManager>();
        ui_.LabelButton("Get", panel, Anchor::CENTER, {0.0f, -112.0f}, WIDE_BUTTON, "GET IT NOW",
                        [] { GameDataManager::Instance()->OpenAndroidPlayStore(); }, LABEL_SCALE,
                        FULL_EDITION_ORDER + 1);
        UIGetFullVersionManager* manager = fullEdition_;
        Button* close = ui_.LabelButton("Close", panel, Anchor::TOP_LEFT, {22.0f, -22.0f}, {30.0f, 30.0f}, "X",
                                        [manager] { manager->ClosePanel(); }, LABEL_SCALE, FULL_EDITION_ORDER + 1);
        // Listed first: the panel lies over the level select's arrows.
        Focus()->backButtons.insert(Focus()->backButtons.begin(), Ref<Button>(close));
        for (Button* button : fullEditionButtons_) button->clicked.Connect([manager] { manager->OpenPanel(); });
    }

    Button* Option(const char* name, const char* icon, std::function<void()> clicked) {
        Button* option = ui_.IconButton(name, refs_.settingsRoot, Anchor::TOP_RIGHT, TOGGLE_POSITION, OPTION_SIZE, icon,
                                        std::move(clicked), OPTION_ORDER);
        drawer_->settingOptions.emplace_back(option);
        return option;
    }

    void BuildDrawer() {
        drawer_ = refs_.settingsRoot->Add<SettingMenuManager>();
        drawer_->eventSystem = refs_.eventSystem;
        drawer_->speed = DRAWER_SPEED;

        SceneObject* backdrop = ui_.Rect("Backdrop", refs_.settingsRoot, Anchor::CENTER, {},
                                        {UI_REFERENCE_HEIGHT, UI_REFERENCE_HEIGHT});
        UiImage* dim = ui_.Picture(backdrop, "backdrop", BACKDROP_ORDER);
        dim->color = BACKDROP_COLOR;
        backdrop->Add<CanvasFit>()->currentCamera = refs_.camera->Get<Camera>();
        drawer_->panel = backdrop;

        // The options from the top; the menu screen shows only the first.
        Button* mute = Option(DRAWER_SOUND_OPTION, "icon_sound_on", nullptr);
        auto* muteLook = mute->Owner()->Add<SpriteSwitch>();
        muteLook->newSpriteName = "icon_sound_off";
        mute->clicked.Connect([muteLook] {
            SoundManager::Instance()->MuteSoundManager();
            muteLook->ChangeTk2Sprite();
        });
        SettingMenuManager* drawer = drawer_;
        Option("Menu", "icon_menu", [drawer] {
            // Play stays stopped from here until the fade's dark point destroys the level; closing
            // lets game time run again, so that the fade to the menu can proceed.
            if (GamePlayManager* gameplay = GamePlayManager::Instance()) gameplay->StopPlay();
            drawer->CheckAutoCloseOptions();
            MainManager::Instance()->SetMainState(MainState::MENU);
        });
        Option("Resume", "icon_play", [drawer] { drawer->CheckAutoCloseOptions(); });

        Button* toggle = ui_.IconButton("Toggle", refs_.settingsRoot, Anchor::TOP_RIGHT, TOGGLE_POSITION, TOGGLE_SIZE,
                                        "icon_pause", nullptr, TOGGLE_ORDER);
        auto* toggleLook = toggle->Owner()->Add<SpriteSwitch>();
        toggleLook->newSpriteName = "icon_play";
        toggle->clicked.Connect([drawer, toggleLook] {
            if (drawer->SwitchOptions()) toggleLook->ChangeTk2Sprite();
        });
        drawer_->buttonOnOff = toggle;
        Focus()->cornerButtons.emplace_back(toggle);
    }

    // The character is built after the camera; the follower learns of it here, the last piece.
    void LinkCamera() {
        if (refs_.player) refs_.camera->Get<CameraManager>()->player = refs_.player;
    }

    UiBuilder ui_;
    Scene& scene_;
    GameSceneRefs& refs_;
    UIPanelManager* panels_ = nullptr;
    UILevelButtonSettings* grid_ = nullptr;
    UIGetFullVersionManager* fullEdition_ = nullptr;
    SettingMenuManager* drawer_ = nullptr;
    std::vector<Button*> fullEditionButtons_;
};
}  // namespace

void BuildMenus(Scene& scene, GameSceneRefs& refs) {
    if (!refs.camera) {
        LogError("Game scene: the settings drawer fits the main camera's view; build the camera before BuildMenus");
        return;
    }
    MenuBuild(scene, refs).Build();
}

}  // namespace tw::content
