// The tile probe on the fixture map probe.tmx: the character is walked across row 1 at running
// speed, one physics step at a time, and the probe's actions and events are checked.
#include <cmath>

#include "GameplayTestScene.h"
#include "engine/api/Clock.h"

namespace tw {
namespace {

using testing_gameplay::CellCentre;
using testing_gameplay::GameplayTest;
using testing_gameplay::TILE;

constexpr float RUN_STEP = 220.0f * 0.02f;  // top running speed, per physics step
constexpr int EMPTY = -1;

class TileProbeTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        scene.levelFiles[2] = "probe.tmx";
        EnterLevel(2);
        RunToPlaying();
    }

    void StepPhysics() {
        const long long steps = GameClock().Step();
        while (GameClock().Step() == steps) engine.RunFrame();
    }

    /// Walks the character's centre from the middle of cell (fromX, row) to the middle of (toX, row).
    void Walk(int fromX, int toX, int row) {
        const float y = CellCentre(0, row).y;
        const float end = CellCentre(toX, row).x;
        const float dir = toX > fromX ? 1.0f : -1.0f;
        for (float x = CellCentre(fromX, row).x; (end - x) * dir >= 0.0f; x += dir * RUN_STEP) {
            scene.character->Place().SetPosition({x, y, 0.0f});
            StepPhysics();
        }
    }

    int TileEvents(const std::string& name) const {
        int n = 0;
        for (const auto& t : scene.log->tiles) n += t.name == name;
        return n;
    }
    const testing_gameplay::GameplayLog::Tile* LastTileEvent(const std::string& name) const {
        for (auto it = scene.log->tiles.rbegin(); it != scene.log->tiles.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
};

TEST_F(TileProbeTest, AdjacentCoinsEachScoreOnceAndLeaveTheirCellsEmpty) {
    Walk(1, 4, 1);
    EXPECT_EQ(scene.data->currentScore, 20);
    EXPECT_EQ(testing_ui::CountPlayed("coin_00"), 2);
    EXPECT_EQ(scene.Cell(2, 1), EMPTY);
    EXPECT_EQ(scene.Cell(3, 1), EMPTY);
    ASSERT_EQ(TileEvents(GameDataManager::COIN_NORMAL), 2);
    // The event gives the centre of the coin's cell.
    EXPECT_EQ(scene.log->tiles[0].coords, (Vec2{2 * TILE + 12.0f, TILE + 12.0f}));
    EXPECT_EQ(scene.log->tiles[1].coords, (Vec2{3 * TILE + 12.0f, TILE + 12.0f}));
    Walk(4, 1, 1);
    EXPECT_EQ(scene.data->currentScore, 20) << "cleared cells do not score again";
}

TEST_F(TileProbeTest, ATubeCoinScoresOnlyInsideATube) {
    Report(PlayerState::RUN);
    Walk(4, 5, 1);
    EXPECT_EQ(scene.data->currentScore, 0);
    EXPECT_EQ(scene.Cell(5, 1), 11) << "the coin stays";
    EXPECT_EQ(TileEvents(GameDataManager::COIN_TUBE), 1) << "and is still announced";
    Walk(5, 4, 1);
    Report(PlayerState::ON_TUBE);
    Walk(4, 5, 1);
    EXPECT_EQ(scene.data->currentScore, 10);
    EXPECT_EQ(scene.Cell(5, 1), EMPTY);
    EXPECT_EQ(testing_ui::CountPlayed("coin_00"), 1);
}

TEST_F(TileProbeTest, WavesSplashAndACollectedStarBecomesTile76AndMovesTheRespawnPoint) {
    Walk(5, 7, 1);
    EXPECT_EQ(testing_ui::CountPlayed("splash_00"), 1);
    EXPECT_EQ(scene.Cell(7, 1), GamePlayManager::COLLECTED_STAR_TILE);
    EXPECT_EQ(TileEvents(GameDataManager::ITEM_STAR), 1);
    // The HUD recorded the star's cell and announced it; the gameplay made it the respawn point.
    EXPECT_EQ(scene.data->levelCurrentSpawnPosition, (Vec2{7 * TILE + 12.0f, TILE + 12.0f}));
    // Standing on: nothing new. Leaving and coming back: tile 76, which is no star.
    Walk(7, 8, 1);
    Walk(8, 7, 1);
    EXPECT_EQ(TileEvents(GameDataManager::ITEM_STAR), 1);
    EXPECT_EQ(scene.Cell(7, 1), GamePlayManager::COLLECTED_STAR_TILE);
}

TEST_F(TileProbeTest, TubeTilesSetTheDirectionThatLaterEventsCarry) {
    Walk(8, 9, 1);
    const auto* tube = LastTileEvent(GameDataManager::TUBE_IN_OUT);
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(tube->tube, (Vec2{1.0f, 0.0f})) << "course on both sides: the right one wins";
    Walk(9, 11, 1);
    const auto* item = LastTileEvent(GameDataManager::ITEM_X2);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->tube, (Vec2{1.0f, 0.0f}));
    EXPECT_EQ(scene.Cell(11, 1), EMPTY);
    // A tube mouth with its course below.
    scene.PlaceCharacter(12, 3);
    StepPhysics();
    EXPECT_EQ(scene.gameplay->tubeDirection(), (Vec2{0.0f, -1.0f}));
}

TEST_F(TileProbeTest, ItemX2DoublesCoinsButTheSoundFollowsTheCoinsOwnValue) {
    Walk(10, 11, 1);
    // The power is on once the item has flown to the HUD's slot.
    ASSERT_TRUE(testing_gameplay::RunUntil(
        engine, [&] { return scene.gameplay->currentItem() == GameDataManager::ITEM_X2; }, 300));
    Walk(11, 13, 1);
    EXPECT_EQ(scene.data->currentScore, 200);
    EXPECT_EQ(testing_ui::CountPlayed("coin_01"), 1);
    scene.gameplay->CoinScore(GamePlayManager::COIN_SCORE);
    EXPECT_EQ(scene.data->currentScore, 220);
    EXPECT_EQ(testing_ui::CountPlayed("coin_00"), 1);
}

TEST_F(TileProbeTest, TheGoalEntersInGoalBeforeItIsAnnouncedAndStopsTheProbe) {
    Walk(13, 14, 1);
    const auto* goal = LastTileEvent(GameDataManager::GOAL);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->stateAtEvent, GamePlayState::IN_GOAL);
    const std::size_t events = scene.log->tiles.size();
    Walk(14, 2, 1);  // back over the coins: the probe no longer runs
    EXPECT_EQ(scene.log->tiles.size(), events);
    EXPECT_EQ(scene.Cell(2, 1), 10);
}

TEST_F(TileProbeTest, PassThroughPlatformsBelowTheCharacterWinOverThoseAbove) {
    // Platforms in rows 2 and 4 of column 4.
    struct Case {
        int row;
        float expectedY;
    };
    for (const Case c : {Case{1, 4 * TILE}, Case{2, 4 * TILE}, Case{3, 2 * TILE}}) {
        SCOPED_TRACE(c.row);
        scene.PlaceCharacter(4, c.row);
        const Vec2 target = scene.gameplay->CheckPassThroughPlatform(1);
        EXPECT_EQ(target, (Vec2{CellCentre(4, c.row).x, c.expectedY}));
    }
    EXPECT_EQ(testing_ui::CountPlayed("bubble"), 3);
    scene.PlaceCharacter(8, 5);
    EXPECT_EQ(scene.gameplay->CheckPassThroughPlatform(-1), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(testing_ui::CountPlayed("bubble"), 3);
}

}  // namespace
}  // namespace tw
