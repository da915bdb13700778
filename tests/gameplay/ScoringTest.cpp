// Coin effects and the magnet: the sprites taken from the pools, how they move and what they score.
#include "EventTestAccess.h"
#include "GameplayTestScene.h"
#include "engine/api/Clock.h"

namespace tw {
namespace {

using testing_gameplay::GameplayTest;
using testing_gameplay::TILE;

constexpr int EMPTY = -1;
constexpr int COIN_NORMAL_TILE = 10;

class ScoringTest : public GameplayTest {
protected:
    void Enter(const char* file) {
        scene.levelFiles[3] = file;
        EnterLevel(3);
        RunToPlaying();
    }
    void StepPhysics() {
        const long long steps = GameClock().Step();
        while (GameClock().Step() == steps) engine.RunFrame();
    }
    void ProbeAt(int x, int y) {
        scene.PlaceCharacter(x, y);
        StepPhysics();
    }
    float Y(SceneObject* o) const { return o->Place().Position().y; }
    void Magnet(bool on) { EventTestAccess::Publish(scene.hud->HUD_Event, GameDataManager::ITEM_MAGNET, on); }
};

TEST_F(ScoringTest, ACoinEffectRisesTenUnitsAStepAndEndsTwoAndAHalfTilesAboveItsCell) {
    Enter("probe.tmx");
    ProbeAt(2, 1);
    ASSERT_EQ(scene.gameplay->itemCoinEffectList().size(), 1u);
    SceneObject* effect = scene.gameplay->itemCoinEffectList()[0];
    EXPECT_EQ(effect->Name(), GameDataManager::COIN_NORMAL);
    std::vector<float> heights{Y(effect)};
    while (effect->IsShown()) {
        StepPhysics();
        if (effect->IsShown()) heights.push_back(Y(effect));
    }
    // Taken inside the probe's physics step, it moves twice in that step: once as the routine
    // starts and once more when the step's physics-step waits resume. From the cell's bottom (24):
    EXPECT_EQ(heights, (std::vector<float>{44, 54, 64, 74, 84}));
    EXPECT_EQ(heights.back() - TILE, 2.5f * TILE);
    EXPECT_EQ(effect->Place().Position(), scene.pooler->Place().Position());
    EXPECT_TRUE(scene.gameplay->itemCoinEffectList().empty());
}

// Each collected coin starts one more instance of the routine, and every instance moves every
// effect: with one in flight an effect rises 10 a step, with two in flight 20.
TEST_F(ScoringTest, TwoCoinEffectsInFlightRiseTwiceAsFast) {
    Enter("probe.tmx");
    ProbeAt(2, 1);
    SceneObject* first = scene.gameplay->itemCoinEffectList()[0];
    EXPECT_EQ(Y(first), 44.0f);
    ProbeAt(2, 1);  // the cleared cell
    EXPECT_EQ(Y(first), 54.0f);
    ProbeAt(3, 1);
    ASSERT_EQ(scene.gameplay->itemCoinEffectList().size(), 2u);
    SceneObject* second = scene.gameplay->itemCoinEffectList()[1];
    EXPECT_NE(first, second);
    // In this step the new routine's first pass and both routines' resumed passes moved `first`.
    EXPECT_EQ(Y(first), 84.0f);
    EXPECT_EQ(Y(second), 54.0f);
    StepPhysics();
    EXPECT_FALSE(first->IsShown());
    EXPECT_EQ(Y(second), 74.0f);
    StepPhysics();
    EXPECT_FALSE(second->IsShown());
    EXPECT_TRUE(scene.gameplay->itemCoinEffectList().empty());
    EXPECT_EQ(scene.data->currentScore, 20);
}

TEST_F(ScoringTest, TheMagnetsFirstWindowIsClampedAtTheMapsCornerAndStillSevenCellsWide) {
    Enter("magnet.tmx");
    scene.PlaceCharacter(1, 1);
    Magnet(true);
    // Window: columns 0..6, rows 0..6 (not -2..4): the extra coin at (0, 0) and the coin at (6, 6).
    EXPECT_EQ(scene.gameplay->itemMagneticList().size(), 2u);
    EXPECT_EQ(scene.Cell(0, 0), EMPTY);
    EXPECT_EQ(scene.Cell(6, 6), EMPTY);
    EXPECT_EQ(scene.Cell(7, 0), COIN_NORMAL_TILE);
    EXPECT_EQ(scene.Cell(0, 7), COIN_NORMAL_TILE);
    ASSERT_TRUE(testing_gameplay::RunUntil(engine, [&] { return scene.gameplay->itemMagneticList().empty(); }));
    EXPECT_EQ(scene.data->currentScore, 110);
    EXPECT_EQ(testing_ui::CountPlayed("coin_01"), 1);
    EXPECT_EQ(testing_ui::CountPlayed("coin_00"), 1);
}

TEST_F(ScoringTest, MovingRightWithTheMagnetScansTheColumnThatComesWithinReach) {
    Enter("magnet.tmx");
    scene.PlaceCharacter(1, 1);
    Magnet(true);
    for (int x = 2; x <= 3; ++x) ProbeAt(x, 1);
    EXPECT_EQ(scene.Cell(7, 0), COIN_NORMAL_TILE);
    ProbeAt(4, 1);
    EXPECT_EQ(scene.Cell(7, 0), EMPTY);
    EXPECT_EQ(scene.Cell(0, 7), COIN_NORMAL_TILE);
}

TEST_F(ScoringTest, CoinsInFlightVanishWithoutScoringWhenTheMagnetEnds) {
    Enter("magnet.tmx");
    scene.PlaceCharacter(1, 1);
    Magnet(true);
    const std::vector<SceneObject*> lifted = scene.gameplay->itemMagneticList();
    ASSERT_EQ(lifted.size(), 2u);
    Magnet(false);
    EXPECT_TRUE(scene.gameplay->itemMagneticList().empty());
    for (SceneObject* coin : lifted) EXPECT_FALSE(coin->IsShown());
    testing_gameplay::RunSeconds(engine, 1.0f);
    EXPECT_EQ(scene.data->currentScore, 0);
    EXPECT_EQ(scene.Cell(0, 0), EMPTY) << "released coins do not go back to the map";
}

TEST_F(ScoringTest, DyingWithTheMagnetReleasesItsCoinsAndDropsTheItem) {
    Enter("magnet.tmx");
    scene.PlaceCharacter(1, 1);
    Magnet(true);
    Report(PlayerState::DEAD);
    EXPECT_TRUE(scene.gameplay->itemMagneticList().empty());
    EXPECT_TRUE(scene.gameplay->currentItem().empty());
    testing_gameplay::RunSeconds(engine, 1.0f);
    EXPECT_EQ(scene.data->currentScore, 0);
}

}  // namespace
}  // namespace tw
