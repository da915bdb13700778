// The character's state machine: entry actions and the event, the level start, the reset, pauses,
// the goal, the respawn point and the time running out.
#include "EventTestAccess.h"
#include "PlayerHarness.h"
#include "engine/api/Clock.h"

namespace tw::player_test {
namespace {

using Control = PlayerManager::CurrentPlatformControl;
constexpr int SETTLE_FRAMES = 30;

/// Records the slot's content at the moment each event is raised.
class SlotAtEvent : public Component {
public:
    PlayerManager* player = nullptr;
    std::vector<Control> slots;
    void Record(PlayerState) { slots.push_back(player->currentPlatformControl); }
};

TEST(StateMachineTest, EachStateBindsItsControlAndPlaysItsClipBeforeTheEvent) {
    struct Case {
        PlayerState state;
        Control bound;        ///< nullptr: the slot keeps the input function
        const char* clip;     ///< nullptr: the clip does not change
        const char* sound;
    };
    const Case cases[] = {
        {PlayerState::INIT_LEVEL_VALUES, &PlayerManager::InitLevel, nullptr, nullptr},
        {PlayerState::START_LEVEL, &PlayerManager::MouseInput, nullptr, nullptr},
        {PlayerState::RE_START_LEVEL, &PlayerManager::MouseInput, nullptr, nullptr},
        {PlayerState::CONTROL_TO_PLAYER, nullptr, nullptr, nullptr},
        {PlayerState::CONTINUE, &PlayerManager::Continue, nullptr, nullptr},
        {PlayerState::WAIT, &PlayerManager::Wait, nullptr, nullptr},
        {PlayerState::FALLEN, nullptr, PlayerManager::CLIP_FALLEN, nullptr},
        {PlayerState::JUMP_BASIC, nullptr, PlayerManager::CLIP_JUMP_00, nullptr},
        {PlayerState::JUMP_DOUBLE, nullptr, PlayerManager::CLIP_JUMP_01, nullptr},
        {PlayerState::ENTRY_TUBE, &PlayerManager::EntryTubeControl, nullptr, "ventolin"},
        {PlayerState::ON_TUBE, &PlayerManager::CPU_Control, PlayerManager::CLIP_ON_TUBE, nullptr},
        {PlayerState::ON_TUBE_CHANGE_DIRECTION, &PlayerManager::OnTubeChangeDirection, nullptr, nullptr},
        {PlayerState::EXIT_TUBE, &PlayerManager::ExitTubeControl, PlayerManager::CLIP_FALLEN, "ventolin"},
        {PlayerState::ITEM_DEAD_00, &PlayerManager::Item_Dead_00, nullptr, nullptr},
        {PlayerState::ITEM_DEAD_01, &PlayerManager::Item_Dead_00, nullptr, nullptr},
        {PlayerState::ITEM_DEAD_02, &PlayerManager::Item_Dead_02, nullptr, nullptr},
        {PlayerState::ITEM_DEAD_BY_TIMEOVER, &PlayerManager::Item_Dead_00, nullptr, nullptr},
        {PlayerState::INJURED, &PlayerManager::PlayerInjuried, nullptr, nullptr},
        {PlayerState::TIME_OVER_DEAD, nullptr, nullptr, nullptr},
        {PlayerState::DEAD, &PlayerManager::PlayerDead, nullptr, nullptr},
    };
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    GameClock().SetTimeScale(0.0f);  // the clips and the body stay as they are between the calls
    // Only the character's side is under test; TIME_OVER_DEAD would end the level.
    h.player->PlayerEvent.Disconnect(h.gameplay, &GamePlayManager::PlayerEvent);
    auto* slots = h.refs.managers->Add<SlotAtEvent>();
    slots->player = h.player;
    h.player->PlayerEvent.Connect(slots, &SlotAtEvent::Record);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        h.player->UpdateState(PlayerState::RUN);
        h.player->SetPlatformControl();
        ASSERT_EQ(h.CurrentClip(), PlayerManager::CLIP_RUN);
        const int sounds = c.sound ? h.SoundCount(c.sound) : 0;
        h.player->UpdateState(c.state);
        EXPECT_EQ(h.player->currentState, c.state);
        EXPECT_EQ(h.player->previousState, PlayerState::RUN);
        const Control expected = c.bound ? c.bound : &PlayerManager::MouseInput;
        EXPECT_TRUE(h.player->currentPlatformControl == expected);
        EXPECT_EQ(h.CurrentClip(), c.clip ? c.clip : PlayerManager::CLIP_RUN);
        if (c.sound) {
            EXPECT_EQ(h.SoundCount(c.sound), sounds + 1);
        }
        ASSERT_FALSE(h.log->states.empty());
        EXPECT_EQ(h.log->states.back(), c.state);
        EXPECT_TRUE(slots->slots.back() == expected) << "listeners see the new slot";
    }
}

TEST(StateMachineTest, RequestingTheCurrentStateChangesNothing) {
    PlayerHarness h("flat");
    h.StartLevel();
    ASSERT_TRUE(h.RunUntil([&] { return h.player->animator->CurrentFrame() == 2; }, 60));
    const std::size_t events = h.log->states.size();
    h.player->UpdateState(PlayerState::RUN);
    EXPECT_EQ(h.log->states.size(), events);
    EXPECT_EQ(h.player->animator->CurrentFrame(), 2) << "the clip did not restart";
    EXPECT_EQ(h.player->previousState, PlayerState::START_LEVEL);
}

// Gameplay INIT_LEVEL_VALUES: the next frame places the character at the spawn point, facing right,
// still, and waiting; START_LEVEL gives it the input, whose ground check starts the run.
TEST(StateMachineTest, ALevelStartsWithTheCharacterAtTheSpawnPointThenRunning) {
    PlayerHarness h("flat");
    EXPECT_EQ(h.player->groundLayer(), 0) << "no ground before the first reset";
    h.LoadLevelAndWait();
    const std::vector<PlayerState> setUp = {PlayerState::INIT_LEVEL_VALUES, PlayerState::WAIT};
    EXPECT_EQ(h.log->states, setUp);
    EXPECT_EQ(h.Position(), GameDataManager::Instance()->levelCurrentSpawnPosition);
    EXPECT_EQ(h.CurrentClip(), PlayerManager::CLIP_IDLE);
    EXPECT_EQ(h.player->groundLayer(), physics::LayerBit(PlayerManager::GROUND_LAYER));
    EXPECT_TRUE(h.player->currentPlatformControl == &PlayerManager::Wait);
    ASSERT_TRUE(h.RunUntil([&] { return h.player->currentState == PlayerState::START_LEVEL; }, 400));
    h.Frames(1);
    EXPECT_EQ(h.player->currentState, PlayerState::RUN);
    EXPECT_EQ(h.CurrentClip(), PlayerManager::CLIP_RUN);
    h.Frames(10);
    EXPECT_GT(h.Velocity().x, 0.0f);
}

TEST(StateMachineTest, AResetFacesTheCharacterAndItsHintsRight) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    h.TapBehind();
    h.Frames(1);
    ASSERT_EQ(h.player->facing, -1);
    h.TapFacing();
    h.Frames(1);
    ASSERT_EQ(h.player->jumpCounter(), 1);
    EventTestAccess::Publish(h.gameplay->GamePlayEvent, GamePlayState::INIT_LEVEL_VALUES);
    h.Frames(1);
    EXPECT_EQ(h.player->currentState, PlayerState::WAIT);
    EXPECT_EQ(h.player->facing, 1);
    EXPECT_EQ(h.player->direction(), 1);
    EXPECT_EQ(h.player->Place().LocalScale().x, 1.0f);
    EXPECT_EQ(h.hud->panel(GameDataManager::PANEL_CONTROLS)->Place().LocalScale().x, 1.0f);
    EXPECT_EQ(h.player->jumpCounter(), 0);
    EXPECT_TRUE(h.player->grounded());
    EXPECT_EQ(h.Velocity(), Vec2(0.0f, 0.0f));
}

// A respawn goes to the current spawn position, which a collected star may have moved.
TEST(StateMachineTest, ARespawnUsesTheCurrentSpawnPosition) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    const Vec2 star{300.0f, 36.0f};
    GameDataManager::Instance()->levelCurrentSpawnPosition = star;
    h.player->TileIdEffect(GameDataManager::ITEM_DEAD_02, h.Position(), {0.0f, 0.0f});
    ASSERT_TRUE(h.RunUntil([&] { return h.player->currentState == PlayerState::WAIT; }, 10));
    EXPECT_EQ(h.Position(), star);
    EXPECT_EQ(h.player->playerInitPosition, star);
}

// Pausing keeps the state; closing the drawer enters it again with its clip and the input bound,
// except inside a tube, where CPU_Control is bound over the input again.
TEST(StateMachineTest, PauseOutReentersTheStateBeforeThePause) {
    struct Case {
        const char* name;
        int taps;
        bool inTube;
        PlayerState state;
        Control bound;
        const char* clip;
    };
    const Case cases[] = {
        {"running", 0, false, PlayerState::RUN, &PlayerManager::MouseInput, PlayerManager::CLIP_RUN},
        {"jumping", 1, false, PlayerState::JUMP_BASIC, &PlayerManager::MouseInput, PlayerManager::CLIP_JUMP_00},
        {"double jumping", 2, false, PlayerState::JUMP_DOUBLE, &PlayerManager::MouseInput, PlayerManager::CLIP_JUMP_01},
        {"in a tube", 0, true, PlayerState::ON_TUBE, &PlayerManager::CPU_Control, PlayerManager::CLIP_ON_TUBE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerHarness h("flat");
        h.StartLevel();
        h.Frames(SETTLE_FRAMES);
        for (int i = 0; i < c.taps; ++i) {
            h.TapFacing();
            h.Frames(4);
        }
        if (c.inTube) {
            h.player->TileIdEffect(GameDataManager::TUBE_IN_OUT, h.Position(), {1.0f, 0.0f});
            h.Frames(1);
        }
        ASSERT_EQ(h.player->currentState, c.state);
        h.gameplay->OnSwitchOptions(true);
        EXPECT_EQ(h.player->currentState, PlayerState::WAIT);
        EXPECT_EQ(h.player->stateBeforePause(), c.state);
        h.player->animator->Play(PlayerManager::CLIP_IDLE);  // whatever shows while paused
        const std::size_t events = h.log->states.size();
        h.gameplay->OnSwitchOptions(false);
        EXPECT_EQ(h.player->currentState, c.state);
        EXPECT_TRUE(h.player->currentPlatformControl == c.bound);
        EXPECT_EQ(h.CurrentClip(), c.clip);
        ASSERT_EQ(h.log->states.size(), events + 1);
        EXPECT_EQ(h.log->states.back(), c.state);
    }
}

TEST(StateMachineTest, APauseWhileWaitingKeepsTheCharacterWaiting) {
    PlayerHarness h("flat");
    h.LoadLevelAndWait();
    h.gameplay->OnSwitchOptions(true);
    EXPECT_EQ(h.player->stateBeforePause(), PlayerState::WAIT);
    h.Frames(5);
    h.gameplay->OnSwitchOptions(false);
    EXPECT_EQ(h.player->currentState, PlayerState::WAIT);
    EXPECT_TRUE(h.player->currentPlatformControl == &PlayerManager::Wait) << "no input while waiting";
    h.TapFacing();
    h.Frames(1);
    EXPECT_EQ(h.player->currentState, PlayerState::WAIT);
}

/// Pauses and resumes the way the drawer does: game time stops while paused.
void PauseAndResume(PlayerHarness& h) {
    h.gameplay->OnSwitchOptions(true);
    GameClock().SetTimeScale(0.0f);
    h.Frames(5);
    GameClock().SetTimeScale(1.0f);
    h.gameplay->OnSwitchOptions(false);
}

// Before, the resume ran the saved state's entry action again: a character falling out of a tube
// was put back at the exit with a second tube sound, and one dead for good got its controls back.
TEST(StateMachineTest, AResumeDoesNotRepeatTheStatesOneShotWork) {
    {
        SCOPED_TRACE("falling out of a tube");
        PlayerHarness h("flat");
        h.StartLevel();
        h.Frames(SETTLE_FRAMES);
        h.player->TileIdEffect(GameDataManager::TUBE_IN_OUT, h.Position(), {0.0f, 1.0f});
        h.Frames(5);
        h.player->TileIdEffect(GameDataManager::TUBE_EXIT, h.Position() + Vec2{0.0f, 120.0f}, {0.0f, 0.0f});
        h.Frames(1);  // let out above the exit, falling until the next ground check
        ASSERT_EQ(h.player->currentState, PlayerState::EXIT_TUBE);
        const Control falling = h.player->currentPlatformControl;
        const int ventolin = h.SoundCount("ventolin");
        const Vec2 before = h.Position();
        PauseAndResume(h);
        EXPECT_EQ(h.player->currentState, PlayerState::EXIT_TUBE);
        EXPECT_TRUE(h.player->currentPlatformControl == falling);
        h.Frames(1);
        EXPECT_EQ(h.SoundCount("ventolin"), ventolin) << "the tube sound again";
        EXPECT_LT((h.Position() - before).Length(), 8.0f) << "put back at the exit";
        EXPECT_LE(h.Position().y, before.y) << "still falling";
    }
    {
        SCOPED_TRACE("dead for good");
        PlayerHarness h("flat");
        h.StartLevel();
        h.Frames(SETTLE_FRAMES);
        h.player->PlayerEvent.Disconnect(h.gameplay, &GamePlayManager::PlayerEvent);
        h.gameplay->CountDownEvent();
        ASSERT_TRUE(h.RunUntil([&] { return h.player->currentState == PlayerState::TIME_OVER_DEAD; }, 200));
        PauseAndResume(h);
        EXPECT_EQ(h.player->currentState, PlayerState::TIME_OVER_DEAD);
        EXPECT_TRUE(h.player->currentPlatformControl == &PlayerManager::PlayerDead) << "the controls came back";
        h.TapFacing();
        h.Frames(30);
        EXPECT_EQ(h.player->currentState, PlayerState::TIME_OVER_DEAD);
    }
}

// At the goal the running force stops but the body keeps its velocity and gravity.
TEST(StateMachineTest, TheGoalStopsTheControlsButNotTheBody) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    const float vx = h.Velocity().x;
    EventTestAccess::Publish(h.gameplay->GamePlayEvent, GamePlayState::IN_GOAL);
    EXPECT_EQ(h.player->currentState, PlayerState::WAIT);
    EXPECT_EQ(h.CurrentClip(), PlayerManager::CLIP_IDLE);
    EXPECT_EQ(h.SoundCount("magic_00"), 1);
    h.Frames(30);
    EXPECT_FLOAT_EQ(h.Velocity().x, vx) << "no force, no limit, no friction";
    h.TapFacing();
    h.Frames(1);
    EXPECT_EQ(h.player->currentState, PlayerState::WAIT);
}

// Time over on the ground: injured, dead, and then dead for good. The gameplay's END_LEVEL (a reload
// through the application flow) is not part of this scene, so its listener is taken off.
TEST(StateMachineTest, TimeOverEndsInAFinalDeath) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    h.player->PlayerEvent.Disconnect(h.gameplay, &GamePlayManager::PlayerEvent);
    const std::size_t from = h.log->states.size();
    h.gameplay->CountDownEvent();
    EXPECT_TRUE(h.player->timeOver());
    ASSERT_TRUE(h.RunUntil([&] { return h.player->currentState == PlayerState::TIME_OVER_DEAD; }, 200));
    const std::vector<PlayerState> seen(h.log->states.begin() + static_cast<long>(from), h.log->states.end());
    const std::vector<PlayerState> expected = {PlayerState::ITEM_DEAD_BY_TIMEOVER, PlayerState::INJURED,
                                               PlayerState::DEAD, PlayerState::TIME_OVER_DEAD};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(h.player->currentPlatformControl == &PlayerManager::PlayerDead) << "stays bound";
    const std::size_t events = h.log->states.size();
    h.TapFacing();
    h.player->TileIdEffect(GameDataManager::TUBE_IN_OUT, h.Position(), {1.0f, 0.0f});
    h.Frames(60);
    EXPECT_EQ(h.player->currentState, PlayerState::TIME_OVER_DEAD);
    EXPECT_EQ(h.log->states.size(), events);
}

}  // namespace
}  // namespace tw::player_test
