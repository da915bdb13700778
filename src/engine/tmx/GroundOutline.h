#pragma once
// Outlines of the solid regions of a grid, for static chain shapes.
//
// Each region of edge-connected solid cells gives one closed loop around it, and each hole in a
// region one more. Loops run with the solid side on their left (counter-clockwise around a
// region with y up), which puts Box2D's one-sided chain normals outside the solid. Only corners
// are kept: a flat floor of any length is a rectangle of four points, with no seams between tiles
// for a sliding box to catch on. Cells touching only at a corner belong to separate loops.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/api/Math.h"

namespace tw {

class GroundOutline {
public:
    using Loop = std::vector<Vec2>;
    /// Traces the loops of the cells for which `solid(column, row)` holds, in lattice units
    /// (vertex (c, r) is the lower-left corner of cell (c, r)).
    static std::vector<Loop> Trace(int width, int height, const std::function<bool(int, int)>& solid);
    /// The same, stopping as soon as the loops hold more than `maxCorners` points: false with
    /// `loops` empty. Time and memory are linear in the number of cells.
    static bool TraceWithin(int width, int height, const std::function<bool(int, int)>& solid,
                            std::size_t maxCorners, std::vector<Loop>& loops);
};

}  // namespace tw
