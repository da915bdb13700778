// Ray casts: the nearest shape on the masked layers, sensors and disabled shapes skipped.
#include "PhysicsScene.h"

namespace tw::test {
namespace {

// Layer numbers are bit positions in a mask: 8 gives 256 and 9 gives 512.
constexpr int GROUND = 8;
constexpr int WALL = 9;

// Along the x axis: a sensor at 50, a Ground box at 100, a Wall box at 200, a Ground box at 300,
// each 20 wide; a Default-layer box at 400 whose shape is disabled.
class RaycastTest : public PhysicsScene {
protected:
    void SetUp() override {
        Build([&](Scene& s) {
            physics::NameLayer(GROUND, "Ground");
            physics::NameLayer(WALL, "Wall");
            // The sensor shares the Ground layer, so a Ground mask does not exclude it; only its
            // sensor flag can make the ray pass on to "Near".
            AddOn(s, "Trigger", 50.0f, GROUND)->Get<BoxShape>()->SetSensor(true);
            AddOn(s, "Near", 100.0f, GROUND);
            AddOn(s, "Wall", 200.0f, WALL);
            AddOn(s, "Far", 300.0f, GROUND);
            AddOn(s, "Off", 400.0f, 0)->Get<BoxShape>()->SetEnabled(false);
        });
    }
    static SceneObject* AddOn(Scene& s, const std::string& name, float x, int layer) {
        // With a half width of 10, a ray from the left meets the face at x - 10, so "Near" is hit
        // at 90; one from the right meets x + 10.
        SceneObject* g = AddGround(s, {x, 0.0f}, {20.0f, 20.0f}, name);
        g->layer = layer;
        return g;
    }
};

struct RayCase {
    const char* label;
    Vec2 origin;
    Vec2 direction;
    float distance;
    const char* mask;  // layer name; "" for every layer, "-" for an empty mask
    const char* expected;  // object name, "" for no hit
    // Read only when a hit is expected; the cases without one leave it at 0.
    float hitX;
};
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.label; }

// The two special spellings are handled before the lookup. An unregistered name falls through to
// LayerBit, which gives 0, the same mask as "-".
int MaskOf(const char* name) {
    if (std::string(name).empty()) return physics::ALL_LAYERS;
    if (std::string(name) == "-") return 0;
    return physics::LayerBit(name);
}

class RayCaseTest : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCaseTest, HitsTheNearestColliderOnTheMask) {
    const RayCase rc = GetParam();
    const RayHit hit = physics::CastRay(rc.origin, rc.direction, rc.distance, MaskOf(rc.mask));
    if (std::string(rc.expected).empty()) {
        // The message is evaluated only when the expectation fails, so the shape is read only if
        // there was a hit.
        EXPECT_FALSE(hit) << "hit " << hit.shape->Name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.shape->Name(), rc.expected);
    EXPECT_NEAR(hit.point.x, rc.hitX, 1e-3f);
    EXPECT_NEAR(hit.point.y, rc.origin.y, 1e-3f);
    // Distance is in world units, not multiples of the direction: {5, 0} still gives 90 rather
    // than 18.
    EXPECT_NEAR(hit.distance, std::fabs(rc.hitX - rc.origin.x), 1e-3f);
    // The fraction is the share of the requested length, so 90 out of 1000 gives 0.09.
    EXPECT_NEAR(hit.fraction, hit.distance / rc.distance, 1e-5f);
    // The normal faces back towards the ray's origin: -1 when casting right, 1 when casting left.
    EXPECT_NEAR(hit.normal.x, rc.direction.x > 0 ? -1.0f : 1.0f, 1e-5f);
}

// The lengths 90.5 and 89.5 bracket the face at 90, and y = 20 clears boxes whose tops are at 10.
// From 350 a rightward ray has only the disabled box ahead. The labels become test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayCaseTest,
    ::testing::Values(RayCase{"AnyLayerSkipsTheTrigger", {0, 0}, {1, 0}, 1000, "", "Near", 90},
                      RayCase{"WallMaskSeesThroughGround", {0, 0}, {1, 0}, 1000, "Wall", "Wall", 190},
                      RayCase{"GroundMaskNearest", {0, 0}, {1, 0}, 1000, "Ground", "Near", 90},
                      RayCase{"BackwardsFindsTheNearestBehind", {350, 0}, {-1, 0}, 1000, "Ground", "Far", 310},
                      RayCase{"DirectionNeedNotBeUnit", {0, 0}, {5, 0}, 1000, "Ground", "Near", 90},
                      RayCase{"JustLongEnough", {0, 0}, {1, 0}, 90.5f, "Ground", "Near", 90},
                      RayCase{"TooShort", {0, 0}, {1, 0}, 89.5f, "Ground", "", 0},
                      RayCase{"EmptyMask", {0, 0}, {1, 0}, 1000, "-", "", 0},
                      RayCase{"UnknownLayerName", {0, 0}, {1, 0}, 1000, "NoSuchLayer", "", 0},
                      RayCase{"DisabledColliderIsNotThere", {350, 0}, {1, 0}, 1000, "", "", 0},
                      RayCase{"MissesAbove", {0, 20}, {1, 0}, 1000, "", "", 0},
                      RayCase{"ZeroDirection", {0, 0}, {0, 0}, 1000, "", "", 0},
                      RayCase{"ZeroDistance", {0, 0}, {1, 0}, 0, "", "", 0}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(RaycastTest, LayerNamesAndMasks) {
    EXPECT_EQ(physics::LayerIndex("Default"), 0);
    EXPECT_EQ(physics::LayerIndex("Ground"), GROUND);
    EXPECT_EQ(physics::LayerName(WALL), "Wall");
    EXPECT_EQ(physics::LayerBit("Ground"), 1 << GROUND);
    EXPECT_EQ(physics::LayerIndex("NoSuchLayer"), -1);
    // An unknown name has index -1, which cannot be shifted by, so its bit is 0 and the mask
    // matches nothing.
    EXPECT_EQ(physics::LayerBit("NoSuchLayer"), 0);
    EXPECT_EQ(physics::LayerName(40), "");
    physics::NameLayer(31, "Top");
    // Layer 31 occupies the sign bit, so its mask is a negative int; masks have to be tested
    // against zero, not for being positive.
    EXPECT_EQ(physics::LayerBit("Top"), static_cast<int>(1u << 31));
}

// The player's ground rays start at its centre, inside its own box, and look for "Ground" only.
TEST_F(RaycastTest, ARayFromInsideABodyOnAnotherLayerFindsTheGroundBelow) {
    SceneObject* player = nullptr;
    Build([&](Scene& s) {
        // AddOn places the box at y = 0, so it is moved afterwards. Its top ends at -90, level
        // with the underside of the player's box and 10 below the player's centre.
        AddOn(s, "Floor", 0.0f, GROUND)->Place().SetPosition({0.0f, -100.0f, 0.0f});
        player = AddBox(s, {0.0f, -80.0f}, {20.0f, 20.0f}, "Player");
    });
    const Vec2 at = player->Place().Position().XY();
    // The Ground name was registered by SetUp and is still known after the second Build. The
    // player's own box is not on that layer, so starting inside it gives no hit at distance 0.
    const RayHit down = physics::CastRay(at, {0.0f, -1.0f}, 20.0f, physics::LayerBit("Ground"));
    ASSERT_TRUE(down);
    EXPECT_EQ(down.shape->Name(), "Floor");
    EXPECT_NEAR(down.distance, 10.0f, 1e-3f);
    EXPECT_NEAR(down.normal.y, 1.0f, 1e-5f);
}

// A rotated static shape is cast against in its rotated shape.
TEST_F(RaycastTest, RotatedCollidersAreHitWhereTheyAre) {
    Build([&](Scene& s) {
        // Turned by 90 degrees, the plank is 10 wide and spans y 400 to 600. Unrotated it would
        // cover only y 495 to 505, and the ray at 580 would miss it.
        SceneObject* plank = AddGround(s, {0.0f, 500.0f}, {200.0f, 10.0f}, "Plank");
        plank->Place().SetRotation(90.0f);
    });
    const RayHit hit = physics::CastRay({-50.0f, 580.0f}, {1.0f, 0.0f}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.shape->Name(), "Plank");
    EXPECT_NEAR(hit.point.x, -5.0f, 1e-3f);
}

}  // namespace
}  // namespace tw::test
