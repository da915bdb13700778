#include "content/LevelScene.h"

#include <cstdlib>
#include <string>

#include "content/Content.h"
#include "content/LevelCheck.h"
#include "gameplay/LevelData.h"
#include "engine/api/App.h"
#include "engine/api/Log.h"
#include "engine/api/TileMap.h"

namespace tw::content {

namespace {

constexpr const char* LEVEL_SCENE_PREFIX = "TileMap_";
constexpr const char* DURATION_PROPERTY = "durationInSeconds";
constexpr const char* SPAWN_OBJECT = "Spawn";
constexpr const char* GOAL_OBJECT = "Goal";
// Half a tile: the root sits where cell (0, 0)'s centre must be for cell (c, r) to span
// [24c, 24c + 24) x [24r, 24r + 24), so Tiled's pixel coordinates read directly as world units.
constexpr Vec3 LEVEL_ROOT_POSITION{12.0f, 12.0f, 0.0f};

/// The level number of a scene name, or 0 when the name is not a level scene.
int LevelNumberOf(const std::string& name) {
    const std::string prefix = LEVEL_SCENE_PREFIX;
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 4 || digits[0] == '0') return 0;
    for (char c : digits)
        if (c < '0' || c > '9') return 0;
    return std::atoi(digits.c_str());
}

bool ReadDuration(const TileMap& map, const std::string& path, int& seconds) {
    std::string fault;
    if (ParseDuration(map.GetProperty(DURATION_PROPERTY), seconds, fault)) return true;
    LogError("Level %s: %s", path.c_str(), fault.c_str());
    return false;
}

bool ReadPoint(const TileMap& map, const std::string& path, const char* name, Vec2& world) {
    if (map.GetPointObject(name, world)) return true;
    LogError("Level %s: no object named '%s'; add a point object '%s' in an object layer",
             path.c_str(), name, name);
    return false;
}

}  // namespace

bool BuildLevelScene(Scene& scene, const std::string& sceneName, const std::string& tmxPath) {
    TileMap probe;
    if (!probe.Load(tmxPath)) return false;
    constexpr int LEVEL_LAYERS = 3;  // ground, items (the probe layer), tube courses
    if (probe.LayerCount() < LEVEL_LAYERS) {
        LogError("Level %s: the map has %d tile layer(s); a level needs the layers ground, items "
                 "and tube courses, in that order", tmxPath.c_str(), probe.LayerCount());
        return false;
    }
    int duration = 0;
    Vec2 unused;
    if (!ReadDuration(probe, tmxPath, duration) || !ReadPoint(probe, tmxPath, SPAWN_OBJECT, unused) ||
        !ReadPoint(probe, tmxPath, GOAL_OBJECT, unused))
        return false;

    SceneObject* root = scene.CreateObject(sceneName);
    root->Place().SetPosition(LEVEL_ROOT_POSITION);
    const TileMap* map = root->Add<TileMap>(probe);
    auto* data = root->Add<LevelData>();
    data->durationInSeconds = duration;
    map->GetPointObject(SPAWN_OBJECT, data->defaultSpawn);
    map->GetPointObject(GOAL_OBJECT, data->goalPosition);
    return true;
}

void RegisterLevelScenes() {
    RegisterSceneResolver([](const std::string& name) -> SceneBuilder {
        const int level = LevelNumberOf(name);
        if (level <= 0) return {};
        const std::string path = App::AssetFolder() + "/levels/" + name + ".tmx";
        return [name, path](Scene& scene) { BuildLevelScene(scene, name, path); };
    });
}

}  // namespace tw::content
