/*
 * Finds the outlines of solid cells in two passes. BuildEdges puts a directed unit edge on each
 * cell side that faces an empty cell or the grid's border. TraceWithin then scans the vertices and
 * has Follow walk from each edge not yet used until it is back at its start. The used bits in the
 * shared EdgeGrid keep an edge from being walked again as part of a second loop.
 */
#include "engine/tmx/GroundOutline.h"

#include <cstdint>

namespace tw {

namespace {

// Directions of boundary edges, counter-clockwise so that (d + 1) % 4 is a left turn.
enum Direction : int { RIGHT = 0, UP = 1, LEFT = 2, DOWN = 3 };
constexpr int DX[4] = {1, 0, -1, 0};
constexpr int DY[4] = {0, 1, 0, -1};
constexpr int DIRECTIONS = 4;

struct EdgeGrid {
    int stride = 0;                   // vertices per row: width + 1
    std::vector<std::uint8_t> out;    // bit d: an edge leaves the vertex in direction d
    std::vector<std::uint8_t> used;

    int Index(int x, int y) const { return y * stride + x; }
    void Add(int x, int y, int d) { out[static_cast<std::size_t>(Index(x, y))] |= static_cast<std::uint8_t>(1 << d); }
    bool Has(int v, int d) const { return (out[static_cast<std::size_t>(v)] >> d & 1) != 0; }
    bool Used(int v, int d) const { return (used[static_cast<std::size_t>(v)] >> d & 1) != 0; }
    void Use(int v, int d) { used[static_cast<std::size_t>(v)] |= static_cast<std::uint8_t>(1 << d); }
    int Next(int v, int d) const { return v + DX[d] + DY[d] * stride; }

    /// The edge that follows one arriving at `v` in direction `d`: the leftmost turn keeps
    /// corner-touching cells apart.
    int Turn(int v, int d) const {
        // Left, straight, then right, as 3 is -1 modulo 4. With only cells (0,0) and (1,1) solid,
        // two edges leave vertex (1,1); arriving there upwards, the walk takes LEFT and stays on
        // cell (0,0).
        for (int turn : {1, 0, 3}) {
            const int nd = (d + turn) % DIRECTIONS;
            if (Has(v, nd)) return nd;
        }
        return -1;  // cannot happen on a closed boundary
    }
};

EdgeGrid BuildEdges(int width, int height, const std::function<bool(int, int)>& solid) {
    EdgeGrid g;
    g.stride = width + 1;
    g.out.assign(static_cast<std::size_t>((width + 1) * (height + 1)), 0);
    g.used = g.out;
    // Cells outside the grid count as empty, so solid cells on the border still get a closed
    // outline.
    auto isSolid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && solid(x, y);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!solid(x, y)) continue;
            if (!isSolid(x, y - 1)) g.Add(x, y, RIGHT);
            if (!isSolid(x + 1, y)) g.Add(x + 1, y, UP);
            if (!isSolid(x, y + 1)) g.Add(x + 1, y + 1, LEFT);
            if (!isSolid(x - 1, y)) g.Add(x, y + 1, DOWN);
        }
    }
    return g;
}

GroundOutline::Loop Follow(EdgeGrid& g, int startVertex, int startDir) {
    GroundOutline::Loop loop;
    int v = startVertex;
    int d = startDir;
    do {
        g.Use(v, d);
        const int end = g.Next(v, d);
        const int nd = g.Turn(end, d);
        // A vertex is kept only where the direction changes. A single cell at (0,0) gives (1,0),
        // (1,1), (0,1), (0,0): the start vertex comes last.
        if (nd != d)
            loop.push_back({static_cast<float>(end % g.stride), static_cast<float>(end / g.stride)});
        v = end;
        // The vertex alone does not end the walk, since a loop can pass twice through a vertex
        // where two cells touch at a corner.
        d = nd;
    } while (d >= 0 && !(v == startVertex && d == startDir));
    return loop;
}

}  // namespace

std::vector<GroundOutline::Loop> GroundOutline::Trace(int width, int height,
                                                      const std::function<bool(int, int)>& solid) {
    std::vector<Loop> loops;
    TraceWithin(width, height, solid, SIZE_MAX, loops);
    return loops;
}

bool GroundOutline::TraceWithin(int width, int height, const std::function<bool(int, int)>& solid,
                                std::size_t maxCorners, std::vector<Loop>& loops) {
    loops.clear();
    if (width <= 0 || height <= 0) return true;
    EdgeGrid g = BuildEdges(width, height, solid);
    const int vertices = static_cast<int>(g.out.size());
    std::size_t corners = 0;
    for (int v = 0; v < vertices; ++v) {
        for (int d = 0; d < DIRECTIONS; ++d) {
            if (!g.Has(v, d) || g.Used(v, d)) continue;
            loops.push_back(Follow(g, v, d));
            corners += loops.back().size();
            // Exactly maxCorners points still pass. The test comes after a whole loop, so the loop
            // that crosses the limit is traced to its end first.
            if (corners > maxCorners) {
                loops.clear();
                return false;
            }
        }
    }
    return true;
}

}  // namespace tw
