// Drawing order, culling and the radial fill outline, independent of any backend.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/DrawOrder.h"
#include "engine/render/RadialFill.h"

namespace tw {
namespace {

DrawQuad Quad(bool ui, int canvasOrder, int sortingOrder) {
    DrawQuad q;
    q.ui = ui;
    q.canvasOrder = canvasOrder;
    q.sortingOrder = sortingOrder;
    return q;
}

TEST(DrawOrder, WorldThenUiByCanvasThenSortingOrderThenSubmission) {
    DrawList list;
    list.quads = {
        Quad(true, 0, 0),    // 0
        Quad(false, 9, 5),   // 1: world quads ignore the canvas order
        Quad(true, -1, 50),  // 2
        Quad(false, 0, -3),  // 3
        Quad(true, 0, 0),    // 4: same keys as 0, submitted later
        Quad(false, 0, 5),   // 5
    };
    std::vector<std::uint32_t> order;
    SortDrawList(list, order);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{3, 1, 5, 2, 0, 4}));
}

TEST(DrawOrder, CullingKeepsQuadsTouchingTheView) {
    const Rect view{0.0f, 0.0f, 100.0f, 50.0f};
    struct Case {
        Vec2 center, size;
        float rotation;
        bool visible;
    };
    const Case cases[] = {
        {{50.0f, 25.0f}, {10.0f, 10.0f}, 0.0f, true},
        {{-4.0f, 25.0f}, {10.0f, 10.0f}, 0.0f, true},    // overlaps the left edge
        {{-6.0f, 25.0f}, {10.0f, 10.0f}, 0.0f, false},
        {{-6.0f, 25.0f}, {10.0f, 10.0f}, 45.0f, true},   // a rotated corner may reach in
        {{50.0f, 80.0f}, {10.0f, 10.0f}, 0.0f, false},
        {{50.0f, 80.0f}, {10.0f, -80.0f}, 0.0f, true},   // a flipped size counts by its length
    };
    for (const Case& c : cases) {
        DrawQuad q;
        q.center = c.center;
        q.size = c.size;
        q.rotation = c.rotation;
        EXPECT_EQ(QuadTouchesView(q, view), c.visible) << c.center.x << "," << c.center.y;
    }
}

TEST(RadialFill, FanRunsClockwiseFromTheTopThroughTheCorners) {
    std::vector<Vec2> fan;
    RadialFan(0.0f, fan);
    EXPECT_TRUE(fan.empty());

    RadialFan(0.25f, fan);  // top middle, top-right corner, right middle
    ASSERT_EQ(fan.size(), 3u);
    EXPECT_EQ(fan[0], (Vec2{0.0f, 0.5f}));
    EXPECT_EQ(fan[1], (Vec2{0.5f, 0.5f}));
    EXPECT_NEAR(fan[2].x, 0.5f, 1e-6f);
    EXPECT_NEAR(fan[2].y, 0.0f, 1e-6f);

    RadialFan(0.625f, fan);  // 225 degrees: ends on the bottom-left corner
    ASSERT_EQ(fan.size(), 4u);
    EXPECT_EQ(fan[2], (Vec2{0.5f, -0.5f}));
    EXPECT_NEAR(fan.back().x, -0.5f, 1e-6f);
    EXPECT_NEAR(fan.back().y, -0.5f, 1e-6f);

    RadialFan(1.0f, fan);
    ASSERT_EQ(fan.size(), 6u);
    EXPECT_EQ(fan.front(), fan.back());
    // Every point lies on the square's border.
    for (const Vec2 p : fan) EXPECT_NEAR(std::max(std::fabs(p.x), std::fabs(p.y)), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace tw
