#include "gameplay/LoadLevelManager.h"

#include "gameplay/GameDataManager.h"
#include "platform/Log.h"
#include "platform/TileMap.h"

namespace tw {

namespace {
int ScenesNamed(const std::string& name) {
    int count = 0;
    for (const Scene* scene : SceneManager::LoadedScenes())
        if (scene->name() == name) ++count;
    return count;
}
}  // namespace

void LoadLevelManager::LoadMap() {
    _newLevel = LEVEL_SCENE_PREFIX + std::to_string(GameDataManager::Instance()->CurrentLevel());
    StartCoroutine(LoadTileMap());
}

// A level scene is added at the end of the frame that asks for it. When it arrives without its
// root (the level file could not be built), or never arrives, the level counts as missing.
Routine LoadLevelManager::LoadTileMap() {
    while (_oldLevel) co_await NextFrame();
    const std::string levelName = _newLevel;
    const int scenesBefore = ScenesNamed(levelName);
    SceneManager::LoadSceneAdditive(levelName);
    GameObject* root = GameObject::Find(levelName);
    for (int steps = 0; !root; ++steps) {
        if (steps >= LEVEL_LOOKUP_STEPS || ScenesNamed(levelName) > scenesBefore) {
            LogError("Level \"%s\" could not be loaded (see the line above); back to the menu, "
                     "saved progress is unchanged", levelName.c_str());
            OnLoadFailed.Invoke(levelName);
            co_return;
        }
        co_await NextFixedStep();
        root = GameObject::Find(levelName);
    }
    _currentLevel = root;
    _tileMap = root->GetComponent<TileMap>();
    const Vector3 position = root->transform().position();
    root->transform().SetPosition({position.x, position.y, LEVEL_DEPTH});
    if (OnLoadTileMap.HasListeners()) OnLoadTileMap.Invoke(_tileMap.get());
}

void LoadLevelManager::DestroyMap() {
    _oldLevel = _currentLevel;
    if (_currentLevel) Destroy(_currentLevel.get());
    SceneManager::UnloadUnusedAssets();
    _currentLevel = nullptr;
    _tileMap = nullptr;
    if (OnLoadTileMap.HasListeners()) OnLoadTileMap.Invoke(nullptr);
}

void LoadLevelManager::ResetMap() {
    DestroyMap();
    LoadMap();
}

}  // namespace tw
