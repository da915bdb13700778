// Keys and controller buttons are taps: each Key the input layer reports in a frame is one tap on
// a side of the screen, read by the same jump-or-turn rule as a click.
#include "PlayerHarness.h"

namespace tw::player_test {
namespace {

constexpr int SETTLE_FRAMES = 30;

void Press(PlayerHarness& h, Key key) {
    h.Input()->PressKey(static_cast<int>(h.engine.Frame()) + 1, key);
    h.Frames(1);
}

TEST(KeyTapsTest, EachKeyTapsItsSide) {
    // Facing right: what each key does, then what the character faces and how often it jumped.
    const struct {
        Key key;
        PlayerState state;
        int facing;
        int jumps;
    } cases[] = {
        {Key::Press, PlayerState::JUMP_BASIC, 1, 1},  // Space, Enter, A: the side faced
        {Key::Up, PlayerState::JUMP_BASIC, 1, 1},     // Up, d-pad up: the side faced too
        {Key::Right, PlayerState::JUMP_BASIC, 1, 1},  // the side faced: a jump
        {Key::Left, PlayerState::RUN, -1, 0},         // the other side: a turn
        {Key::Down, PlayerState::RUN, 1, 0},          // no tap
        {Key::Back, PlayerState::RUN, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        PlayerHarness h("flat");
        h.StartLevel();
        h.Frames(SETTLE_FRAMES);
        ASSERT_EQ(h.player->facing, 1);
        Press(h, c.key);
        EXPECT_EQ(h.player->currentState, c.state);
        EXPECT_EQ(h.player->facing, c.facing);
        EXPECT_EQ(h.player->jumpCounter(), c.jumps);
    }
}

TEST(KeyTapsTest, TurnedRoundTheFacingKeysJumpLeft) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    Press(h, Key::Left);
    ASSERT_EQ(h.player->facing, -1);
    Press(h, Key::Right);  // back round, still on the ground
    ASSERT_EQ(h.player->facing, 1);
    Press(h, Key::Left);
    Press(h, Key::Press);
    EXPECT_EQ(h.player->currentState, PlayerState::JUMP_BASIC);
    EXPECT_EQ(h.player->facing, -1);
    h.Frames(10);
    Press(h, Key::Left);  // the side faced now: the double jump
    EXPECT_EQ(h.player->currentState, PlayerState::JUMP_DOUBLE);
    EXPECT_EQ(h.player->jumpCounter(), 2);
}

TEST(KeyTapsTest, KeysDoNothingBeforeTheLevelStarts) {
    PlayerHarness h("flat");
    h.LoadLevelAndWait();
    Press(h, Key::Press);
    Press(h, Key::Left);
    EXPECT_EQ(h.player->currentState, PlayerState::WAIT);
    EXPECT_EQ(h.player->facing, 1);
    EXPECT_EQ(h.player->jumpCounter(), 0);
}

}  // namespace
}  // namespace tw::player_test
