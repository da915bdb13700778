// Contacts, hazards and effects: landings, walls, injuries and deaths with the respawn, and the
// dust of running, on headless fixture levels.
#include <algorithm>
#include <functional>

#include "hud/CountDownTimer.h"
#include "EventTestAccess.h"
#include "PlayerHarness.h"

namespace tw::player_test {
namespace {

constexpr int SETTLE_FRAMES = 30;

/// Runs a call once from inside the next frame, where the countdown's routine raises its event.
class CallInFrame : public Component {
public:
    std::function<void()> call;
    void EveryFrame() override {
        if (!call) return;
        auto f = std::move(call);
        call = nullptr;
        f();
    }
};

bool ShownAt(const PlayerHarness& h, const char* pool, Vec2 at) {
    for (SceneObject* g : h.ShownEffects(pool))
        if (Distance(g->Place().Position().XY(), at) < 1e-3f) return true;
    return false;
}

/// The shape is 24 high around the character's position: its feet are 12 below it.
constexpr float FEET_BELOW_CENTRE = 12.0f;

/// Where a dust or landing puff of a character at `at` facing `facing` belongs on open ground:
/// on the ground, just behind its heel.
Vec2 PuffBehind(Vec2 at, int facing) {
    return {at.x - static_cast<float>(facing) * PlayerManager::EFFECT_BEHIND,
            at.y - FEET_BELOW_CENTRE + PlayerManager::PUFF_LIFT};
}

TEST(ContactsTest, ALandingResetsTheJumpCounterWithAPuffAndASound) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    h.TapFacing();
    h.Frames(10);
    h.TapFacing();
    ASSERT_TRUE(h.RunUntil([&] { return !h.player->grounded() && h.player->jumpCounter() == 2; }, 5));
    const int landings = h.SoundCount("landing");
    ASSERT_TRUE(h.RunUntil([&] { return h.player->grounded(); }, 200));
    EXPECT_EQ(h.player->jumpCounter(), 0);
    EXPECT_EQ(h.SoundCount("landing"), landings + 1);
    const Vec2 at = h.Position();
    EXPECT_TRUE(ShownAt(h, PlayerManager::EFFECT_LANDING, PuffBehind(at, h.player->facing)));
    h.Frames(2);
    h.TapFacing();
    h.Frames(10);
    h.TapFacing();
    h.Frames(1);
    EXPECT_EQ(h.player->currentState, PlayerState::JUMP_DOUBLE) << "the double jump is available again";
}

// The step of "ledge" ends at x = 480 with nothing below. Dropped there, the character has one
// side of its shape over the step, the other, or neither.
TEST(ContactsTest, EitherSideOfTheColliderOverGroundIsALanding) {
    struct Case {
        const char* name;
        float x;
        int facing;
        bool lands;
    };
    const Case cases[] = {
        {"only the back side over the step", 473.0f, 1, true},
        {"only the front side over the step", 473.0f, -1, true},
        {"neither side over the step", 495.0f, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerHarness h("ledge");
        h.StartLevel();
        h.TapFacing();
        h.Frames(10);
        h.TapFacing();
        h.Frames(3);  // the second jump's force has acted
        ASSERT_EQ(h.player->jumpCounter(), 2);
        if (c.facing != h.player->facing) h.player->Flip();
        const int landings = h.SoundCount("landing");
        h.player->Place().SetPosition({c.x, 90.0f, 0.0f});
        h.player->playerBody()->SetVelocity({0.0f, 0.0f});
        h.RunUntil([&] { return h.player->grounded(); }, 30);
        EXPECT_EQ(h.player->grounded(), c.lands);
        EXPECT_EQ(h.player->jumpCounter(), c.lands ? 0 : 2);
        EXPECT_EQ(h.SoundCount("landing"), landings + (c.lands ? 1 : 0));
    }
}

// The wall of "wall" stands at x = 432; the rays reach 20 units from the centre.
TEST(ContactsTest, AWallAheadTurnsACharacterOnTheGround) {
    PlayerHarness h("wall");
    h.StartLevel();
    ASSERT_TRUE(h.RunUntil([&] { return h.player->facing == -1; }, 300));
    const Vec2 at = h.Position();
    EXPECT_GE(at.x, 432.0f - PlayerManager::RAY_LENGTH);
    EXPECT_TRUE(h.player->grounded());
    EXPECT_EQ(h.player->direction(), -1);
    EXPECT_EQ(h.SoundCount("drift_00"), 1);
    // On the wall's side, on the ground, its clouds short of the wall.
    const Vec2 puff{432.0f - PlayerManager::LANDING_REACH, at.y - FEET_BELOW_CENTRE + PlayerManager::PUFF_LIFT};
    EXPECT_TRUE(ShownAt(h, PlayerManager::EFFECT_LANDING, puff)) << "the puff shows on the wall's side, outside it";
    // Running off, the dust kicked up behind (towards the wall) stays out of it too.
    int dust = 0;
    for (int i = 0; i < 60; ++i) {
        h.Frames(1);
        for (SceneObject* d : h.ShownEffects(PlayerManager::EFFECT_STEP_ON_DUST)) {
            EXPECT_LE(d->Place().Position().x, 432.0f - PlayerManager::DUST_REACH);
            ++dust;
        }
    }
    EXPECT_GT(dust, 0);
    EXPECT_LT(h.Velocity().x, 0.0f);
}

// Jumping at the wall: it stops the character in the air without turning it; once the character
// has slid down and found the floor under its centre it lands (sound, no puff), then turns.
TEST(ContactsTest, AWallTouchedInTheAirDoesNotTurnTheCharacter) {
    PlayerHarness h("wall");
    h.StartLevel();
    ASSERT_TRUE(h.RunUntil([&] { return h.Position().x >= 300.0f; }, 300));
    h.TapFacing();
    h.Frames(1);
    ASSERT_TRUE(h.RunUntil([&] { return h.Position().x >= 432.0f - 10.5f; }, 120)) << "reaches the wall";
    EXPECT_FALSE(h.player->grounded());
    EXPECT_EQ(h.player->facing, 1);
    const int landings = h.SoundCount("landing");
    const std::size_t puffs = h.ShownEffects(PlayerManager::EFFECT_LANDING).size();
    ASSERT_TRUE(h.RunUntil([&] { return h.player->grounded(); }, 120));
    EXPECT_EQ(h.player->facing, 1) << "the step that lands does not turn";
    EXPECT_EQ(h.SoundCount("landing"), landings + 1);
    EXPECT_EQ(h.ShownEffects(PlayerManager::EFFECT_LANDING).size(), puffs);
    ASSERT_TRUE(h.RunUntil([&] { return h.player->facing == -1; }, 3)) << "the next step turns";
}

// Every hazard ends in a respawn at the spawn point; only the injuring ones pass through INJURED.
TEST(ContactsTest, HazardsInjureOrKillAndTheCharacterRespawns) {
    struct Case {
        const char* tile;
        const char* sound;
        std::vector<PlayerState> sequence;
    };
    const Case cases[] = {
        {GameDataManager::ITEM_DEAD_00, "explosion",
         {PlayerState::ITEM_DEAD_00, PlayerState::INJURED, PlayerState::DEAD, PlayerState::CONTINUE, PlayerState::WAIT}},
        {GameDataManager::ITEM_DEAD_01, "spike",
         {PlayerState::ITEM_DEAD_01, PlayerState::INJURED, PlayerState::DEAD, PlayerState::CONTINUE, PlayerState::WAIT}},
        {GameDataManager::ITEM_DEAD_02, "ouch_00",
         {PlayerState::ITEM_DEAD_02, PlayerState::DEAD, PlayerState::CONTINUE, PlayerState::WAIT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        PlayerHarness h("flat");
        h.StartLevel();
        const Vec2 spawn = GameDataManager::Instance()->levelCurrentSpawnPosition;
        h.Frames(SETTLE_FRAMES);
        const Vec2 tile = h.Position();
        const std::size_t from = h.log->states.size();
        h.player->TileIdEffect(c.tile, tile, {0.0f, 0.0f});
        EXPECT_EQ(h.SoundCount(c.sound), 1);
        // The bomb bursts over its tile; the saw's puff covers the runner as it vanishes.
        const std::string tileName = c.tile;
        EXPECT_EQ(ShownAt(h, PlayerManager::EFFECT_EXPLOSION, {tile.x, tile.y + PlayerManager::EFFECT_RISE}),
                  tileName == GameDataManager::ITEM_DEAD_00);
        EXPECT_EQ(ShownAt(h, PlayerManager::EFFECT_EXPLOSION, tile), tileName == GameDataManager::ITEM_DEAD_02);
        ASSERT_TRUE(h.RunUntil([&] { return h.player->currentState == PlayerState::WAIT; }, 200));
        const std::vector<PlayerState> seen(h.log->states.begin() + static_cast<long>(from), h.log->states.end());
        EXPECT_EQ(seen, c.sequence);
        EXPECT_EQ(h.Position(), spawn);
        EXPECT_EQ(h.player->Place().Rotation(), h.player->originalRotationValue());
        EXPECT_TRUE(h.player->playerCollider()->IsEnabled());
        EXPECT_EQ(h.player->playerSprite()->sortingOrder, PlayerManager::SORTING_ORDER_DEFAULT);
        EXPECT_EQ(h.CurrentClip(), PlayerManager::CLIP_IDLE);
        EXPECT_EQ(h.gameplay->currentState(), GamePlayState::CONTINUE);
        ASSERT_TRUE(h.RunUntil([&] { return h.player->currentState == PlayerState::RUN; }, 240))
            << "the gameplay restarts the character";
        EXPECT_EQ(h.gameplay->LevelAttempts(), GamePlayManager::LEVEL_ATTEMPTS - 1);
    }
}

// The hop, the spin per frame, the sorting order and the fall through the level.
TEST(ContactsTest, AnInjuredCharacterHopsSpinsAndFallsThroughTheLevel) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    const float y0 = h.Position().y;
    const int landings = h.SoundCount("landing");
    h.player->TileIdEffect(GameDataManager::ITEM_DEAD_01, h.Position(), {0.0f, 0.0f});
    h.Frames(1);
    ASSERT_EQ(h.player->currentState, PlayerState::INJURED);
    EXPECT_EQ(h.CurrentClip(), PlayerManager::CLIP_INJURIED);
    EXPECT_FALSE(h.player->playerCollider()->IsEnabled());
    EXPECT_EQ(h.player->playerBody()->PendingForce(),
              Vec2(0.0f, static_cast<float>(h.player->jumpForce) * PlayerManager::INJURED_HOP_FACTOR));
    const int spinFrames = 6;
    h.Frames(spinFrames);
    EXPECT_EQ(h.player->Place().Rotation(), -PlayerManager::INJURED_SPIN_DEGREES * spinFrames);
    EXPECT_EQ(h.player->playerSprite()->sortingOrder, PlayerManager::SORTING_ORDER_INJURED);
    EXPECT_GT(h.Position().y, y0) << "the hop";
    ASSERT_TRUE(h.RunUntil([&] { return h.player->currentState != PlayerState::INJURED; }, 200));
    EXPECT_EQ(h.player->currentState, PlayerState::DEAD);
    EXPECT_LE(h.Position().y, 0.0f);
    EXPECT_EQ(h.SoundCount("landing"), landings) << "it fell through the floor without landing";
}

// The level's time running out while an injured character falls through the floor used to switch
// its shape back on inside the ground: a landing sound, a puff and a second hop. It now falls
// on, silently, to its final death. The gameplay's END_LEVEL (a reload through the application
// flow) is not part of this scene, so its listener is taken off.
TEST(ContactsTest, TimeRunningOutDuringAnInjuryFallKeepsTheCharacterFallingSilently) {
    struct Case {
        const char* where;
        float below;      ///< how far under its standing height the falling character has come
        int extraFrames;  ///< frames after that before the time-out
    };
    // The floor of "flat" fills y 0..24; the character stands on it. Frames and physics steps do
    // not keep step (60 and 50 a second), so the time-out comes in two frames in a row, and one of
    // them is followed by a physics step.
    const Case cases[] = {{"sinking into the floor's top", 1.0f, 0},
                          {"sinking into the floor's top, a frame later", 1.0f, 1},
                          {"inside the floor", 20.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        PlayerHarness h("flat");
        h.StartLevel();
        h.Frames(SETTLE_FRAMES);
        h.player->PlayerEvent.Disconnect(h.gameplay, &GamePlayManager::PlayerEvent);
        const float standing = h.Position().y;
        h.player->TileIdEffect(GameDataManager::ITEM_DEAD_01, h.Position(), {0.0f, 0.0f});
        h.Frames(2);  // past the hop's top
        ASSERT_TRUE(h.RunUntil([&] { return h.Position().y < standing - c.below; }, 200));
        h.Frames(c.extraFrames);
        ASSERT_EQ(h.player->currentState, PlayerState::INJURED);
        const int landings = h.SoundCount("landing");
        const std::size_t puffs = h.ShownEffects(PlayerManager::EFFECT_LANDING).size();
        const std::size_t from = h.log->states.size();

        auto* inFrame = h.refs.managers->Add<CallInFrame>();
        inFrame->call = [&] { EventTestAccess::Publish(h.hud->countDownTimer->CountDownEvent); };
        float highestUpwardSpeed = 0.0f;
        const bool ended = h.RunUntil(
            [&] {
                highestUpwardSpeed = std::max(highestUpwardSpeed, h.Velocity().y);
                EXPECT_FALSE(h.player->playerCollider()->IsEnabled()) << "at y " << h.Position().y;
                return h.player->currentState == PlayerState::TIME_OVER_DEAD;
            },
            200);
        ASSERT_TRUE(ended);
        EXPECT_TRUE(h.player->timeOver());
        const std::vector<PlayerState> seen(h.log->states.begin() + static_cast<long>(from), h.log->states.end());
        EXPECT_EQ(seen, (std::vector<PlayerState>{PlayerState::DEAD, PlayerState::TIME_OVER_DEAD}));
        EXPECT_EQ(h.SoundCount("landing"), landings) << "no landing inside the floor";
        EXPECT_EQ(h.ShownEffects(PlayerManager::EFFECT_LANDING).size(), puffs);
        EXPECT_LE(highestUpwardSpeed, 0.0f) << "no second hop";
        EXPECT_LE(h.Position().y, 0.0f);
        EXPECT_EQ(h.gameplay->currentState(), GamePlayState::WAIT) << "the time-over panel is up";
    }
}

// The probe finds the explosive item on the ledge of "tube" at cell (24, 4).
TEST(ContactsTest, AnExplosiveTileFoundByTheProbeInjuresTheCharacter) {
    PlayerHarness h("tube");
    h.StartLevel();
    ASSERT_TRUE(h.RunUntil([&] { return h.log->Count(PlayerState::INJURED) > 0; }, 600));
    const Vec2 tile = h.CellCentre(24, 4);
    EXPECT_TRUE(ShownAt(h, PlayerManager::EFFECT_EXPLOSION, {tile.x, tile.y + PlayerManager::EFFECT_RISE}));
    EXPECT_EQ(h.SoundCount("explosion"), 1);
    EXPECT_EQ(h.map->GetTile(24, 4, GamePlayManager::PROBE_LAYER), -1) << "the item is used up";
}

// Each pass of the "Run" clip through its step frame gives one puff and one step sound, however
// many frames the clip stays on it.
TEST(ContactsTest, RunningRaisesDustOncePerStride) {
    PlayerHarness h("flat");
    h.StartLevel();
    h.Frames(SETTLE_FRAMES);
    const int steps = h.SoundCount("step_00");
    int strides = 0;
    int framesOnStepFrame = 0;
    int last = h.player->animator->CurrentFrame();
    bool dustAtStride = true;
    for (int i = 0; i < 180; ++i) {
        h.Frames(1);
        const int frame = h.player->animator->CurrentFrame();
        if (frame == PlayerManager::STEP_ON_DUST_FRAME) ++framesOnStepFrame;
        if (frame == PlayerManager::STEP_ON_DUST_FRAME && last != frame) {
            ++strides;
            const Vec2 at = h.Position();
            dustAtStride = dustAtStride && ShownAt(h, PlayerManager::EFFECT_STEP_ON_DUST, PuffBehind(at, h.player->facing));
        }
        last = frame;
    }
    ASSERT_GT(strides, 3);
    EXPECT_GT(framesOnStepFrame, strides) << "the clip shows its step frame for several frames";
    EXPECT_EQ(h.SoundCount("step_00") - steps, strides);
    EXPECT_TRUE(dustAtStride);
}

}  // namespace
}  // namespace tw::player_test
