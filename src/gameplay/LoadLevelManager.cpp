#include "gameplay/LoadLevelManager.h"

#include "gameplay/GameDataManager.h"
#include "engine/api/Log.h"
#include "engine/api/TileMap.h"

namespace tw {

namespace {
int ScenesNamed(const std::string& name) {
    int count = 0;
    for (const Scene* scene : OpenScenes())
        if (scene->Name() == name) ++count;
    return count;
}
}  // namespace

void LoadLevelManager::LoadMap() {
    if (_currentLevel) DestroyMap();
    StopRoutines(LOAD_ROUTINE);
    _newLevel = LEVEL_SCENE_PREFIX + std::to_string(GameDataManager::Instance()->CurrentLevel());
    StartRoutine(LOAD_ROUTINE, LoadTileMap());
}

// A level scene is added at the end of the frame that asks for it. When it arrives without its
// root (the level file could not be built), or never arrives, the level counts as missing.
Routine LoadLevelManager::LoadTileMap() {
    while (_oldLevel) co_await NextFrame();
    const std::string levelName = _newLevel;
    const int scenesBefore = ScenesNamed(levelName);
    AddScene(levelName);
    SceneObject* root = FindObject(levelName);
    for (int steps = 0; !root; ++steps) {
        if (steps >= LEVEL_LOOKUP_STEPS || ScenesNamed(levelName) > scenesBefore) {
            LogError("Level \"%s\" could not be loaded (see the line above); back to the menu, "
                     "saved progress is unchanged", levelName.c_str());
            OnLoadFailed.Publish(levelName);
            co_return;
        }
        co_await NextPhysicsStep();
        root = FindObject(levelName);
    }
    _currentLevel = root;
    _tileMap = root->Get<TileMap>();
    const Vec3 position = root->Place().Position();
    root->Place().SetPosition({position.x, position.y, LEVEL_DEPTH});
    OnLoadTileMap.Publish(_tileMap.get());
}

void LoadLevelManager::DestroyMap() {
    StopRoutines(LOAD_ROUTINE);
    // A root removed earlier in this frame is still there until its end: the next load waits for it.
    if (_currentLevel) {
        _oldLevel = _currentLevel;
        Remove(_currentLevel.get());
    }
    _currentLevel = nullptr;
    _tileMap = nullptr;
    OnLoadTileMap.Publish(nullptr);
}

void LoadLevelManager::ResetMap() {
    DestroyMap();
    LoadMap();
}

}  // namespace tw
