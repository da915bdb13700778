// Scene 0 picks the art set and hands over to scene 1, the game; level scenes are resolved by name.
#include "app/ResolutionManager.h"
#include "content/Content.h"
#include "content/LaunchDirector.h"
#include "content/LevelScene.h"
#include "content/UiBuilder.h"
#include "gameplay/GameDataManager.h"

namespace tw::content {

void RegisterScenes() {
    RegisterScene(0, "Startup",
                           [](Scene& s) { s.CreateObject("Startup")->Add<ResolutionManager>(); });
    RegisterScene(ResolutionManager::GAME_SCENE, "Game", [](Scene& s) {
        BuildGameScene(s);
        auto* director = s.CreateObject("LaunchDirector")->Add<LaunchDirector>();
        director->startLevel = launchOptions().startLevel;
        director->mute = launchOptions().mute;
    });
    RegisterLevelScenes();
}

// The menu over the scenery: sky, hills and clouds, the logo and buttons, their text. A castle level
// given on the command line swaps the scenery in the second frame, before any fade could decode it.
ArtNames FirstFrameArt(int startLevel) {
    ArtNames art{{MEADOW_ATLAS, UiBuilder::UI_ATLAS}, {"font"}};
    if (startLevel > GameDataManager::LEVELS_PER_STAGE) art.atlases.emplace_back(CASTLE_ATLAS);
    return art;
}

}  // namespace tw::content
