#pragma once
// Whether a Tiled map can be played as a level, every fault at once, for level makers
// (tapway --check-map, and --map before it plays one).
#include <string>
#include <vector>

namespace tw::content {

struct LevelReport {
    /// One line each, without the map's path: "no object named 'Goal'; add a point object ...".
    std::vector<std::string> faults;
    int durationInSeconds = 0;  ///< the time limit, when it is valid
};

/// Loads the map and checks the layers, the time limit, the Spawn and Goal points (the spawn
/// above ground, not in it), that a Goal tile exists and that every tile class used is one the
/// game knows. Cells are named as Tiled shows them: column and row from the top left.
LevelReport CheckLevelMap(const std::string& tmxPath);

/// The time limit from the map property's text; false with the fault when it is no whole number
/// of seconds from 1 to a day.
bool ParseDuration(const std::string& text, int& seconds, std::string& fault);

}  // namespace tw::content
