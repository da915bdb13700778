#pragma once
// How far the character is from the goal, for the search to rank its tries by.
//
// The map becomes a graph of the cells the character can stand in (free, ground below, no
// hazard): walks to the next cell, falls off edges, jumps (up to 4 rows up and 12 columns across,
// more across when going down, along an up-across-down path free of ground and hazards), passes
// through pass-through platforms and rides through tubes (traced by the game's own rules: right and up win at mouths and bends). The
// distance of a cell is its cost to the goal in that graph. Maps the graph cannot cross fall back
// to a plain flood over free cells and tube courses.
#include <string>
#include <vector>

#include "engine/api/Math.h"

namespace tw {
class TileMap;
}

namespace tw::solver {

class GoalDistance {
public:
    static constexpr int UNREACHABLE = 1 << 20;

    /// The game's map of a level: <assets>/levels/TileMap_<level>.tmx.
    static std::string LevelPath(int level);
    /// Reads a level's map; false if it or its goal is missing.
    bool Load(const std::string& tmxPath);
    /// The cost to the goal from a world position; `inTube` while the character rides a tube.
    int At(Vec2 world, bool inTube) const;
    /// The ground the character stands on at a world position: one id per row-run of standing
    /// cells (its leftmost cell), or -1 when that cell is no place to stand.
    int Surface(Vec2 world) const;
    /// True when the graph could not link the spawn to the goal and the flood is used instead.
    bool usesFlood() const { return flood_; }

private:
    struct Cell {
        int x = 0;
        int y = 0;
    };
    struct Tube {
        std::vector<Cell> cells;  ///< from the mouth to the exit tile
        int landing = -1;         ///< the node the ride ends on
    };

    void Classify(const TileMap& map);
    void TraceTubes(const TileMap& map);
    void BuildEdges();
    void Solve(int goalNode);
    void Flood(const TileMap& map, Cell goal);
    int NodeBelow(int x, int y) const;
    bool PathClear(int x0, int y0, int x1, int y1, int top) const;
    Vec2 TubeDirection(const TileMap& map, int x, int y) const;

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    int Index(int x, int y) const { return y * width_ + x; }
    bool Blocked(int x, int y) const { return !Inside(x, y) || solid_[Index(x, y)] || hazard_[Index(x, y)]; }

    int width_ = 0;
    int height_ = 0;
    bool flood_ = false;
    std::vector<char> solid_;
    std::vector<char> hazard_;
    std::vector<char> plank_;
    std::vector<char> node_;
    std::vector<int> mouthTube_;       ///< per cell: the tube whose mouth it is, or -1
    std::vector<int> tubeOf_;          ///< per cell: a tube running through it, or -1
    std::vector<int> tubeStep_;        ///< per cell: its step along that tube
    std::vector<Tube> tubes_;
    std::vector<std::vector<std::pair<int, int>>> into_;  ///< per cell: (from cell, cost) edges into it
    std::vector<int> dist_;
};

}  // namespace tw::solver
