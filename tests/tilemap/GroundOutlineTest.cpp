// Merging solid cells into closed outlines for the ground shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/tmx/GroundOutline.h"

namespace tw {
namespace {

/// Rows of '#' (solid) and '.', written top row first as they look on screen.
std::vector<GroundOutline::Loop> TraceArt(const std::vector<std::string>& art) {
    // The width is taken from the first row, so the art needs at least one row and all rows must
    // be equally long.
    const int h = static_cast<int>(art.size());
    const int w = static_cast<int>(art[0].size());
    return GroundOutline::Trace(w, h, [&](int x, int y) {
        // Trace counts y upwards while the art is written top row first, so the row is flipped:
        // with three rows, y = 0 reads art[2].
        return art[static_cast<std::size_t>(h - 1 - y)][static_cast<std::size_t>(x)] == '#';
    });
}

/// Twice the signed area: positive when the loop runs counter-clockwise.
float SignedArea2(const GroundOutline::Loop& loop) {
    // Shoelace formula. The unit square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2, which
    // is twice its area; walked the other way it gives -2.
    float sum = 0.0f;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Vec2 a = loop[i];
        // The modulo joins the last corner back to the first, since a loop does not repeat its
        // starting corner.
        const Vec2 b = loop[(i + 1) % loop.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

struct OutlineCase {
    const char* name;
    std::vector<std::string> art;
    std::vector<std::size_t> cornersPerLoop;  // in trace order
    std::vector<float> areas;                 // cells enclosed, negative for holes
};

TEST(GroundOutline, MergesRegionsIntoLoopsWithCornersOnly) {
    // A hole counts against its region: the ring is 9 - 1 = 8 solid cells. Cells that meet only at
    // a corner must give separate loops, so the diagonal pair is 4 and 4 corners and not one loop
    // of 8.
    const std::vector<OutlineCase> cases = {
        {"flat floor of 50 tiles", {std::string(50, '#')}, {4}, {50}},
        {"L shape", {"#...", "#...", "####"}, {6}, {6}},
        {"two platforms", {"##..###"}, {4, 4}, {2, 3}},
        {"floor with a raised step", {"...##", "#####"}, {6}, {7}},
        {"ring with a hole", {"###", "#.#", "###"}, {4, 4}, {9, -1}},
        {"cells touching only at a corner stay apart", {"#.", ".#"}, {4, 4}, {1, 1}},
        {"two L shapes touching at corners", {"##.", "#.#", ".##"}, {6, 6}, {3, 3}},
        {"nothing solid", {"...", "..."}, {}, {}},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto loops = TraceArt(c.art);
        // Must be fatal: the loop below indexes areas by the number of loops found.
        ASSERT_EQ(loops.size(), c.cornersPerLoop.size());
        float total = 0.0f;
        float expectedTotal = 0.0f;
        for (std::size_t i = 0; i < loops.size(); ++i) {
            total += SignedArea2(loops[i]) * 0.5f;
            expectedTotal += c.areas[i];
        }
        // Corner counts are compared sorted and areas as a sum, so the check does not depend on
        // which loop is traced first.
        std::vector<std::size_t> corners;
        for (const auto& loop : loops) corners.push_back(loop.size());
        std::sort(corners.begin(), corners.end());
        std::vector<std::size_t> expectedCorners = c.cornersPerLoop;
        std::sort(expectedCorners.begin(), expectedCorners.end());
        EXPECT_EQ(corners, expectedCorners);
        EXPECT_FLOAT_EQ(total, expectedTotal);
    }
}

TEST(GroundOutline, OuterLoopsRunCounterClockwiseAndHolesClockwise) {
    const auto loops = TraceArt({"####", "#..#", "####"});
    ASSERT_EQ(loops.size(), 2u);
    int outer = 0;
    int holes = 0;
    // The conditional picks the counter and the increment then applies to it.
    for (const auto& loop : loops) (SignedArea2(loop) > 0.0f ? outer : holes)++;
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(holes, 1);
}

TEST(GroundOutline, FloorCornersAreTheRegionsExtent) {
    const auto loops = TraceArt({"......", ".####.", "......"});
    ASSERT_EQ(loops.size(), 1u);
    // The solid cells are x 1 to 4 in the row y = 1, so their edges run from 1 to 5 and from 1 to
    // 2. The comparison is exact, so it also fixes the starting corner, bottom right, and the
    // direction.
    const std::vector<Vec2> expected = {{5, 1}, {5, 2}, {1, 2}, {1, 1}};
    EXPECT_EQ(loops[0], expected);
}

}  // namespace
}  // namespace tw
