// The game scene (scene 1): the managers, the four state roots and the fade overlay, and the
// pieces of each subsystem hung on them.
//
// Tree (the order matters: creation runs parent before child, in this order):
//   Game
//   ├ Managers          MainManager, GameDataManager, LoadLevelManager, ArtSetFollower (always shown)
//   ├ UiInput       the UI input object (hidden by the settings drawer while it moves)
//   ├ Camera, Audio     BuildCamera, BuildAudio
//   ├ Pools             ObjectPool and its templates (BuildPools)
//   ├ UICanvas          menu and settings UI
//   │ ├ MenuRoot        BasicState MENU (nextState GAME for the level buttons)
//   │ ├ SettingsRoot    BasicState SETTINGS
//   │ └ MessageText     a line shown on the menu for a while (a level not loaded...)
//   ├ GameRoot          BasicState GAME, GamePlayManager
//   │ ├ HUDCanvas       the HUD (BuildHud)
//   │ └ the character   BuildPlayer
//   ├ FocusCanvas       the frame round the button the keys have focused
//   └ FadeCanvas        drawn above everything
//     └ FadeRoot        BasicState FADE_TRANSITION, the overlay UiImage, FadeAnimation
#include "app/BasicState.h"
#include "app/FadeAnimation.h"
#include "app/MainManager.h"
#include "app/ResolutionManager.h"
#include "content/Content.h"
#include "content/UiBuilder.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/LoadLevelManager.h"
#include "menus/ButtonFocus.h"
#include "engine/api/Physics.h"
#include "engine/api/Sprites.h"
#include "engine/api/Ui.h"

namespace tw::content {

namespace {
constexpr int UI_CANVAS_ORDER = 10;
constexpr int HUD_CANVAS_ORDER = 0;
constexpr int FOCUS_CANVAS_ORDER = 90;
constexpr int FADE_CANVAS_ORDER = 100;
constexpr float FOCUS_LINE = 2.0f;
constexpr Color FOCUS_COLOR{1.0f, 0.85f, 0.2f, 1.0f};
constexpr Vec2 MESSAGE_POSITION{0.0f, -142.0f};  // the UI canvas is 320 units high
constexpr float MESSAGE_SCALE = 1.0f;
constexpr int MESSAGE_ORDER = 50;  // above the menu's pictures, made after it
// The level geometry's physics layer; the character's ground rays look for it by name.
constexpr int GROUND_PHYSICS_LAYER = 8;
constexpr const char* GROUND_LAYER_NAME = "Ground";
// Package identifiers of the two editions; the store's host is a build setting.
constexpr const char* FULL_EDITION_ID = "org.tapway.full";
constexpr const char* FREE_EDITION_ID = "org.tapway.free";

SceneObject* MakeCanvas(Scene& scene, const char* name, SceneObject* parent, int order) {
    SceneObject* object = scene.CreateObject(name, parent);
    object->Add<UiCanvas>()->sortingOrder = order;
    return object;
}

/// A UI rectangle that covers its parent.
UiRect* Stretch(SceneObject* object) {
    auto* rect = object->Add<UiRect>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->SetSize({0.0f, 0.0f});
    return rect;
}

SceneObject* MakeStateRoot(Scene& scene, const char* name, SceneObject* parent, MainState state,
                          MainState next) {
    SceneObject* object = scene.CreateObject(name, parent);
    auto* basic = object->Add<BasicState>();
    basic->state = state;
    basic->nextState = next;
    return object;
}

void BuildManagers(Scene& scene, GameSceneRefs& refs) {
    refs.managers = scene.CreateObject("Managers", refs.root);
    refs.managers->Add<MainManager>();
    auto* data = refs.managers->Add<GameDataManager>();
    data->fullEditionId = FULL_EDITION_ID;
    data->freeEditionId = FREE_EDITION_ID;
#ifdef TAPWAY_STORE_HOST
    data->storeHost = TAPWAY_STORE_HOST;
#endif
    refs.managers->Add<LoadLevelManager>();
    refs.managers->Add<ButtonFocus>();
    refs.managers->Add<ArtSetFollower>();
    refs.eventSystem = scene.CreateObject("UiInput", refs.root);
    refs.eventSystem->Add<UiInput>();
}

void BuildUiRoots(Scene& scene, GameSceneRefs& refs) {
    refs.uiCanvas = MakeCanvas(scene, "UICanvas", refs.root, UI_CANVAS_ORDER);
    refs.menuRoot = MakeStateRoot(scene, "MenuRoot", refs.uiCanvas, MainState::MENU, MainState::GAME);
    Stretch(refs.menuRoot);
    refs.settingsRoot =
        MakeStateRoot(scene, "SettingsRoot", refs.uiCanvas, MainState::SETTINGS, MainState::SETTINGS);
    Stretch(refs.settingsRoot);

    TextMesh* text = UiBuilder(scene).Text("MessageText", refs.uiCanvas, Anchor::CENTER, MESSAGE_POSITION,
                                           "", MESSAGE_SCALE, TextAnchor::MiddleCenter, MESSAGE_ORDER);
    text->Owner()->Hide();
    refs.managers->Get<MainManager>()->messageText = text;
}

void BuildGameRoot(Scene& scene, GameSceneRefs& refs) {
    refs.gameRoot = MakeStateRoot(scene, "GameRoot", refs.root, MainState::GAME, MainState::MENU);
    refs.gameRoot->Add<GamePlayManager>();
    refs.hudCanvas = MakeCanvas(scene, "HUDCanvas", refs.gameRoot, HUD_CANVAS_ORDER);
}

// Four lines round the focused button; ButtonFocus places and sizes the frame, the lines follow it.
void BuildFocusFrame(Scene& scene, GameSceneRefs& refs) {
    SceneObject* canvas = MakeCanvas(scene, "FocusCanvas", refs.root, FOCUS_CANVAS_ORDER);
    canvas->Get<UiCanvas>()->referenceHeight = UI_REFERENCE_HEIGHT;
    SceneObject* frame = scene.CreateObject("Focus", canvas);
    auto* rect = frame->Add<UiRect>();
    struct Line {
        const char* name;
        Vec2 anchorMin, anchorMax, size;
    };
    const Line lines[] = {
        {"Left", {0.0f, 0.0f}, {0.0f, 1.0f}, {FOCUS_LINE, FOCUS_LINE}},
        {"Right", {1.0f, 0.0f}, {1.0f, 1.0f}, {FOCUS_LINE, FOCUS_LINE}},
        {"Top", {0.0f, 1.0f}, {1.0f, 1.0f}, {FOCUS_LINE, FOCUS_LINE}},
        {"Bottom", {0.0f, 0.0f}, {1.0f, 0.0f}, {FOCUS_LINE, FOCUS_LINE}},
    };
    for (const Line& l : lines) {
        SceneObject* line = scene.CreateObject(l.name, frame);
        auto* lineRect = line->Add<UiRect>();
        lineRect->anchorMin = l.anchorMin;
        lineRect->anchorMax = l.anchorMax;
        lineRect->SetSize(l.size);
        auto* image = line->Add<UiImage>();
        image->color = FOCUS_COLOR;
        image->hitTarget = false;
    }
    frame->Hide();
    refs.managers->Get<ButtonFocus>()->frame = rect;
}

// The overlay covers the screen above every other canvas and swallows taps while it shows.
void BuildFade(Scene& scene, GameSceneRefs& refs) {
    SceneObject* canvas = MakeCanvas(scene, "FadeCanvas", refs.root, FADE_CANVAS_ORDER);
    refs.fadeRoot = MakeStateRoot(scene, "FadeRoot", canvas, MainState::FADE_TRANSITION, MainState::NULL_STATE);
    Stretch(refs.fadeRoot);
    auto* image = refs.fadeRoot->Add<UiImage>();
    image->color = {0.0f, 0.0f, 0.0f, 0.0f};
    refs.fadeRoot->Add<FadeAnimation>();
}
}  // namespace

void BuildGameScene(Scene& scene) { BuildGameSceneWith(scene, launchOptions().scene); }

GameSceneRefs BuildGameSceneWith(Scene& scene, const GameSceneOptions& options) {
    physics::NameLayer(GROUND_PHYSICS_LAYER, GROUND_LAYER_NAME);
    GameSceneRefs refs;
    refs.root = scene.CreateObject("Game");
    BuildManagers(scene, refs);
    if (options.camera) BuildCamera(scene, refs);
    if (options.audio) BuildAudio(scene, refs);
    if (options.pools) {
        refs.poolRoot = scene.CreateObject("Pools", refs.root);
        BuildPools(scene, refs);
    }
    BuildUiRoots(scene, refs);
    BuildGameRoot(scene, refs);
    if (options.hud) BuildHud(scene, refs);
    if (options.player) BuildPlayer(scene, refs);
    if (options.menus) BuildMenus(scene, refs);
    if (options.menus) BuildFocusFrame(scene, refs);
    if (options.fade) BuildFade(scene, refs);
    return refs;
}

}  // namespace tw::content
