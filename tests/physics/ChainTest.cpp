// Chain colliders as the tile map builds them: loops solid from outside in either winding, open
// chains solid on their right, and no snag at the seams between tiles.
#include <algorithm>
#include <cmath>

#include "PhysicsScene.h"

namespace tw::test {
namespace {

constexpr float TILE = 24.0f;
constexpr float BOX = 20.0f;

std::vector<Vector2> Reversed(std::vector<Vector2> v) {
    std::reverse(v.begin(), v.end());
    return v;
}

enum class Floor { LoopCounterClockwise, LoopClockwise, OpenRightToLeft };

struct FloorCase {
    Floor floor;
    const char* label;
};

GameObject* AddFloor(Scene& s, Floor f) {
    const std::vector<Vector2> loop = TileRunLoop(-5 * TILE, 5 * TILE, -TILE, 0.0f, TILE);
    switch (f) {
        case Floor::LoopCounterClockwise: return AddChain(s, loop, true);
        case Floor::LoopClockwise: return AddChain(s, Reversed(loop), true);
        case Floor::OpenRightToLeft: return AddChain(s, {{5 * TILE, 0.0f}, {0.0f, 0.0f}, {-5 * TILE, 0.0f}}, false);
    }
    return nullptr;
}

class FloorTest : public PhysicsScene, public ::testing::WithParamInterface<FloorCase> {};

// The orientation trap: the wrong winding lets a falling box through the floor.
TEST_P(FloorTest, ABoxDroppedFromAboveLandsOnTop) {
    GameObject* box = nullptr;
    Build([&](Scene& s) {
        AddFloor(s, GetParam().floor);
        box = AddBox(s, {TILE * 0.5f, 100.0f}, {BOX, BOX});
    });
    RunSteps(100);
    EXPECT_NEAR(box->transform().position().y, BOX * 0.5f, 1.0f);
}

// A loop is solid from below as well: a box thrown up at the floor's underside stops there. An open
// chain is solid on one side only: the box goes up through it (and is pushed out on top).
TEST_P(FloorTest, FromBelowALoopIsSolidAndAnOpenChainIsNot) {
    const bool loop = GetParam().floor != Floor::OpenRightToLeft;
    GameObject* box = nullptr;
    ContactLog* log = nullptr;
    Build([&](Scene& s) {
        AddFloor(s, GetParam().floor);
        box = AddBox(s, {0.0f, -100.0f}, {BOX, BOX});
        log = box->AddComponent<ContactLog>();
    });
    box->GetComponent<Rigidbody2D>()->SetVelocity({0.0f, 600.0f});
    RunSteps(20);
    if (!loop) {
        EXPECT_GT(box->transform().position().y, BOX);
        return;
    }
    ASSERT_EQ(log->Count(Hook::Enter), 1);
    EXPECT_NEAR(log->First(Hook::Enter)->first.normal.y, -1.0f, 1e-3f);
    EXPECT_LT(box->transform().position().y, -TILE - BOX * 0.5f + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Floors, FloorTest,
                         ::testing::Values(FloorCase{Floor::LoopCounterClockwise, "LoopCounterClockwise"},
                                           FloorCase{Floor::LoopClockwise, "LoopClockwise"},
                                           FloorCase{Floor::OpenRightToLeft, "OpenRightToLeft"}),
                         [](const auto& p) { return std::string(p.param.label); });

// Drives a body the way the player runs: a force each step and the whole velocity clamped.
class Runner : public Component {
public:
    static constexpr float SPEED = 550.0f;  // the fastest the game moves (tube exit speed)
    static constexpr float PUSH = 2000.0f;
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody2D>();
        rb->SetVelocity(Vector2::ClampMagnitude(rb->velocity(), SPEED));
        rb->AddForce({PUSH, 0.0f});
    }
};

enum class Ground { TileLoop, BoxPerTile };

struct SeamCase {
    Ground ground;
    float startX;  // where the box lands relative to a seam
    const char* label;
};

class SeamTest : public PhysicsScene, public ::testing::WithParamInterface<SeamCase> {};

// A floor with a vertex at every tile seam, run over at 550: the box never catches. The same floor
// as one box per tile (what the chains replace) stops it dead at a seam, which shows the check bites.
TEST_P(SeamTest, ARunningBoxCrossesEverySeam) {
    constexpr int TILES = 200;
    const SeamCase sc = GetParam();
    GameObject* box = nullptr;
    Build([&](Scene& s) {
        if (sc.ground == Ground::TileLoop) {
            AddChain(s, TileRunLoop(-TILE, TILES * TILE, -TILE, 0.0f, TILE), true);
        } else {
            for (int i = -1; i < TILES; ++i)
                AddGround(s, {(static_cast<float>(i) + 0.5f) * TILE, -TILE * 0.5f}, {TILE, TILE}, "Tile");
        }
        box = AddBox(s, {sc.startX, 60.0f}, {TILE, TILE});
        box->AddComponent<StepTrace>();
        box->AddComponent<Runner>();
    });
    RunSteps(60);  // land and get up to speed
    const std::size_t from = box->GetComponent<StepTrace>()->samples.size();
    RunSteps(300);
    const auto& samples = box->GetComponent<StepTrace>()->samples;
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
    EXPECT_GT(box->transform().position().x, static_cast<float>(TILES - 40) * TILE);
}

INSTANTIATE_TEST_SUITE_P(Grounds, SeamTest,
                         ::testing::Values(SeamCase{Ground::TileLoop, 0.0f, "LoopLandingOnASeam"},
                                           SeamCase{Ground::TileLoop, 3.0f, "LoopLandingNearASeam"},
                                           SeamCase{Ground::TileLoop, 11.0f, "LoopLandingMidTile"},
                                           SeamCase{Ground::BoxPerTile, 0.0f, "BoxPerTileControl"}),
                         [](const auto& p) { return std::string(p.param.label); });

using ChainTest = PhysicsScene;

TEST_F(ChainTest, TooFewDistinctPointsMakeNoShape) {
    GameObject* box = nullptr;
    Build([&](Scene& s) {
        AddChain(s, {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.0f, 0.1f}}, true);
        box = AddBox(s, {0.0f, 30.0f}, {BOX, BOX});
    });
    RunSteps(30);
    EXPECT_LT(box->transform().position().y, 0.0f);
}

// New points replace the shape: the floor moves up and the box rests on the new one.
TEST_F(ChainTest, SetPointsRebuildsTheChain) {
    GameObject* floor = nullptr;
    GameObject* box = nullptr;
    Build([&](Scene& s) {
        floor = AddChain(s, TileRunLoop(-100.0f, 100.0f, -24.0f, 0.0f, TILE), true);
        box = AddBox(s, {0.0f, 100.0f}, {BOX, BOX});
    });
    floor->GetComponent<ChainCollider2D>()->SetPoints(TileRunLoop(-100.0f, 100.0f, 0.0f, 48.0f, TILE), true);
    RunSteps(80);
    EXPECT_NEAR(box->transform().position().y, 48.0f + BOX * 0.5f, 1.0f);
}

}  // namespace
}  // namespace tw::test
