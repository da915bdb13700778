#pragma once
// Builders of the game's scenes. The game scene is assembled from pieces, one per subsystem;
// GameScene.cpp calls them in order and they share the objects they hang their content on.
#include <string>
#include <vector>

#include "engine/api/Core.h"

namespace tw::content {

/// Objects of the game scene that several builders hang content on.
struct GameSceneRefs {
    SceneObject* root = nullptr;          ///< the scene's top object
    SceneObject* managers = nullptr;      ///< always-shown managers (MainManager, GameDataManager...)
    SceneObject* camera = nullptr;        ///< the main camera
    SceneObject* uiCanvas = nullptr;      ///< the canvas of menu and settings UI
    SceneObject* menuRoot = nullptr;      ///< state root of MENU
    SceneObject* gameRoot = nullptr;      ///< state root of GAME (gameplay manager, HUD)
    SceneObject* hudCanvas = nullptr;     ///< the HUD's canvas, under the game root
    SceneObject* settingsRoot = nullptr;  ///< state root of SETTINGS (the drawer)
    SceneObject* fadeRoot = nullptr;      ///< state root of FADE_TRANSITION
    SceneObject* poolRoot = nullptr;      ///< parent of pooled objects
    SceneObject* player = nullptr;        ///< the character
    SceneObject* eventSystem = nullptr;   ///< the UI input object (UiInput)
};

struct GameSceneOptions {
    bool camera = true;  ///< the main camera, its follower and the scenery
    bool audio = true;
    bool pools = true;
    bool menus = true;   ///< the menu screen and the settings drawer; they need the camera
    bool hud = true;
    bool player = true;
    bool fade = true;    ///< false: a broken scene without the fade's state root (tests)
};

/// What the command line asks of the game's content.
struct LaunchOptions {
    int startLevel = 0;  ///< 1..32: go straight into that level instead of staying on the menu
    bool mute = false;   ///< start with the drawer's sound switch off
    GameSceneOptions scene;  ///< the pieces of the game scene (tests leave some out)
};

/// The drawer's first option, the sound switch.
inline constexpr const char* DRAWER_SOUND_OPTION = "Mute";
void SetLaunchOptions(const LaunchOptions& options);
const LaunchOptions& launchOptions();

/// Registers scene 0 (start-up), scene 1 (game) and the level scenes "TileMap_N".
void RegisterScenes();

/// The scenery's atlas in each stage.
inline constexpr const char* MEADOW_ATLAS = "backgrounds";
inline constexpr const char* CASTLE_ATLAS = "castle";

/// What the first frames draw (the menu, and the scenery of the level the game starts in):
/// decoded while the renderer starts.
struct ArtNames {
    std::vector<std::string> atlases;
    std::vector<std::string> fonts;
};
ArtNames FirstFrameArt(int startLevel);

/// Every sound clip the game scene loads, as paths in the assets folder: the device can read them
/// while the window starts.
std::vector<std::string> SoundFiles();

/// Builds the game scene (scene 1).
void BuildGameScene(Scene& scene);

/// Which pieces of the game scene are built; the game builds them all. The frame (the managers,
/// the UI input, the state roots with the level error line, and the fade) is always there. A test
/// leaves out the pieces that would act on their own around the one it looks at.
/// Builds the game scene with the pieces `options` asks for and returns its shared objects (those
/// of a piece left out stay null). With every piece it is BuildGameScene.
GameSceneRefs BuildGameSceneWith(Scene& scene, const GameSceneOptions& options);

// Pieces of the game scene, each in its own file.
void BuildCamera(Scene& scene, GameSceneRefs& refs);  ///< CameraContent.cpp
void BuildAudio(Scene& scene, GameSceneRefs& refs);   ///< AudioContent.cpp
void BuildMenus(Scene& scene, GameSceneRefs& refs);   ///< MenuContent.cpp
void BuildHud(Scene& scene, GameSceneRefs& refs);     ///< HudContent.cpp
void BuildPlayer(Scene& scene, GameSceneRefs& refs);  ///< PlayerContent.cpp
void BuildPools(Scene& scene, GameSceneRefs& refs);   ///< PoolContent.cpp

/// Builds the level scene of a .tmx file: a root named after the scene with the tile map and its
/// LevelData. Returns false (with one error line) when the file cannot be loaded.
bool BuildLevelScene(Scene& scene, const std::string& sceneName, const std::string& tmxPath);

}  // namespace tw::content
