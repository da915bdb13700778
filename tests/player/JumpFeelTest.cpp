// The feel of the tuned character (content/PlayerTuning.h) on flat ground: how high and how far
// a jump and a double jump go, how fast it runs, how soon a tap acts. Each test prints its figure.
#include <cstdio>

#include "PlayerHarness.h"
#include "content/PlayerTuning.h"

namespace tw::player_test {
namespace {

constexpr float TILE = 24.0f;
/// Frames of running before a measurement: well past the 0.44 s the force needs to reach the limit.
constexpr int SETTLE_FRAMES = 60;

struct JumpFigures {
    float rise = 0.0f;    ///< peak height of the centre above the take-off height
    float length = 0.0f;  ///< horizontal distance from take-off to landing at the same height
    float seconds = 0.0f; ///< time in the air
};

/// Runs on the flat floor, jumps (and double-jumps at the peak when asked) and measures the jump.
JumpFigures MeasureJump(bool doubleJump) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    const Vector2 start = h.Position();
    h.TapFacing();
    h.Frames(1);
    EXPECT_EQ(h.player->currentState, PlayerState::JUMP_BASIC);
    float peak = start.y;
    int frames = 1;
    bool secondDone = !doubleJump;
    const bool landed = h.RunUntil([&] {
        ++frames;
        peak = std::max(peak, h.Position().y);
        if (!secondDone && h.Velocity().y <= 0.0f) {
            h.TapFacing();
            secondDone = true;
        }
        return h.player->currentState == PlayerState::RUN;
    }, 600);
    EXPECT_TRUE(landed);
    EXPECT_EQ(h.player->jumpCounter(), 0);
    JumpFigures f;
    f.rise = peak - start.y;
    f.length = h.Position().x - start.x;
    f.seconds = static_cast<float>(frames) / 60.0f;
    return f;
}

TEST(JumpFeelTest, AJumpClearsTwoTilesButNotThree) {
    const JumpFigures f = MeasureJump(false);
    std::printf("[feel] jump: rise %.1f units (%.2f tiles), length %.1f units (%.2f tiles), %.2f s in the air\n",
                f.rise, f.rise / TILE, f.length, f.length / TILE, f.seconds);
    EXPECT_GE(f.rise, 2.0f * TILE);
    EXPECT_LT(f.rise, 3.0f * TILE);
}

TEST(JumpFeelTest, ADoubleJumpAtThePeakReachesAboutFourTiles) {
    const JumpFigures f = MeasureJump(true);
    std::printf("[feel] double jump: rise %.1f units (%.2f tiles), length %.1f units (%.2f tiles), %.2f s in the air\n",
                f.rise, f.rise / TILE, f.length, f.length / TILE, f.seconds);
    EXPECT_GE(f.rise, 3.5f * TILE);
    EXPECT_LE(f.rise, 5.0f * TILE);
}

TEST(JumpFeelTest, OnFlatGroundTheCharacterRunsAtTheSpeedLimit) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    const float x0 = h.Position().x;
    h.Frames(60);
    const float speed = h.Position().x - x0;
    std::printf("[feel] running speed on flat ground: %.1f units/s (limit %.0f)\n", speed, PlayerManager::MAX_SPEED);
    // The limit acts before each step's force, so a step may end at most one force step above it.
    const float overshoot = content::player_tuning::ADD_SPEED_REFERENCE / content::player_tuning::MASS * 0.02f;
    EXPECT_GE(speed, PlayerManager::MAX_SPEED - 0.5f);
    EXPECT_LE(speed, PlayerManager::MAX_SPEED + overshoot + 0.5f);
    EXPECT_LE(overshoot, PlayerManager::MAX_SPEED * 0.05f) << "the running force makes the limit soft";
}

// The tap is read in its frame, the clip changes at once and the body leaves the ground at the next
// physics step.
TEST(JumpFeelTest, ATapActsWithinAFrame) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    const float y0 = h.Position().y;
    h.TapFacing();
    h.Frames(1);
    EXPECT_EQ(h.CurrentClip(), PlayerManager::CLIP_JUMP_00);
    h.Frames(2);
    const float risen = h.Position().y - y0;
    std::printf("[feel] rise two frames after the tap frame: %.1f units\n", risen);
    EXPECT_GT(risen, 8.0f);
}

}  // namespace
}  // namespace tw::player_test
