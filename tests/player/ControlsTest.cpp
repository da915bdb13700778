// Taps, turns, jumps, pass-through platforms, the speed limit and the fall out of the level, on
// headless fixture levels with the real gameplay manager.
#include "PlayerHarness.h"
#include "engine/api/Clock.h"

namespace tw::player_test {
namespace {

constexpr int SETTLE_FRAMES = 30;

int JumpSounds(const PlayerHarness& h) { return h.SoundCount("jump_00") + h.SoundCount("jump_01"); }

float HintsScaleX(const PlayerHarness& h) {
    return h.hud->panel(GameDataManager::PANEL_CONTROLS)->Place().LocalScale().x;
}

TEST(ControlsTest, TapsOnTheFacingSideJumpThenDoubleJumpThenDoNothing) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    const float jumpForce = static_cast<float>(h.player->jumpForce);

    h.TapFacing();
    h.Frames(1);
    EXPECT_EQ(h.player->currentState, PlayerState::JUMP_BASIC);
    EXPECT_EQ(h.CurrentClip(), PlayerManager::CLIP_JUMP_00);
    EXPECT_EQ(h.player->jumpCounter(), 1);
    EXPECT_FALSE(h.player->grounded());
    EXPECT_EQ(h.player->playerBody()->PendingForce().y, jumpForce);
    EXPECT_EQ(JumpSounds(h), 1);

    h.Frames(10);
    h.TapFacing();
    h.Frames(1);
    EXPECT_EQ(h.player->currentState, PlayerState::JUMP_DOUBLE);
    EXPECT_EQ(h.CurrentClip(), PlayerManager::CLIP_JUMP_01);
    EXPECT_EQ(h.player->jumpCounter(), 2);
    EXPECT_EQ(h.player->playerBody()->PendingForce().y, jumpForce);
    EXPECT_EQ(JumpSounds(h), 2);

    h.Frames(10);
    h.TapFacing();
    h.Frames(1);
    EXPECT_EQ(h.player->currentState, PlayerState::JUMP_DOUBLE);
    EXPECT_EQ(h.player->jumpCounter(), 2);
    EXPECT_EQ(h.player->playerBody()->PendingForce().y, 0.0f) << "a third tap must add no force";
    EXPECT_EQ(JumpSounds(h), 2);
}

// Only a jump force that has not acted yet blocks a tap; the vertical speed never does (a double
// jump starts from whatever the character is doing). With the time scale at 0 no physics step
// runs, so a second tap always meets the first one's pending force.
TEST(ControlsTest, ATapJumpsAtAnyVerticalSpeedButNotOnTopOfAPendingJump) {
    for (const float vy : {0.0f, 1000.0f, -1000.0f, 40000.0f, -40000.0f}) {
        PlayerHarness h("flat");
        h.StartLevel();
        h.Frames(SETTLE_FRAMES);
        GameClock().SetTimeScale(0.0f);
        h.player->playerBody()->SetVelocity({0.0f, vy});
        const float jumpForce = static_cast<float>(h.player->jumpForce);
        h.TapFacing();
        h.Frames(1);
        EXPECT_EQ(h.player->currentState, PlayerState::JUMP_BASIC) << "vy = " << vy;
        EXPECT_EQ(h.player->playerBody()->PendingForce().y, jumpForce) << "vy = " << vy;
        h.TapFacing();
        h.Frames(1);
        EXPECT_EQ(h.player->currentState, PlayerState::JUMP_BASIC) << "vy = " << vy;
        EXPECT_EQ(h.player->jumpCounter(), 1) << "vy = " << vy << ": the double jump is still free";
        EXPECT_EQ(h.player->playerBody()->PendingForce().y, jumpForce) << "vy = " << vy << ": forces stacked";
        EXPECT_EQ(JumpSounds(h), 1) << "vy = " << vy;
    }
}

TEST(ControlsTest, ATurnOnTheGroundIsHeardAndMirrorsTheHints) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    ASSERT_EQ(HintsScaleX(h), 1.0f);
    h.TapBehind();
    h.Frames(1);
    EXPECT_EQ(h.player->facing, -1);
    EXPECT_EQ(h.player->direction(), -1);
    EXPECT_EQ(h.player->Place().LocalScale().x, -1.0f);
    EXPECT_EQ(h.SoundCount("drift_00"), 1);
    EXPECT_EQ(HintsScaleX(h), -1.0f);
    EXPECT_EQ(h.player->currentState, PlayerState::RUN);
    h.Frames(60);
    EXPECT_LT(h.Velocity().x, 0.0f) << "the running force follows the new facing";
}

TEST(ControlsTest, ATurnInTheAirIsSilentAndKeepsTheJumpCount) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    h.TapFacing();
    h.Frames(5);
    h.TapBehind();
    h.Frames(1);
    EXPECT_EQ(h.player->facing, -1);
    EXPECT_EQ(h.SoundCount("drift_00"), 0);
    EXPECT_EQ(h.player->jumpCounter(), 1);
    EXPECT_EQ(h.player->currentState, PlayerState::JUMP_BASIC);
    h.TapFacing();  // the new facing side: the second jump is still free
    h.Frames(1);
    EXPECT_EQ(h.player->currentState, PlayerState::JUMP_DOUBLE);
    EXPECT_EQ(h.player->jumpCounter(), 2);
}

TEST(ControlsTest, ATapOnAHudButtonNeitherJumpsNorTurns) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    for (bool touches : {false, true}) {
        h.Input()->asTouches = touches;
        h.Services()->platformId = touches ? PlatformId::PhoneAndroid : PlatformId::DesktopLinux;
        h.player->SetPlatformControl();
        const Vec2 p = h.HudButtonPoint();
        h.TapAt(p.x, p.y);  // on the facing side: a jump if it reached the character
        h.Frames(1);
        EXPECT_EQ(h.player->currentState, PlayerState::RUN) << (touches ? "touch" : "mouse");
        EXPECT_EQ(h.player->facing, 1);
        EXPECT_EQ(h.player->jumpCounter(), 0);
        h.TapRight();  // the same side off the button does jump
        h.Frames(1);
        EXPECT_EQ(h.player->currentState, PlayerState::JUMP_BASIC) << (touches ? "touch" : "mouse");
        ASSERT_TRUE(h.RunUntil([&] { return h.player->currentState == PlayerState::RUN; }, 120));
    }
}

TEST(ControlsTest, ThePlatformChoosesTouchOrMouseInput) {
    PlayerHarness h("flat");
    const std::vector<std::pair<PlatformId, PlayerManager::CurrentPlatformControl>> cases = {
        {PlatformId::PhoneAndroid, &PlayerManager::TouchInput},
        {PlatformId::PhoneIos, &PlayerManager::TouchInput},
        {PlatformId::DesktopLinux, &PlayerManager::MouseInput},
        {PlatformId::DesktopWindows, &PlayerManager::MouseInput},
        {PlatformId::DesktopMac, &PlayerManager::MouseInput},
    };
    for (const auto& [platform, expected] : cases) {
        h.Services()->platformId = platform;
        h.player->SetPlatformControl();
        EXPECT_TRUE(h.player->currentPlatformControl == expected) << static_cast<int>(platform);
    }
}

// Platform A is under the spawn; the character runs off its end onto the floor.
TEST(ControlsTest, RunningOffAnEdgeFallsAndATapThenJumps) {
    PlayerHarness h("platform");
    h.StartLevel();
    ASSERT_TRUE(h.RunUntil([&] { return h.player->currentState == PlayerState::FALLEN; }, 120));
    EXPECT_FALSE(h.player->grounded());
    EXPECT_EQ(h.CurrentClip(), PlayerManager::CLIP_FALLEN);
    EXPECT_GT(h.Position().x, h.CellCentre(4, 0).x) << "it fell where platform A ends";
    EXPECT_EQ(h.player->jumpCounter(), 0);
    h.TapFacing();
    h.Frames(1);
    EXPECT_EQ(h.player->currentState, PlayerState::JUMP_BASIC);
    EXPECT_EQ(h.player->jumpCounter(), 1);
}

// Pass-through targets (rows from the floor at 0, 24 units each): standing on A (row 3) it goes to
// the bottom of row 3; in the air under B (row 3, seen from row 2) to the bottom of row 5; after a
// double jump under C (row 6, seen from row 5) to the bottom of row 8.
TEST(ControlsTest, ATapNextToAPassThroughPlatformMovesTheCharacterThere) {
    struct Case {
        const char* name;
        int jumpsBefore;     ///< taps before the one that passes through
        float tapFromX;      ///< the first tap once the centre passes this x
        int passRow;         ///< the tap that passes through comes once the centre is in this row
        float targetY;
    };
    const Case cases[] = {
        {"standing on A", 0, 0.0f, 4, 3 * 24.0f},
        {"in the air under B", 1, 20 * 24.0f + 12.0f, 2, 5 * 24.0f},
        {"after a double jump under C", 2, 37 * 24.0f, 5, 8 * 24.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerHarness h("platform");
        h.StartLevel();
        if (c.jumpsBefore > 0) {
            ASSERT_TRUE(h.RunUntil([&] { return h.Position().x >= c.tapFromX && h.player->grounded(); }, 600));
            h.TapFacing();
            h.Frames(1);
            if (c.jumpsBefore > 1) {
                ASSERT_TRUE(h.RunUntil([&] { return h.Velocity().y <= 0.0f; }, 120));
                h.TapFacing();
                h.Frames(1);
            }
            ASSERT_EQ(h.player->jumpCounter(), c.jumpsBefore);
        }
        const float rowBottom = static_cast<float>(c.passRow) * 24.0f;
        ASSERT_TRUE(h.RunUntil([&] { return h.Position().y >= rowBottom && h.Position().y < rowBottom + 24.0f; }, 120));
        const PlayerState before = h.player->currentState;
        const int jumpSounds = JumpSounds(h);
        h.TapFacing();
        h.engine.RunFrame();
        // Read before the next physics step moves it.
        EXPECT_EQ(h.Position().y, c.targetY);
        EXPECT_EQ(h.Velocity(), Vec2(0.0f, 0.0f));
        EXPECT_EQ(h.player->jumpCounter(), c.jumpsBefore + 1);
        EXPECT_EQ(h.player->currentState, before);
        EXPECT_EQ(JumpSounds(h), jumpSounds);
        EXPECT_EQ(h.SoundCount("bubble"), 1);
    }
}

TEST(ControlsTest, TheSpeedLimitHoldsInTheRunningStatesOnly) {
    struct Case {
        PlayerState state;
        bool limited;
    };
    const Case cases[] = {
        {PlayerState::RUN, true},       {PlayerState::FALLEN, true},     {PlayerState::JUMP_BASIC, true},
        {PlayerState::JUMP_DOUBLE, true}, {PlayerState::INJURED, false}, {PlayerState::WAIT, false},
        {PlayerState::EXIT_TUBE, false},  {PlayerState::START_LEVEL, false},
    };
    PlayerHarness h("flat");
    h.StartLevel();
    GameClock().SetTimeScale(0.0f);  // no physics step between setting and reading
    for (const Case& c : cases) {
        h.player->UpdateState(c.state);
        const Vec2 fast{300.0f, -400.0f};
        h.player->playerBody()->SetVelocity(fast);
        h.player->EveryPhysicsStep();
        const Vec2 v = h.Velocity();
        if (c.limited) {
            EXPECT_NEAR(v.Length(), PlayerManager::MAX_SPEED, 1e-3f) << static_cast<int>(c.state);
            EXPECT_NEAR(v.x / v.y, fast.x / fast.y, 1e-5f) << "same direction";
        } else {
            EXPECT_EQ(v, fast) << static_cast<int>(c.state);
        }
    }
}

TEST(ControlsTest, ACharacterAtOrBelowHeightZeroIsDead) {
    const std::pair<float, bool> cases[] = {{0.0f, true}, {-3.0f, true}, {0.5f, false}};
    for (const auto& [y, dead] : cases) {
        PlayerHarness h("flat");
        h.StartLevel();
        GameClock().SetTimeScale(0.0f);  // nothing moves it after it is placed
        h.player->Place().SetPosition({h.Position().x, y, 0.0f});
        h.Frames(1);
        EXPECT_EQ(h.player->currentState == PlayerState::DEAD, dead) << "y = " << y;
    }
}

}  // namespace
}  // namespace tw::player_test
