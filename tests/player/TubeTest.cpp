// Tube travel: entry rotations and speed, bends, exits, placement on tile positions, hazards and
// the time running out inside a tube. The table tests announce tiles as the tile probe would; the
// fixture level "tube" lets the real probe drive a whole trip.
#include "PlayerHarness.h"

namespace tw::player_test {
namespace {

constexpr int SETTLE_FRAMES = 30;
constexpr float STEP = 24.0f;

/// A running character on the flat floor, then drawn into a tube at its current cell.
class TubeTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.StartLevel();
        h.Frames(SETTLE_FRAMES);
        mouth = h.Position();
    }
    void Enter(Vec2 direction) {
        h.player->TileIdEffect(GameDataManager::TUBE_IN_OUT, mouth, direction);
        ASSERT_EQ(h.player->currentState, PlayerState::ENTRY_TUBE);
        h.Frames(1);
        ASSERT_EQ(h.player->currentState, PlayerState::ON_TUBE);
    }
    PlayerHarness h{"flat"};
    Vec2 mouth;
};

TEST(TubeTableTest, EntryTurnsTheCharacterToTheTubeAndCarriesItAt550) {
    struct Case {
        Vec2 direction;
        float rotation;
    };
    const Case cases[] = {
        {{1.0f, 0.0f}, -90.0f}, {{-1.0f, 0.0f}, 90.0f}, {{0.0f, -1.0f}, 180.0f}, {{0.0f, 1.0f}, 0.0f},
        {{1.0f, 1.0f}, -90.0f}, {{-1.0f, -1.0f}, 270.0f},  // diagonal mouths: both turns, both axes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << c.direction.x << "," << c.direction.y);
        PlayerHarness run("flat");
        run.StartLevel();
        run.Frames(SETTLE_FRAMES);
        const Vec2 at = run.Position();
        const int ventolin = run.SoundCount("ventolin");
        run.player->TileIdEffect(GameDataManager::TUBE_IN_OUT, at, c.direction);
        EXPECT_EQ(run.SoundCount("ventolin"), ventolin + 1);
        run.Frames(1);
        ASSERT_EQ(run.player->currentState, PlayerState::ON_TUBE);
        EXPECT_EQ(run.player->Place().Rotation(), c.rotation);
        EXPECT_EQ(run.Position(), at) << "snapped onto the mouth";
        EXPECT_EQ(run.CurrentClip(), PlayerManager::CLIP_ON_TUBE);
        EXPECT_EQ(run.player->playerSprite()->sortingOrder, PlayerManager::SORTING_ORDER_TUBE);
        EXPECT_EQ(run.player->playerBody()->GravityScale(), 0.0f);
        EXPECT_FALSE(run.player->playerCollider()->IsEnabled());
        EXPECT_TRUE(CameraManager::Instance()->followTarget == &CameraManager::FollowPlayerOnTube);
        EXPECT_FALSE(run.hud->panel(GameDataManager::PANEL_CONTROLS)->Owner()->IsShown());
        run.Frames(3);
        EXPECT_EQ(run.Velocity(), c.direction * PlayerManager::TUBE_VELOCITY);
    }
}

// A bend turns by a right angle: from vertical travel only the bend's x counts, from horizontal
// only its y. The character lands one tile past the bend, or rests there when the bend offers no
// turn.
TEST(TubeTableTest, ABendTurnsByARightAngleAndPlacesTheCharacterOneTilePast) {
    struct Case {
        Vec2 travel;
        Vec2 bend;
        Vec2 after;
        float rotation;
    };
    const Case cases[] = {
        {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, -90.0f},
        {{0.0f, 1.0f}, {-1.0f, -1.0f}, {-1.0f, 0.0f}, 90.0f},
        {{1.0f, 0.0f}, {-1.0f, -1.0f}, {0.0f, -1.0f}, 180.0f},
        {{-1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, 0.0f},
        {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, 0.0f},   // no x at a bend reached vertically
        {{1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, 0.0f},   // no y at a bend reached horizontally
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "travel " << c.travel.x << "," << c.travel.y << " bend "
                                          << c.bend.x << "," << c.bend.y);
        PlayerHarness run("flat");
        run.StartLevel();
        run.Frames(SETTLE_FRAMES);
        run.player->TileIdEffect(GameDataManager::TUBE_IN_OUT, run.Position(), c.travel);
        run.Frames(1);
        run.Frames(4);  // travelling: the bend is announced wherever the body has got to
        const Vec2 bendTile = run.Position() + Vec2{3.0f, -2.0f};
        run.player->TileIdEffect(GameDataManager::TUBE_CHANGE_DIRECTION, bendTile, c.bend);
        ASSERT_EQ(run.player->currentState, PlayerState::ON_TUBE_CHANGE_DIRECTION);
        run.Frames(1);
        ASSERT_EQ(run.player->currentState, PlayerState::ON_TUBE);
        EXPECT_EQ(run.player->currentTubeDirection(), c.after);
        EXPECT_EQ(run.Position(), bendTile + c.after * STEP);
        EXPECT_EQ(run.player->Place().Rotation(), c.rotation);
        run.Frames(3);
        EXPECT_EQ(run.Velocity(), c.after * PlayerManager::TUBE_VELOCITY);
    }
}

// Horizontal exits leave the character facing the way it travelled; vertical ones keep its facing.
TEST(TubeTableTest, AnExitPlacesTheCharacterOneTileBeyondAndRestoresIt) {
    struct Case {
        Vec2 travel;
        int facingAfter;
    };
    const Case cases[] = {
        {{1.0f, 0.0f}, 1}, {{-1.0f, 0.0f}, -1}, {{0.0f, 1.0f}, 1}, {{0.0f, -1.0f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "travel " << c.travel.x << "," << c.travel.y);
        PlayerHarness run("flat");
        run.StartLevel();
        run.Frames(SETTLE_FRAMES);
        ASSERT_EQ(run.player->facing, 1);
        run.player->TileIdEffect(GameDataManager::TUBE_IN_OUT, run.Position(), c.travel);
        run.Frames(5);
        const Vec2 exitTile = run.Position() + Vec2{5.0f, 7.0f};
        run.player->TileIdEffect(GameDataManager::TUBE_EXIT, exitTile, {0.0f, 0.0f});
        ASSERT_EQ(run.player->currentState, PlayerState::EXIT_TUBE);
        EXPECT_EQ(run.CurrentClip(), PlayerManager::CLIP_FALLEN);
        run.Frames(1);
        EXPECT_EQ(run.Position(), exitTile + c.travel * STEP);
        EXPECT_EQ(run.player->facing, c.facingAfter);
        EXPECT_EQ(run.player->direction(), c.facingAfter);
        EXPECT_EQ(run.player->Place().LocalScale().x, static_cast<float>(c.facingAfter));
        EXPECT_EQ(run.Velocity(), Vec2(0.0f, 0.0f));
        EXPECT_EQ(run.player->Place().Rotation(), run.player->originalRotationValue());
        EXPECT_EQ(run.player->playerBody()->GravityScale(), run.player->currentGravityScale());
        EXPECT_TRUE(run.player->playerCollider()->IsEnabled());
        EXPECT_FALSE(run.player->playerCollider()->IsSensor());
        EXPECT_EQ(run.player->playerSprite()->sortingOrder, PlayerManager::SORTING_ORDER_DEFAULT);
        EXPECT_TRUE(run.player->currentPlatformControl == &PlayerManager::MouseInput);
        EXPECT_EQ(run.player->currentState, PlayerState::EXIT_TUBE) << "until the ground check";
        EXPECT_TRUE(CameraManager::Instance()->followTarget == &CameraManager::FollowPlayer);
        EXPECT_TRUE(run.hud->panel(GameDataManager::PANEL_CONTROLS)->Owner()->IsShown());
    }
}

TEST_F(TubeTest, TubeTilesOutsideATubeOnlyDrawInAtAMouth) {
    for (const char* tile : {GameDataManager::TUBE_EXIT, GameDataManager::TUBE_CHANGE_DIRECTION}) {
        h.player->TileIdEffect(tile, mouth, {1.0f, 0.0f});
        EXPECT_EQ(h.player->currentState, PlayerState::RUN) << tile;
        EXPECT_TRUE(h.player->currentPlatformControl == &PlayerManager::MouseInput) << tile;
    }
    h.player->TileIdEffect(GameDataManager::TUBE_IN_OUT, mouth, {1.0f, 0.0f});
    EXPECT_EQ(h.player->currentState, PlayerState::ENTRY_TUBE);
}

// Sounds and effects of a hazard still play, but the character travels on unharmed.
TEST_F(TubeTest, HazardsCannotReachACharacterInATube) {
    Enter({1.0f, 0.0f});
    struct Case {
        const char* tile;
        const char* sound;
    };
    const Case cases[] = {{GameDataManager::ITEM_DEAD_00, "explosion"},
                          {GameDataManager::ITEM_DEAD_01, "spike"},
                          {GameDataManager::ITEM_DEAD_02, "ouch_00"}};
    for (const Case& c : cases) {
        const std::size_t events = h.log->states.size();
        const int sounds = c.sound ? h.SoundCount(c.sound) : 0;
        h.player->TileIdEffect(c.tile, h.Position(), {1.0f, 0.0f});
        EXPECT_EQ(h.player->currentState, PlayerState::ON_TUBE) << c.tile;
        EXPECT_EQ(h.player->previousState, PlayerState::ON_TUBE) << c.tile;
        ASSERT_EQ(h.log->states.size(), events + 1) << c.tile;
        EXPECT_EQ(h.log->states.back(), PlayerState::ON_TUBE) << "reported once more";
        if (c.sound) {
            EXPECT_EQ(h.SoundCount(c.sound), sounds + 1) << c.tile;
        }
        h.Frames(2);
        EXPECT_EQ(h.player->currentState, PlayerState::ON_TUBE) << c.tile;
        EXPECT_EQ(h.Velocity(), Vec2(PlayerManager::TUBE_VELOCITY, 0.0f)) << c.tile;
    }
    EXPECT_EQ(h.ShownEffects(PlayerManager::EFFECT_EXPLOSION).size(), 2u) << "the bomb's and the saw's";
}

// TIME_OVER is never refused: gravity, rotation and shape come back and the injury starts; from
// then on tube tiles do nothing.
TEST_F(TubeTest, TimeRunningOutInATubeRestoresTheCharacterAndInjuresIt) {
    Enter({1.0f, 0.0f});
    h.Frames(2);
    h.gameplay->CountDownEvent();
    EXPECT_TRUE(h.player->timeOver());
    EXPECT_EQ(h.player->currentState, PlayerState::ITEM_DEAD_BY_TIMEOVER);
    EXPECT_EQ(h.player->playerBody()->GravityScale(), h.player->currentGravityScale());
    EXPECT_EQ(h.player->Place().Rotation(), h.player->originalRotationValue());
    EXPECT_TRUE(h.player->playerCollider()->IsEnabled());
    EXPECT_EQ(h.player->playerSprite()->sortingOrder, PlayerManager::SORTING_ORDER_DEFAULT);
    h.Frames(1);
    EXPECT_EQ(h.player->currentState, PlayerState::INJURED);
    EXPECT_FALSE(h.player->playerCollider()->IsEnabled());
    for (const char* tile : {GameDataManager::TUBE_CHANGE_DIRECTION, GameDataManager::TUBE_EXIT,
                             GameDataManager::TUBE_IN_OUT}) {
        h.player->TileIdEffect(tile, h.Position(), {0.0f, 1.0f});
        EXPECT_EQ(h.player->currentState, PlayerState::INJURED) << tile;
    }
}

// The real probe drives a trip on the fixture: mouth at cell (6, 1) going right past a tube coin
// and a spike, bend at (14, 1) going up, exit at (14, 5), out at (14, 6), then onto the ledge. A
// tile announced in a physics step is acted on by the control slot in the same frame's update, so
// each placement is checked at the end of the frame that announced the tile.
TEST(TubeTripTest, TheProbeCarriesTheCharacterThroughTheTubeOnTilePositions) {
    PlayerHarness h("tube");
    h.StartLevel();
    auto reported = [&](PlayerState s) { return [&h, s] { return h.log->Count(s) > 0; }; };
    ASSERT_TRUE(h.RunUntil(reported(PlayerState::ON_TUBE), 300));
    EXPECT_EQ(h.Position(), h.CellCentre(6, 1)) << "on the mouth";
    EXPECT_EQ(h.player->currentTubeDirection(), Vec2(1.0f, 0.0f));

    ASSERT_TRUE(h.RunUntil(reported(PlayerState::ON_TUBE_CHANGE_DIRECTION), 120));
    EXPECT_EQ(h.player->currentState, PlayerState::ON_TUBE);
    EXPECT_EQ(h.Position(), h.CellCentre(14, 2)) << "one tile past the bend";
    EXPECT_EQ(h.player->currentTubeDirection(), Vec2(0.0f, 1.0f));
    EXPECT_EQ(h.SoundCount("spike"), 1) << "the spike inside the tube sounds";
    EXPECT_EQ(GameDataManager::Instance()->currentScore, GamePlayManager::COIN_SCORE) << "the tube coin";

    ASSERT_TRUE(h.RunUntil(reported(PlayerState::EXIT_TUBE), 120));
    EXPECT_EQ(h.Position(), h.CellCentre(14, 6)) << "one tile beyond the exit";
    EXPECT_TRUE(h.player->currentPlatformControl == &PlayerManager::MouseInput);

    const float ledgeStanding = h.CellCentre(20, 4).y;
    ASSERT_TRUE(h.RunUntil([&] { return h.Position().x > h.CellCentre(16, 4).x; }, 120));
    ASSERT_TRUE(h.RunUntil([&] { return std::fabs(h.Position().y - ledgeStanding) < 0.5f; }, 120))
        << "the character lands on the ledge";
    EXPECT_EQ(h.player->currentState, PlayerState::RUN);
    EXPECT_EQ(h.log->Count(PlayerState::INJURED), 0);
    EXPECT_EQ(h.log->Count(PlayerState::ITEM_DEAD_01), 0) << "a refused hazard reports ON_TUBE";
}

}  // namespace
}  // namespace tw::player_test
