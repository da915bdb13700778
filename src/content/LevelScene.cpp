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
// How far off the map's edges the goal may sit, in tiles. The spawn point must be on the map.
constexpr float GOAL_MARGIN_TILES = 2.0f;
constexpr int GROUND_LAYER = 0;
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

/// A point object must be where the physics world can put a body: on the map (the goal within a
/// margin of it), and the spawn point in a cell free of ground. `world` is as read from `map`
/// while it sits at the origin.
bool CheckPlace(const TileMap& map, const std::string& path, const char* name, Vec2 world, bool spawn) {
    const Vec2 tile = map.TileSize();
    const Vec3 corner = map.TileOrigin();
    const float margin = spawn ? 0.0f : GOAL_MARGIN_TILES;
    const float mapWidth = static_cast<float>(map.Width()) * tile.x;
    const float mapHeight = static_cast<float>(map.Height()) * tile.y;
    const float x = world.x - corner.x;  // from the map's lower-left corner
    const float y = world.y - corner.y;
    const bool inside = x >= -margin * tile.x && x < mapWidth + margin * tile.x && y >= -margin * tile.y &&
                        y < mapHeight + margin * tile.y;
    if (!inside) {
        LogError("Level %s: the point object '%s' is at Tiled (%g, %g), outside the map of %gx%g pixels%s; "
                 "move it onto the map", path.c_str(), name, static_cast<double>(x),
                 static_cast<double>(mapHeight - y), static_cast<double>(mapWidth), static_cast<double>(mapHeight),
                 spawn ? "" : " and its margin");
        return false;
    }
    int column = 0;
    int row = 0;
    if (spawn && map.GetTileAtPosition({world.x, world.y, 0.0f}, column, row) &&
        map.GetTile(column, row, GROUND_LAYER) >= 0) {
        LogError("Level %s: the point object '%s' is inside ground (Tiled cell %d, %d); move it to an empty cell",
                 path.c_str(), name, column, map.Height() - 1 - row);
        return false;
    }
    return true;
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
    Vec2 spawn;
    Vec2 goal;
    if (!ReadDuration(probe, tmxPath, duration) || !ReadPoint(probe, tmxPath, SPAWN_OBJECT, spawn) ||
        !ReadPoint(probe, tmxPath, GOAL_OBJECT, goal) || !CheckPlace(probe, tmxPath, SPAWN_OBJECT, spawn, true) ||
        !CheckPlace(probe, tmxPath, GOAL_OBJECT, goal, false))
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
