/*
 * Loads a Tiled map and gathers its faults as messages, so one run can show several. CheckLevelMap
 * owns the report and hands its fault list down: ParseDuration vets the time limit, CellOf turns
 * point objects into cells, CheckSpawn looks at the ground around the spawn, and CheckClasses
 * walks the tiles. Only a failed load ends the check early.
 */
#include "content/LevelCheck.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

#include "gameplay/GameDataManager.h"
#include "engine/api/TileMap.h"

namespace tw::content {

namespace {

constexpr const char* DURATION_PROPERTY = "durationInSeconds";
constexpr int MAX_DURATION_SECONDS = 24 * 3600;
constexpr int LEVEL_LAYERS = 3;  // ground, items (what the character meets), tube courses
constexpr int GROUND_LAYER = 0;
constexpr int ITEMS_LAYER = 1;

using G = GameDataManager;
// Built on the first call and kept. The match is exact, so a new tile class has to be added here
// or its tiles are reported as unknown.
const std::set<std::string>& KnownClasses() {
    static const std::set<std::string> known = {
        G::COIN_NORMAL, G::COIN_TUBE, G::COIN_EXTRA, G::ITEM_DEAD_00, G::ITEM_DEAD_01, G::ITEM_DEAD_02,
        G::ITEM_DEAD_BY_TIMEOVER, G::TUBE_IN_OUT, G::TUBE_EXIT, G::TUBE_CHANGE_DIRECTION,
        G::PASS_THROUGH_PLATFORM, G::ITEM_STAR, G::ITEM_X2, G::ITEM_MAGNET, G::GOAL, G::WAVE, G::LAVA};
    return known;
}

std::string Cell(const TileMap& map, int x, int y) {
    // Tiled counts rows from the top; the map's row 0 is the bottom one.
    return "cell (" + std::to_string(x) + ", " + std::to_string(map.Height() - 1 - y) + ")";
}

/// The cell of a point object's position (the map's cell (0, 0) centred at the origin).
void CellOf(const TileMap& map, Vec2 world, int& x, int& y) {
    const Vec2 tile = map.TileSize();
    // Half a tile is added because cells are centred on multiples of the tile size: at 24 units, x
    // = 30 gives 1.75, so column 1. floor keeps x = -13 at column -1, where a bare cast would give
    // 0 and pass as inside.
    x = static_cast<int>(std::floor(world.x / tile.x + 0.5f));
    y = static_cast<int>(std::floor(world.y / tile.y + 0.5f));
}

bool Inside(const TileMap& map, int x, int y) { return x >= 0 && y >= 0 && x < map.Width() && y < map.Height(); }

void CheckSpawn(const TileMap& map, Vec2 spawn, std::vector<std::string>& faults) {
    int x = 0;
    int y = 0;
    CellOf(map, spawn, x, y);
    if (!Inside(map, x, y)) {
        faults.push_back("the Spawn point lies outside the map; move it onto a cell of the map");
        return;
    }
    if (map.GetTile(x, y, GROUND_LAYER) >= 0) {
        faults.push_back("the Spawn point is inside ground at " + Cell(map, x, y) +
                         "; the runner starts in an empty cell above ground");
        return;
    }
    // Ground at any depth below will do. A spawn in row 0 has nothing to scan and is reported.
    for (int below = y - 1; below >= 0; --below)
        if (map.GetTile(x, below, GROUND_LAYER) >= 0) return;
    faults.push_back("the Spawn point at " + Cell(map, x, y) +
                     " is not above ground: nothing in the Ground layer below it, so the runner "
                     "falls out of the level at once");
}

void CheckClasses(const TileMap& map, std::vector<std::string>& faults, bool& hasGoal) {
    // Holds tile ids, not class names: a tile used many times is reported once, but two tiles
    // sharing an unknown class get a line each.
    std::set<int> reported;
    for (int layer = 0; layer < map.LayerCount(); ++layer) {
        for (int y = map.Height() - 1; y >= 0; --y) {
            for (int x = 0; x < map.Width(); ++x) {
                const int id = map.GetTile(x, y, layer);
                if (id < 0) continue;
                const std::string& type = map.GetTileInfoString(id);
                // A Goal tile in another layer is a known class, yet does not count as the level's
                // goal.
                if (layer == ITEMS_LAYER && type == G::GOAL) hasGoal = true;
                if (type.empty() || KnownClasses().count(type) || reported.count(id)) continue;
                reported.insert(id);
                faults.push_back("tile " + std::to_string(id) + " has the class '" + type +
                                 "', which the game does not know (first at " + Cell(map, x, y) + " of layer '" +
                                 map.layer(layer).name + "'); use one of the tile set's classes");
            }
        }
    }
}

}  // namespace

// Writes seconds only on success and fault only on failure, so a rejected text leaves the report's
// time limit at 0.
bool ParseDuration(const std::string& text, int& seconds, std::string& fault) {
    if (text.empty()) {
        fault = std::string("the map property '") + DURATION_PROPERTY +
                "' is missing; add it (int) with the level's time limit in seconds";
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // "90s" stops at the 's', an overflowing number sets errno, and 0 or 86401 is out of range.
    // The upper limit also makes the cast to int below lossless.
    if (*end != '\0' || errno != 0 || value <= 0 || value > MAX_DURATION_SECONDS) {
        fault = std::string("the map property '") + DURATION_PROPERTY + "' is '" + text +
                "'; it must be a whole number of seconds from 1 to " + std::to_string(MAX_DURATION_SECONDS);
        return false;
    }
    seconds = static_cast<int>(value);
    return true;
}

LevelReport CheckLevelMap(const std::string& tmxPath) {
    LevelReport report;
    std::vector<std::string>& faults = report.faults;
    TileMap map;
    std::string fault;
    if (!map.Load(tmxPath, &fault)) {
        faults.push_back(fault);
        return report;
    }
    // Too few layers does not stop the check; the remaining faults are still collected.
    if (map.LayerCount() < LEVEL_LAYERS)
        faults.push_back("the map has " + std::to_string(map.LayerCount()) +
                         " tile layer(s); a level needs the layers Ground, Items and Tubes, in that order");
    if (!ParseDuration(map.GetProperty(DURATION_PROPERTY), report.durationInSeconds, fault)) faults.push_back(fault);

    Vec2 spawn;
    Vec2 goal;
    if (!map.GetPointObject("Spawn", spawn))
        faults.push_back("no object named 'Spawn'; add a point object 'Spawn' in an object layer");
    else
        CheckSpawn(map, spawn, faults);
    if (!map.GetPointObject("Goal", goal)) {
        faults.push_back("no object named 'Goal'; add a point object 'Goal' in an object layer");
    } else {
        int x = 0;
        int y = 0;
        CellOf(map, goal, x, y);
        if (!Inside(map, x, y)) faults.push_back("the Goal point lies outside the map; put it on the goal flag");
    }
    bool hasGoal = false;
    CheckClasses(map, faults, hasGoal);
    // Skipped when there is no Items layer, since the layer count fault already covers that.
    if (map.LayerCount() > ITEMS_LAYER && !hasGoal)
        faults.push_back("no tile of class 'Goal' in the Items layer: the level cannot be finished");
    return report;
}

}  // namespace tw::content
