/*
 * Turns a tile map into a table holding one cost to the goal per cell, then answers position
 * queries from that table. Load runs its stages in a fixed order: Classify marks the standing
 * cells, TraceTubes needs those marks to find where rides land, BuildEdges links the resulting
 * nodes, and Solve spreads costs outward from the goal. If the spawn stays unreached, Flood
 * overwrites the table with a simpler measure. At and Surface only read what Load left behind, so
 * they need a successful Load first. Rows count upward, so y - 1 is the cell below.
 */
#include "solver/GoalDistance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <queue>

#include "engine/api/TileMap.h"
#include "engine/core/AssetFolder.h"

namespace tw::solver {

namespace {
constexpr float TILE = 24.0f;
constexpr int GROUND_LAYER = 0;
constexpr int ITEM_LAYER = 1;
constexpr int TUBE_LAYER = 2;
constexpr int EMPTY = -1;

// The character's reach, from its measured jumps: a double jump rises a little over 4 rows and
// carries about 13 columns.
constexpr int JUMP_UP_ROWS = 4;
constexpr int JUMP_ACROSS = 12;
// Costs: a column walked, a row fallen, the extra of a jump, a cell ridden in a tube (fast).
constexpr int WALK_COST = 2;
constexpr int FALL_COST = 1;
constexpr int JUMP_COST = 3;
constexpr int TUBE_COST = 1;
// Ends a trace that circles through bends without meeting an end tile; such a tube is then
// dropped.
constexpr int MAX_TUBE_STEPS = 4096;
/// Columns to either side within which a ledge at the character's height counts as reached.
constexpr int LEDGE_REACH = 3;

// A cell without a tile yields an empty name, which matches none of the tile classes tested here.
std::string ClassAt(const TileMap& map, int x, int y, int layer) {
    const int id = map.GetTile(x, y, layer);
    return id == EMPTY ? std::string() : map.GetTileInfoString(id);
}
}  // namespace

std::string GoalDistance::LevelPath(int level) {
    return FindAssetFolder() + "/levels/TileMap_" + std::to_string(level) + ".tmx";
}

bool GoalDistance::Load(const std::string& path) {
    TileMap map;
    if (!map.Load(path)) return false;
    width_ = map.Width();
    height_ = map.Height();
    Vec2 goal;
    Vec2 spawn;
    if (!map.GetPointObject("Goal", goal) || !map.GetPointObject("Spawn", spawn)) return false;
    // A map without a scene object puts cell (0, 0)'s centre at the origin.
    const Cell g{static_cast<int>(std::floor(goal.x / TILE + 0.5f)), static_cast<int>(std::floor(goal.y / TILE + 0.5f))};
    // Adding a half before the floor picks the nearest cell centre: spawn.x = 35 gives column 1,
    // 36 gives column 2.
    const Cell s{static_cast<int>(std::floor(spawn.x / TILE + 0.5f)), static_cast<int>(std::floor(spawn.y / TILE + 0.5f))};
    // Index does no range check, so cells off the map must be turned away before they are used as
    // subscripts.
    if (!Inside(g.x, g.y) || !Inside(s.x, s.y)) return false;
    Classify(map);
    TraceTubes(map);
    BuildEdges();
    Solve(Index(g.x, g.y));
    // Edges join nodes only. A goal or spawn cell that is not a node therefore leaves the spawn
    // unreached, unless both are the same cell, and the flood takes over.
    if (dist_[Index(s.x, s.y)] >= UNREACHABLE) {
        std::fprintf(stderr, "%s: the jump graph does not reach the goal; ranking by a flood instead\n", path.c_str());
        Flood(map, g);
    }
    return true;
}

void GoalDistance::Classify(const TileMap& map) {
    const auto n = static_cast<std::size_t>(width_ * height_);
    solid_.assign(n, 0);
    hazard_.assign(n, 0);
    plank_.assign(n, 0);
    node_.assign(n, 0);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            solid_[Index(x, y)] = map.GetTile(x, y, GROUND_LAYER) != EMPTY;
            const std::string name = ClassAt(map, x, y, ITEM_LAYER);
            // A prefix test: any class name beginning with this text counts as a hazard.
            hazard_[Index(x, y)] = name.rfind("ItemDead_0", 0) == 0;
            plank_[Index(x, y)] = name == "PassThroughPlatform";
        }
    // Starts at row 1 because row 0 has no row beneath it to serve as ground.
    for (int y = 1; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            node_[Index(x, y)] = !solid_[Index(x, y)] && !hazard_[Index(x, y)] && solid_[Index(x, y - 1)];
}

// Judges each axis on its own, so the result can be diagonal. TraceTubes rejects a diagonal at a
// mouth and keeps just one axis of it at a bend.
Vec2 GoalDistance::TubeDirection(const TileMap& map, int x, int y) const {
    auto course = [&](int cx, int cy) { return Inside(cx, cy) && map.GetTile(cx, cy, TUBE_LAYER) != EMPTY; };
    const float dx = course(x + 1, y) ? 1.0f : (course(x - 1, y) ? -1.0f : 0.0f);
    const float dy = course(x, y + 1) ? 1.0f : (course(x, y - 1) ? -1.0f : 0.0f);
    return {dx, dy};
}

void GoalDistance::TraceTubes(const TileMap& map) {
    const auto n = static_cast<std::size_t>(width_ * height_);
    mouthTube_.assign(n, -1);
    tubeOf_.assign(n, -1);
    tubeStep_.assign(n, 0);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (ClassAt(map, x, y, ITEM_LAYER) != "TubeInOut" || solid_[Index(x, y)]) continue;
            Vec2 d = TubeDirection(map, x, y);
            if ((d.x == 0.0f) == (d.y == 0.0f)) continue;  // no way on, or a diagonal
            Tube tube;
            Cell at{x, y};
            tube.cells.push_back(at);
            bool ended = false;
            for (int step = 0; step < MAX_TUBE_STEPS && !ended; ++step) {
                at = {at.x + static_cast<int>(d.x), at.y + static_cast<int>(d.y)};
                if (!Inside(at.x, at.y)) break;
                tube.cells.push_back(at);
                const std::string name = ClassAt(map, at.x, at.y, ITEM_LAYER);
                if (name == "TubeChangeDirection") {
                    const Vec2 next = TubeDirection(map, at.x, at.y);
                    // A bend must turn, so only the axis across the current travel is kept. Moving
                    // right into a bend with course to the left and above, next is (-1, 1) and d
                    // becomes (0, 1). With no course across the travel, d is zero and the trace
                    // stops unfinished.
                    d = d.x != 0.0f ? Vec2{0.0f, next.y} : Vec2{next.x, 0.0f};
                    if (d.x == 0.0f && d.y == 0.0f) break;
                } else if (name == "TubeInOut" || name == "TubeExit") {
                    ended = true;
                }
            }
            if (!ended) continue;
            // The ride leaves one cell past the end tile in the last direction of travel, and the
            // character falls from there. An exit with no node under it discards the tube.
            const Cell out{at.x + static_cast<int>(d.x), at.y + static_cast<int>(d.y)};
            tube.landing = NodeBelow(out.x, out.y);
            if (tube.landing < 0) continue;
            const int id = static_cast<int>(tubes_.size());
            mouthTube_[Index(x, y)] = id;
            for (std::size_t i = 0; i < tube.cells.size(); ++i) {
                const int c = Index(tube.cells[i].x, tube.cells[i].y);
                // Where traces overlap, the first tube found keeps the cell, so tubeOf_ and
                // tubeStep_ always describe the same tube.
                if (tubeOf_[c] < 0) {
                    tubeOf_[c] = id;
                    tubeStep_[c] = static_cast<int>(i);
                }
            }
            tubes_.push_back(std::move(tube));
            // A mouth becomes a node even without ground below it, so that walks, falls and jumps
            // can lead into it. Only tubes with a landing get this far.
            node_[Index(x, y)] = 1;
        }
}

// Scans straight down, starting with the given cell, and returns the first node. Ground or a
// hazard met first gives -1, as does a column off the map. A y above the map is lowered to the top
// row.
int GoalDistance::NodeBelow(int x, int y) const {
    if (x < 0 || x >= width_) return -1;
    for (int yy = std::min(y, height_ - 1); yy >= 0; --yy) {
        if (solid_[Index(x, yy)] || hazard_[Index(x, yy)]) return -1;
        if (node_[Index(x, yy)]) return Index(x, yy);
    }
    return -1;
}

// Checks the column up from the start, the row at top, then the column down to the target, end
// cells included. Expects top to be at least y0 and y1; a lower value would skip a column's check.
bool GoalDistance::PathClear(int x0, int y0, int x1, int y1, int top) const {
    for (int y = y0; y <= top; ++y)
        if (Blocked(x0, y)) return false;
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
        if (Blocked(x, top)) return false;
    for (int y = y1; y <= top; ++y)
        if (Blocked(x1, y)) return false;
    return true;
}

void GoalDistance::BuildEdges() {
    into_.assign(static_cast<std::size_t>(width_ * height_), {});
    // Edges are stored under their target, so Solve can walk them backwards from the goal.
    auto edge = [&](int from, int to, int cost) { into_[static_cast<std::size_t>(to)].emplace_back(from, cost); };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const int u = Index(x, y);
            if (!node_[u]) continue;
            if (mouthTube_[u] >= 0) {
                const Tube& t = tubes_[static_cast<std::size_t>(mouthTube_[u])];
                edge(u, t.landing, TUBE_COST * static_cast<int>(t.cells.size()));
                continue;  // a mouth draws the character in: nothing else leaves it
            }
            for (int s = -1; s <= 1; s += 2) {
                const int v = NodeBelow(x + s, y);
                // v / width_ recovers the landing row. With width 50, stepping from row 6 to v =
                // 111 means row 2, four rows fallen, cost 2 + 4 = 6.
                if (v >= 0) edge(u, v, WALK_COST + FALL_COST * (y - v / width_));
            }
            // Pass-through platforms: standing on one, a tap drops through it; under one (after
            // up to a double jump), a tap puts the character two rows above it.
            if (y >= 2 && plank_[Index(x, y - 1)]) {
                // Starting two rows down skips the platform's own cell, whose ground tile would
                // stop NodeBelow at once.
                const int v = NodeBelow(x, y - 2);
                if (v >= 0) edge(u, v, JUMP_COST + FALL_COST * (y - v / width_));
            }
            for (int k = 1; k <= JUMP_UP_ROWS && y + k < height_; ++k) {
                // Must come before the Blocked test: a platform cell that also holds a ground tile
                // would otherwise end the climb.
                if (plank_[Index(x, y + k)]) {
                    const int v = NodeBelow(x, std::min(height_ - 1, y + k + 2));
                    if (v >= 0) edge(u, v, JUMP_COST * k + WALK_COST * (k + 1));
                    break;
                }
                if (Blocked(x, y + k)) break;
            }
            for (int dy = JUMP_UP_ROWS; dy >= -y; --dy) {
                // Each row of descent adds a column of reach: five rows down allows 17, while
                // level or upward jumps stay at 12.
                const int reach = JUMP_ACROSS + std::max(0, -dy);
                const int tx0 = std::max(0, x - reach);
                const int tx1 = std::min(width_ - 1, x + reach);
                const int ty = y + dy;
                if (ty < 1 || ty >= height_) continue;
                // The path peaks one row above the higher end; a jump whose peak would leave the
                // map is dropped.
                const int top = std::max(y, ty) + 1;
                if (top >= height_) continue;
                for (int tx = tx0; tx <= tx1; ++tx) {
                    const int v = Index(tx, ty);
                    // The cheap tests come first, so PathClear runs only for real nodes in other
                    // columns.
                    if (tx == x || !node_[v] || !PathClear(x, y, tx, ty, top)) continue;
                    // Six columns across and two rows up cost 12 + 4 + 3 = 19.
                    edge(u, v, WALK_COST * std::abs(tx - x) + WALK_COST * std::abs(dy) + JUMP_COST);
                }
            }
        }
}

// Dijkstra's algorithm from the goal over the reversed edges, so one run prices every cell. It
// relies on edge costs never being negative.
void GoalDistance::Solve(int goalNode) {
    dist_.assign(static_cast<std::size_t>(width_ * height_), UNREACHABLE);
    using Item = std::pair<int, int>;  // (distance, cell)
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist_[static_cast<std::size_t>(goalNode)] = 0;
    open.emplace(0, goalNode);
    while (!open.empty()) {
        const auto [d, v] = open.top();
        open.pop();
        // A cell is queued again whenever its cost drops; entries with an outdated cost are
        // skipped here.
        if (d != dist_[static_cast<std::size_t>(v)]) continue;
        for (const auto& [u, cost] : into_[static_cast<std::size_t>(v)]) {
            if (d + cost < dist_[static_cast<std::size_t>(u)]) {
                dist_[static_cast<std::size_t>(u)] = d + cost;
                open.emplace(d + cost, u);
            }
        }
    }
}

void GoalDistance::Flood(const TileMap& map, Cell goal) {
    flood_ = true;
    dist_.assign(static_cast<std::size_t>(width_ * height_), UNREACHABLE);
    auto open = [&](int x, int y) {
        // Tube cells count as open even where the ground layer is filled, so the flood can follow
        // a course through solid ground.
        if (map.GetTile(x, y, TUBE_LAYER) != EMPTY || ClassAt(map, x, y, ITEM_LAYER).rfind("Tube", 0) == 0) return true;
        return !solid_[Index(x, y)] && !hazard_[Index(x, y)];
    };
    std::deque<Cell> queue{goal};
    dist_[static_cast<std::size_t>(Index(goal.x, goal.y))] = 0;
    const int dx[4] = {1, -1, 0, 0};
    const int dy[4] = {0, 0, 1, -1};
    while (!queue.empty()) {
        const Cell c = queue.front();
        queue.pop_front();
        for (int k = 0; k < 4; ++k) {
            const int nx = c.x + dx[k];
            const int ny = c.y + dy[k];
            // An assigned distance doubles as the visited mark. Every step costs the same, so the
            // first visit is already the cheapest.
            if (!Inside(nx, ny) || !open(nx, ny) || dist_[static_cast<std::size_t>(Index(nx, ny))] != UNREACHABLE) continue;
            dist_[static_cast<std::size_t>(Index(nx, ny))] = dist_[static_cast<std::size_t>(Index(c.x, c.y))] + WALK_COST;
            queue.push_back({nx, ny});
        }
    }
}

// Positions off the map are clamped to the border cell. Tube mouths are nodes too, so one beside
// standing cells joins their run.
int GoalDistance::Surface(Vec2 world) const {
    int x = std::clamp(static_cast<int>(std::floor(world.x / TILE)), 0, width_ - 1);
    const int y = std::clamp(static_cast<int>(std::floor(world.y / TILE)), 0, height_ - 1);
    if (!node_[static_cast<std::size_t>(Index(x, y))]) return -1;
    while (x > 0 && node_[static_cast<std::size_t>(Index(x - 1, y))]) --x;
    return Index(x, y);
}

int GoalDistance::At(Vec2 world, bool inTube) const {
    const int x = std::clamp(static_cast<int>(std::floor(world.x / TILE)), 0, width_ - 1);
    const int y = std::clamp(static_cast<int>(std::floor(world.y / TILE)), 0, height_ - 1);
    if (flood_) return dist_[static_cast<std::size_t>(Index(x, y))];
    const int c = Index(x, y);
    // Without a traced tube through this cell, the estimate below for a character in the air
    // applies instead.
    if (inTube && tubeOf_[static_cast<std::size_t>(c)] >= 0) {
        const Tube& t = tubes_[static_cast<std::size_t>(tubeOf_[static_cast<std::size_t>(c)])];
        // Matches the ride's edge cost: in a tube of 10 cells the mouth has 10 left and the end
        // tile 1.
        const int left = static_cast<int>(t.cells.size()) - tubeStep_[static_cast<std::size_t>(c)];
        return dist_[static_cast<std::size_t>(t.landing)] + TUBE_COST * left;
    }
    // In the air: where it would land falling straight down, or a ledge beside it that it is
    // high enough to step onto, so that rising next to a ledge counts as getting closer.
    const int below = NodeBelow(x, y);
    // Later steps only take smaller values, so the result from here on never exceeds UNREACHABLE.
    int best = below < 0 ? UNREACHABLE : dist_[static_cast<std::size_t>(below)];
    // A ledge one row above counts too, for more: a second jump from there reaches it.
    for (int dx = -LEDGE_REACH; dx <= LEDGE_REACH; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (!Inside(nx, ny) || !node_[static_cast<std::size_t>(Index(nx, ny))]) continue;
            // Two columns away, a level or lower ledge adds 4 + 1 = 5, and one a row higher adds 4
            // + 5 = 9.
            const int extra = dy > 0 ? JUMP_COST + WALK_COST : 1;
            best = std::min(best, dist_[static_cast<std::size_t>(Index(nx, ny))] + WALK_COST * std::abs(dx) + extra);
        }
    // Right under a pass-through platform, one tap from standing on it.
    if (Inside(x, y + 1) && plank_[static_cast<std::size_t>(Index(x, y + 1))]) {
        // Row y + 3 is two above the platform, the same starting point BuildEdges uses for a tap
        // from below.
        const int above = NodeBelow(x, std::min(height_ - 1, y + 3));
        if (above >= 0) best = std::min(best, dist_[static_cast<std::size_t>(above)] + JUMP_COST);
    }
    return best;
}

}  // namespace tw::solver
