// Chain shapes as the tile map builds them: loops solid from outside in either winding, open
// chains solid on their right, and no snag at the seams between tiles.
#include <algorithm>
#include <cmath>

#include "PhysicsScene.h"

namespace tw::test {
namespace {

constexpr float TILE = 24.0f;
constexpr float BOX = 20.0f;

std::vector<Vec2> Reversed(std::vector<Vec2> v) {
    std::reverse(v.begin(), v.end());
    return v;
}

// A floor slab outlined counter-clockwise (solid ground), and a room outlined clockwise (the
// hollow inside a cavity, as the tile map outlines holes).
std::vector<Vec2> Slab() { return TileRunLoop(-5 * TILE, 5 * TILE, -TILE, 0.0f, TILE); }
std::vector<Vec2> Room() { return Reversed(TileRunLoop(-5 * TILE, 5 * TILE, -TILE, 4 * TILE, TILE)); }
const std::vector<Vec2> FLOOR_RIGHT_TO_LEFT{{5 * TILE, 0.0f}, {0.0f, 0.0f}, {-5 * TILE, 0.0f}};

struct DropCase {
    const char* label;
    std::vector<Vec2> points;
    bool loop;
    float dropFrom;
    float restY;  // where the box's centre ends; below -TILE * 3 means it fell out
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.label; }

class ChainDropTest : public PhysicsScene, public ::testing::WithParamInterface<DropCase> {};

// The orientation trap: a chain stops a box only on its right side, so the winding decides
// whether ground holds.
TEST_P(ChainDropTest, TheWindingDecidesWhereABoxComesToRest) {
    const DropCase dc = GetParam();
    SceneObject* box = nullptr;
    Build([&](Scene& s) {
        AddChain(s, dc.points, dc.loop);
        box = AddBox(s, {TILE * 0.5f, dc.dropFrom}, {BOX, BOX});
    });
    RunSteps(120);
    if (dc.restY < -3 * TILE) {
        EXPECT_LT(box->Place().Position().y, -3 * TILE);
    } else {
        EXPECT_NEAR(box->Place().Position().y, dc.restY, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windings, ChainDropTest,
    ::testing::Values(DropCase{"SlabFromAbove", Slab(), true, 100.0f, BOX * 0.5f},
                      DropCase{"SlabGivenClockwiseLetsItIn", Reversed(Slab()), true, 100.0f, -TILE + BOX * 0.5f},
                      DropCase{"RoomHoldsFromInside", Room(), true, 2 * TILE, -TILE + BOX * 0.5f},
                      DropCase{"RoomLetsInFromAbove", Room(), true, 8 * TILE, -TILE + BOX * 0.5f},
                      DropCase{"OpenFloorRightToLeft", FLOOR_RIGHT_TO_LEFT, false, 100.0f, BOX * 0.5f},
                      DropCase{"OpenFloorLeftToRightLetsItThrough", Reversed(FLOOR_RIGHT_TO_LEFT), false,
                               100.0f, -1000.0f}),
    [](const auto& p) { return std::string(p.param.label); });

using ChainTest = PhysicsScene;

class FromBelowTest : public PhysicsScene, public ::testing::WithParamInterface<bool> {};

// A slab is solid from below too: a box thrown up at its underside stops there and hears Enter
// with the normal pointing down at it. An open floor lets it up through (and out on top).
TEST_P(FromBelowTest, ASlabIsSolidFromBelowAndAnOpenFloorIsNot) {
    const bool slab = GetParam();
    SceneObject* box = nullptr;
    ContactLog* log = nullptr;
    Build([&](Scene& s) {
        AddChain(s, slab ? Slab() : FLOOR_RIGHT_TO_LEFT, slab);
        box = AddBox(s, {0.0f, -100.0f}, {BOX, BOX});
        log = box->Add<ContactLog>();
    });
    box->Get<Body>()->SetVelocity({0.0f, 600.0f});
    RunSteps(20);
    if (!slab) {
        EXPECT_GT(box->Place().Position().y, BOX);
        return;
    }
    ASSERT_EQ(log->Count(Hook::Begins), 1);
    EXPECT_NEAR(log->First(Hook::Begins)->first.normal.y, -1.0f, 1e-3f);
    EXPECT_LT(box->Place().Position().y, -TILE - BOX * 0.5f + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Grounds, FromBelowTest, ::testing::Values(true, false),
                         [](const auto& p) { return std::string(p.param ? "Slab" : "OpenFloor"); });

// Drives a body the way the player runs: a force each step and the whole velocity clamped.
class Runner : public Component {
public:
    static constexpr float SPEED = 550.0f;  // the fastest the game moves (tube exit speed)
    static constexpr float PUSH = 2000.0f;
    void EveryPhysicsStep() override {
        auto* rb = Get<Body>();
        rb->SetVelocity(ClampLength(rb->Velocity(), SPEED));
        rb->ApplyForce({PUSH, 0.0f});
    }
};

enum class Ground { TileLoop, BoxPerTile };

struct SeamCase {
    Ground ground;
    float startX;  // where the box lands relative to a seam
    const char* label;
};
void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.label; }

class SeamTest : public PhysicsScene, public ::testing::WithParamInterface<SeamCase> {};

// A floor with a vertex at every tile seam, run over at 550: the box never catches. The same floor
// as one box per tile (what the chains replace) stops it dead at a seam, which shows the check bites.
TEST_P(SeamTest, ARunningBoxCrossesEverySeam) {
    constexpr int TILES = 200;
    const SeamCase sc = GetParam();
    SceneObject* box = nullptr;
    Build([&](Scene& s) {
        if (sc.ground == Ground::TileLoop) {
            AddChain(s, TileRunLoop(-TILE, TILES * TILE, -TILE, 0.0f, TILE), true);
        } else {
            for (int i = -1; i < TILES; ++i)
                AddGround(s, {(static_cast<float>(i) + 0.5f) * TILE, -TILE * 0.5f}, {TILE, TILE}, "Tile");
        }
        box = AddBox(s, {sc.startX, 60.0f}, {TILE, TILE});
        box->Add<StepTrace>();
        box->Add<Runner>();
    });
    RunSteps(60);  // land and get up to speed
    const std::size_t from = box->Get<StepTrace>()->samples.size();
    RunSteps(300);
    const auto& samples = box->Get<StepTrace>()->samples;
    float minVx = Runner::SPEED * 2;
    float maxAbsVy = 0.0f;
    for (std::size_t i = from; i < samples.size(); ++i) {
        minVx = std::min(minVx, samples[i].velocity.x);
        maxAbsVy = std::max(maxAbsVy, std::fabs(samples[i].velocity.y));
    }
    if (sc.ground == Ground::BoxPerTile) {
        EXPECT_LT(minVx, 100.0f) << "per-tile boxes no longer catch the box: revisit this case";
        return;
    }
    EXPECT_GE(minVx, Runner::SPEED);
    EXPECT_LT(maxAbsVy, 1.0f);
    EXPECT_GT(box->Place().Position().x, static_cast<float>(TILES - 40) * TILE);
}

INSTANTIATE_TEST_SUITE_P(Grounds, SeamTest,
                         ::testing::Values(SeamCase{Ground::TileLoop, 0.0f, "LoopLandingOnASeam"},
                                           SeamCase{Ground::TileLoop, 3.0f, "LoopLandingNearASeam"},
                                           SeamCase{Ground::TileLoop, 11.0f, "LoopLandingMidTile"},
                                           SeamCase{Ground::BoxPerTile, 0.0f, "BoxPerTileControl"}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(ChainTest, TooFewDistinctPointsMakeNoShape) {
    SceneObject* box = nullptr;
    Build([&](Scene& s) {
        AddChain(s, {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.0f, 0.1f}}, true);
        box = AddBox(s, {0.0f, 30.0f}, {BOX, BOX});
    });
    RunSteps(30);
    EXPECT_LT(box->Place().Position().y, 0.0f);
}

// New points replace the shape: the floor moves up and the box rests on the new one.
TEST_F(ChainTest, SetPointsRebuildsTheChain) {
    SceneObject* floor = nullptr;
    SceneObject* box = nullptr;
    Build([&](Scene& s) {
        floor = AddChain(s, TileRunLoop(-100.0f, 100.0f, -24.0f, 0.0f, TILE), true);
        box = AddBox(s, {0.0f, 100.0f}, {BOX, BOX});
    });
    floor->Get<ChainShape>()->SetPoints(TileRunLoop(-100.0f, 100.0f, 0.0f, 48.0f, TILE), true);
    RunSteps(80);
    EXPECT_NEAR(box->Place().Position().y, 48.0f + BOX * 0.5f, 1.0f);
}

}  // namespace
}  // namespace tw::test
