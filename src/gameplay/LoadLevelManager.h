#pragma once
// Loads the level scene "TileMap_<n>" of the current level, finds its root by name, pushes it to
// depth 1 and announces its tile map through OnLoadTileMap; removes it on request and announces
// that with no tile map.
//
// Timing: DestroyMap publishes inside the call. LoadMap only starts loading: the event with the
// new map follows some frames later, after the old root is really gone (end of its frame) and the
// new scene has been added. A level file that cannot be built is reported once; the event then
// never comes, and OnLoadFailed tells the application flow to go back to the menu.
//
// At most one level root is ever in the scene: LoadMap first destroys a level that is still
// loaded, a newer LoadMap replaces a load still pending, and DestroyMap cancels one.
#include <string>

#include "engine/api/Core.h"
#include "engine/api/Event.h"

namespace tw {

class TileMap;

class LoadLevelManager : public Component {
public:
    static constexpr const char* LEVEL_SCENE_PREFIX = "TileMap_";
    /// Physics steps to look for the new root before the level counts as missing.
    static constexpr int LEVEL_LOOKUP_STEPS = 50;
    /// Depth of the loaded level's root.
    static constexpr float LEVEL_DEPTH = 1.0f;

    static LoadLevelManager* Instance() { return SingletonInstance<LoadLevelManager>(); }

    /// Level loaded (its tile map) or removed (nullptr). Listeners run in subscription order.
    Event<LoadLevelManager, TileMap*> OnLoadTileMap;
    /// Raised once when a requested level scene did not appear: its name.
    Event<LoadLevelManager, std::string> OnLoadFailed;

    static constexpr const char* LOAD_ROUTINE = "LoadTileMap";

    /// Starts loading the level GameDataManager::CurrentLevel(); returns at once. A level still
    /// loaded is destroyed first (its event, with no map, comes inside this call).
    void LoadMap();
    /// Destroys the loaded level (if any) and publishes OnLoadTileMap(nullptr) before returning.
    void DestroyMap();
    void ResetMap();

    SceneObject* currentLevel() const { return _currentLevel.get(); }
    TileMap* tileMap() const { return _tileMap.get(); }
    const std::string& newLevel() const { return _newLevel; }

private:
    Routine LoadTileMap();

    std::string _newLevel;
    Ref<SceneObject> _oldLevel;
    Ref<SceneObject> _currentLevel;
    Ref<TileMap> _tileMap;
};

}  // namespace tw
