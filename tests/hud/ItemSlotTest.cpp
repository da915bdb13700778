// The item slot: flights from the tile, arrival, replacement and renewal, the draining ring.
#include <gtest/gtest.h>

#include "HudTestScene.h"
#include "engine/api/Clock.h"

namespace tw {
namespace {

using Events = std::vector<std::pair<std::string, bool>>;
// Follows a picked item through the HUD: it flies from its tile to the slot, switches on when it
// arrives, drains the ring and ends in the dock. Pick starts this through TileIdEffect, and a log
// connected to HUD_Event records the on and off events in order. Flight and ring advance with
// physics steps, so waiting is measured in steps of the game clock and not in frames. The current
// item changes only on arrival, which means an earlier item stays in the slot while the next one
// is flying.
const std::string X2 = GameDataManager::ITEM_X2;
const std::string MAGNET = GameDataManager::ITEM_MAGNET;
// The ring's first step runs inside the arrival, so a fresh item shows one tick less than full.
const float X2_FRESH_RING = 1.0f - 0.1f / 35.0f;
// Each tick takes 0.1 off the duration, so the magnet's ring shows 1 - 0.1 / 50 = 0.998 on
// arrival.
const float MAGNET_FRESH_RING = 1.0f - 0.1f / 50.0f;

class ItemSlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Open(engine);
        engine.RunFrame();
        // Connected after the setup frame, so the log holds only what the test itself causes.
        scene.hud->HUD_Event.Connect(scene.log, &testing_ui::HudEventLog::OnHudEvent);
    }
    /// Physics steps until the slot holds `item` (at most `limit`); returns the steps taken.
    int StepsUntilInSlot(const std::string& item, int limit = 200) {
        // Returns 0 at once if the item is already in the slot, so it cannot wait for a renewal. A
        // result of `limit` or more means the item did not arrive.
        const long long start = GameClock().Step();
        while (scene.hud->currentItem() != item && GameClock().Step() - start < limit) engine.RunFrame();
        return static_cast<int>(GameClock().Step() - start);
    }
    Vec3 At(const std::string& item) { return scene.hud->item(item)->Place().Position(); }
    // Lifts a flat position to z = 0 so that it can be compared with an item's full position.
    static Vec3 At(Vec2 p) { return {p.x, p.y, 0.0f}; }
    float Ring() { return scene.hud->hudRing()->fillAmount; }
    void Pick(const std::string& item, Vec2 tile = {40.0f, -300.0f}) {
        scene.hud->TileIdEffect(item, tile, {});
    }

    Engine engine{EngineConfig{}};
    testing_ui::HudScene scene;
};

TEST_F(ItemSlotTest, APickedItemFliesFromItsTileAndSwitchesOnInTheSlot) {
    const Vec2 slot = scene.Slot();
    Pick(X2);
    // Put at the tile, then the flight's first step (a tenth of the way) runs at once.
    EXPECT_FLOAT_EQ(At(X2).x, 40.0f + (slot.x - 40.0f) * 0.1f);
    EXPECT_FLOAT_EQ(At(X2).y, -300.0f + (slot.y + 300.0f) * 0.1f);
    EXPECT_EQ(testing_ui::CountPlayed("bubble"), 1);
    EXPECT_LT(StepsUntilInSlot(X2), 200);
    // Moving a tenth of what is left never quite closes the gap, so exact equality requires the
    // flight to end by placing the item on the slot.
    EXPECT_EQ(At(X2), At(slot));
    EXPECT_EQ(scene.log->events, (Events{{X2, true}}));
    EXPECT_FLOAT_EQ(Ring(), X2_FRESH_RING);
    EXPECT_GT(testing_ui::CountPlayed("snap"), 5);
}

// The tenth is taken from the distance still left, not from the whole flight: 1000 units shrink to
// 900 and then 810, where equal steps would have left 800.
TEST_F(ItemSlotTest, AFlightCoversATenthOfTheDistancePerPhysicsStep) {
    const Vec2 slot = scene.Slot();
    Pick(MAGNET, slot - Vec2{200.0f, 1000.0f});
    const long long steps = GameClock().Step();
    while (GameClock().Step() == steps) engine.RunFrame();
    // The first step runs inside the pick-up; one more physics step has passed since.
    EXPECT_NEAR(At(MAGNET).y, slot.y - 1000.0f * 0.9f * 0.9f, 0.01f);
    EXPECT_NEAR(At(MAGNET).x, slot.x - 200.0f * 0.9f * 0.9f, 0.01f);
}

TEST_F(ItemSlotTest, AnotherItemReplacesTheCurrentOneWithoutAnOffEvent) {
    Pick(MAGNET);
    StepsUntilInSlot(MAGNET);
    EXPECT_FLOAT_EQ(Ring(), MAGNET_FRESH_RING);
    testing_ui::RunFrames(engine, 30);
    EXPECT_LT(Ring(), MAGNET_FRESH_RING);
    Pick(X2);
    StepsUntilInSlot(X2);
    // The magnet gets no off event when X2 takes its place, so a listener has to treat the new on
    // event as the end of the old item.
    EXPECT_EQ(scene.log->events, (Events{{MAGNET, true}, {X2, true}}));
    EXPECT_EQ(At(MAGNET), At(scene.Dock()));
    EXPECT_FLOAT_EQ(Ring(), X2_FRESH_RING);
    // X2 lasts 35: 350 physics steps from a full ring, then its off event.
    const long long arrived = GameClock().Step();
    while (scene.hud->currentItem() == X2 && GameClock().Step() - arrived < 400) engine.RunFrame();
    // 35 / 0.1 = 350 ticks, one per physics step; the tolerance covers the tick made on arrival
    // and a frame that runs more than one step.
    EXPECT_NEAR(static_cast<double>(GameClock().Step() - arrived), 350.0, 2.0);
    EXPECT_EQ(scene.log->events.back(), (std::pair<std::string, bool>{X2, false}));
    EXPECT_EQ(Ring(), 0.0f);
    EXPECT_EQ(At(X2), At(scene.Dock()));
}

TEST_F(ItemSlotTest, TheSameItemAgainFliesAgainAndRenewsWithASecondOnEvent) {
    Pick(X2);
    StepsUntilInSlot(X2);
    testing_ui::RunFrames(engine, 60);
    const float drained = Ring();
    EXPECT_LT(drained, 1.0f);
    Pick(X2, {500.0f, -200.0f});
    // The item leaves the slot for the new tile, and its first flight step runs at once, as on a
    // first pick.
    EXPECT_FLOAT_EQ(At(X2).x, 500.0f + (scene.Slot().x - 500.0f) * 0.1f);
    // Picking it again raises nothing yet; the second on event waits for the arrival. The loop
    // below counts events because the current item is X2 all along.
    EXPECT_EQ(scene.log->events.size(), 1u);
    const long long start = GameClock().Step();
    while (scene.log->events.size() < 2 && GameClock().Step() - start < 200) engine.RunFrame();
    EXPECT_EQ(scene.log->events, (Events{{X2, true}, {X2, true}}));
    EXPECT_FLOAT_EQ(Ring(), X2_FRESH_RING);
}

TEST_F(ItemSlotTest, StoppedGameTimeFreezesFlightAndRing) {
    Pick(MAGNET);
    StepsUntilInSlot(MAGNET);
    Pick(X2);
    // Two frames leave X2 in mid-flight while the magnet's ring is draining, so one stop of the
    // clock tests both.
    testing_ui::RunFrames(engine, 2);
    const Vec3 flying = At(X2);
    const float ring = Ring();
    GameClock().SetTimeScale(0.0f);
    testing_ui::RunFrames(engine, 300);
    EXPECT_EQ(At(X2), flying);
    EXPECT_EQ(Ring(), ring);
    GameClock().SetTimeScale(1.0f);
    StepsUntilInSlot(X2);
    EXPECT_EQ(scene.hud->currentItem(), X2);
}

TEST_F(ItemSlotTest, DeleteItemRaisesTheOffEventBeforeDockingAndNothingWhenEmpty) {
    scene.hud->DeleteItem();
    EXPECT_TRUE(scene.log->events.empty());
    Pick(MAGNET);
    StepsUntilInSlot(MAGNET);
    // No frame runs before the checks, so the off event, the empty slot and the empty ring all
    // belong to this call.
    scene.hud->DeleteItem();
    EXPECT_EQ(scene.log->events, (Events{{MAGNET, true}, {MAGNET, false}}));
    EXPECT_EQ(scene.hud->currentItem(), "");
    EXPECT_EQ(Ring(), 0.0f);
    const float ring = Ring();
    testing_ui::RunFrames(engine, 60);  // the ring's routine is gone
    EXPECT_EQ(Ring(), ring);
    EXPECT_EQ(scene.log->events.size(), 2u);
}

TEST_F(ItemSlotTest, TheStarOnlyAnnouncesItselfAndMovesTheRespawnPoint) {
    Pick(GameDataManager::ITEM_STAR, {72.0f, 48.0f});
    // The star has no flight: its event is raised inside the pick, and the slot and ring stay
    // empty.
    EXPECT_EQ(scene.log->events, (Events{{GameDataManager::ITEM_STAR, true}}));
    EXPECT_EQ(scene.data->temporalSpawnPosition, (Vec2{72.0f, 48.0f}));
    EXPECT_EQ(testing_ui::CountPlayed("magic_00"), 1);
    EXPECT_EQ(scene.hud->currentItem(), "");
    EXPECT_EQ(Ring(), 0.0f);
    // Tile names that are neither slot items nor the star add no event.
    for (const char* other : {"CoinNormal", "Goal", "ItemDead_00", ""}) Pick(other);
    EXPECT_EQ(scene.log->events.size(), 1u);
}

TEST_F(ItemSlotTest, AnItemWithoutADurationStaysOnUntilRemoved) {
    EXPECT_EQ(HUDManager::CheckItemDuration(X2), 35.0f);
    EXPECT_EQ(HUDManager::CheckItemDuration(MAGNET), 50.0f);
    EXPECT_EQ(HUDManager::CheckItemDuration(GameDataManager::ITEM_STAR), 0.0f);
    EXPECT_EQ(HUDManager::CheckItemDuration(""), 0.0f);
    // Puts the item in the slot directly, without a flight. A duration of 0 means no draining: the
    // ring stays at exactly 1, without even the first tick.
    scene.hud->CheckCurrentItem(MAGNET, 0.0f);
    testing_ui::RunFrames(engine, 600);
    EXPECT_EQ(Ring(), 1.0f);
    EXPECT_EQ(scene.hud->currentItem(), MAGNET);
}

TEST_F(ItemSlotTest, HidingTheHudStopsFlightsAndParksTheItems) {
    Pick(X2);
    scene.hud->Owner()->Hide();
    const Vec2 park = scene.hud->initPanelPosition();
    // Hiding sends the flying item to the panels' parking place, not to the dock used when an item
    // ends normally.
    EXPECT_EQ(At(X2), (Vec3{park.x, park.y, 0.0f}));
    scene.hud->Owner()->Show();
    // Two seconds would be enough for a flight to finish, so the empty slot shows that it does not
    // resume when the HUD returns.
    testing_ui::RunFrames(engine, 120);
    EXPECT_EQ(scene.hud->currentItem(), "");
}

}  // namespace
}  // namespace tw
