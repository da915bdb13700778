// The feel of the tuned character (content/PlayerTuning.h) on flat ground: how high and how far
// a jump and a double jump go, how fast it runs, how soon a tap acts. Each test prints its figure.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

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
    const Vec2 start = h.Position();
    h.TapFacing();
    h.Frames(1);
    EXPECT_EQ(h.player->currentState, PlayerState::JUMP_BASIC);
    float peak = start.y;
    int frames = 1;
    bool secondDone = !doubleJump;
    const bool landed = h.RunUntil([&] {
        ++frames;
        peak = std::max(peak, h.Position().y);
        // The peak: falling again once it has risen (a frame without a physics step can follow
        // the tap, and there the body has not left the ground yet).
        if (!secondDone && peak > start.y && h.Velocity().y <= 0.0f) {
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

// Two taps in consecutive frames, at every phase of the 60 frames / 50 steps cadence. When no
// physics step falls between them the second tap meets a jump that has not acted yet: it must do
// nothing (two forces at once used to give a third height, 2.9 tiles), and the double jump stays
// free for later. When a step falls between them it is a double jump from the rising motion. Never
// may the pair go higher than a jump and a double jump at its peak.
TEST(JumpFeelTest, TwoTapsInConsecutiveFramesGoNoHigherThanADoubleJump) {
    const float single = MeasureJump(false).rise;
    const float twice = MeasureJump(true).rise;
    bool sameStepSeen = false;
    bool stepBetweenSeen = false;
    for (int phase = 0; phase < 6; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        PlayerHarness h("flat");
        h.StartLevel();
        h.Frames(SETTLE_FRAMES + phase);
        const float y0 = h.Position().y;
        h.TapFacing();
        h.Frames(1);
        const long long stepsAtFirst = h.engine.Step();
        h.TapFacing();
        h.Frames(1);
        // The steps of a frame run before its taps are read.
        const bool stepBetween = h.engine.Step() > stepsAtFirst;
        (stepBetween ? stepBetweenSeen : sameStepSeen) = true;
        EXPECT_EQ(h.player->jumpCounter(), stepBetween ? 2 : 1);
        float peak = y0;
        bool doubled = false;
        const bool landed = h.RunUntil([&] {
            peak = std::max(peak, h.Position().y);
            if (!stepBetween && !doubled && h.Velocity().y <= 0.0f) {
                EXPECT_NEAR(peak - y0, single, 1.0f) << "the second tap added nothing";
                h.TapFacing();
                doubled = true;
            }
            return h.player->currentState == PlayerState::RUN;
        }, 600);
        ASSERT_TRUE(landed);
        std::printf("[feel] taps in consecutive frames, phase %d: %s, rise %.2f tiles\n", phase,
                    stepBetween ? "a jump and a double jump" : "one jump, then a double jump at its peak",
                    (peak - y0) / TILE);
        EXPECT_LE(peak - y0, twice + 0.5f);
        if (!stepBetween) {
            EXPECT_TRUE(h.log->Count(PlayerState::JUMP_DOUBLE) == 1) << "a double jump later in the air works";
            EXPECT_NEAR(peak - y0, twice, 1.0f);
        }
    }
    EXPECT_TRUE(sameStepSeen && stepBetweenSeen) << "the phases cover both cases";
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

// A turn on the ground reverses the running force, not the velocity: the character slides on
// until the force has turned it round.
TEST(JumpFeelTest, AGroundTurnReversesTheRunWithinHalfASecond) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    const float x0 = h.Position().x;
    h.TapBehind();
    int frames = 0;
    ASSERT_TRUE(h.RunUntil([&] { ++frames; return h.Velocity().x < 0.0f; }, 120));
    const float seconds = static_cast<float>(frames) / 60.0f;
    std::printf("[feel] ground turn: moving the other way after %.2f s, having slid %.1f units (%.2f tiles)\n",
                seconds, h.Position().x - x0, (h.Position().x - x0) / TILE);
    EXPECT_LE(seconds, 0.5f);
}

// The step of "ledge" is two tiles high with its face at x = 240. Take-offs are tried every 4 units
// before it; the ones that land on top form the window a player has to hit.
TEST(JumpFeelTest, ATwoTileStepIsClearedFromAWindowOfTakeOffs) {
    constexpr float FACE = 240.0f;
    constexpr float TOP_STANDING = 3.0f * TILE + 12.0f;
    std::vector<std::pair<float, bool>> tries;  // distance of the take-off from the face, cleared
    for (float distance = 24.0f; distance <= 160.0f; distance += 4.0f) {  // nearer, the wall turns it
        PlayerHarness h("ledge");
        h.StartLevel();
        ASSERT_TRUE(h.RunUntil([&] { return h.Position().x >= FACE - distance; }, 300));
        const float takeOff = h.Position().x;
        h.TapFacing();
        const bool onTop = h.RunUntil([&] {
            return h.player->currentState == PlayerState::RUN && h.player->facing == 1 &&
                   std::fabs(h.Position().y - TOP_STANDING) < 1.0f;
        }, 90);
        tries.emplace_back(FACE - takeOff, onTop);
    }
    const auto first = std::find_if(tries.begin(), tries.end(), [](const auto& t) { return t.second; });
    const auto last = std::find_if(tries.rbegin(), tries.rend(), [](const auto& t) { return t.second; });
    ASSERT_TRUE(first != tries.end()) << "no take-off clears two tiles";
    const float nearest = first->first;
    const float farthest = last->first;
    std::printf("[feel] a two-tile step is cleared from take-offs %.0f to %.0f units before it (%.1f tiles wide)\n",
                nearest, farthest, (farthest - nearest) / TILE);
    EXPECT_GE(farthest - nearest, TILE) << "a window narrower than a tile is too hard to hit";
    EXPECT_TRUE(std::all_of(first, last.base(), [](const auto& t) { return t.second; })) << "one window, no gaps";
}

}  // namespace
}  // namespace tw::player_test
