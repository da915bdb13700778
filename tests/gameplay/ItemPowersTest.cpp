// Where the HUD's item slot and the gameplay's powers meet: a star taken while a power runs, and
// items still flying to the slot when the level is left.
#include <functional>

#include "engine/api/Ui.h"
#include "EventTestAccess.h"
#include "GameplayTestScene.h"
#include "engine/api/Clock.h"

namespace tw {
namespace {

using testing_gameplay::CellCentre;
using testing_gameplay::GameplayTest;
using testing_gameplay::RunUntil;

constexpr int EMPTY = -1;
constexpr int COIN_NORMAL_TILE = 10;
// probe.tmx, row 1: the star, the x2 item and an extra coin.
constexpr int STAR_X = 7;
constexpr int X2_X = 11;
constexpr int EXTRA_COIN_X = 13;
constexpr int PROBE_GOAL_X = 14;

/// Every switch of the HUD's slot, as the gameplay hears it.
class ItemLog : public Component {
public:
    std::vector<std::pair<std::string, bool>> events;
    void OnItem(std::string item, bool on) { events.emplace_back(item, on); }
};

class ItemPowersTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        items = scene.hud->Owner()->Add<ItemLog>();
        scene.hud->HUD_Event.Connect(items, &ItemLog::OnItem);
    }
    void Enter(int level, const char* file) {
        scene.levelFiles[level] = file;
        EnterLevel(level);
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
    /// The star's announcement as the HUD makes it when the probe reports a star tile.
    void StarAt(int x, int y) {
        const Vec3 c = CellCentre(x, y);
        EventTestAccess::Publish(scene.gameplay->TileIdEvent, std::string(GameDataManager::ITEM_STAR), Vec2{c.x, c.y},
                                 Vec2{});
    }
    std::vector<std::pair<std::string, bool>> SwitchesOn() const {
        std::vector<std::pair<std::string, bool>> on;
        for (const auto& e : items->events)
            if (e.second) on.push_back(e);
        return on;
    }

    ItemLog* items = nullptr;
};

// The star used to take the power's place in the gameplay while the HUD kept showing the power:
// x2 stopped doubling, and the magnet's coins were never released when its time ended.
TEST_F(ItemPowersTest, AStarTakenWhileX2RunsOnlyMovesTheRespawnPoint) {
    Enter(3, "probe.tmx");
    ProbeAt(X2_X, 1);
    ASSERT_TRUE(RunUntil(engine, [&] { return scene.gameplay->currentItem() == GameDataManager::ITEM_X2; }, 300));
    ProbeAt(STAR_X, 1);
    ASSERT_EQ(scene.Cell(STAR_X, 1), GamePlayManager::COLLECTED_STAR_TILE) << "the probe took the star";
    const Vec3 star = CellCentre(STAR_X, 1);
    EXPECT_EQ(scene.data->levelCurrentSpawnPosition, (Vec2{star.x, star.y}));
    EXPECT_EQ(scene.gameplay->currentItem(), GameDataManager::ITEM_X2);
    EXPECT_EQ(scene.hud->currentItem(), GameDataManager::ITEM_X2);
    ProbeAt(EXTRA_COIN_X, 1);
    EXPECT_EQ(scene.data->currentScore, 2 * GamePlayManager::COIN_EXTRA_SCORE) << "x2 still doubles";
    // The power ends with its ring, in the slot and in the gameplay together.
    ASSERT_TRUE(RunUntil(engine, [&] { return scene.hud->currentItem().empty(); }, 600));
    EXPECT_TRUE(scene.gameplay->currentItem().empty());
}

TEST_F(ItemPowersTest, AStarTakenWhileTheMagnetRunsLeavesItPullingAndItsEndReleasesTheCoins) {
    Enter(3, "magnet.tmx");
    scene.PlaceCharacter(1, 1);
    scene.hud->CheckCurrentItem(GameDataManager::ITEM_MAGNET, HUDManager::ITEM_MAGNET_DURATION);
    ASSERT_EQ(scene.gameplay->itemMagneticList().size(), 2u);
    const std::vector<SceneObject*> lifted = scene.gameplay->itemMagneticList();
    StarAt(2, 1);
    EXPECT_EQ(scene.gameplay->currentItem(), GameDataManager::ITEM_MAGNET);
    const Vec3 star = CellCentre(2, 1);
    EXPECT_EQ(scene.data->levelCurrentSpawnPosition, (Vec2{star.x, star.y}));
    // Still scanning: walking right brings column 7 within reach.
    for (int x = 2; x <= 4; ++x) ProbeAt(x, 1);
    EXPECT_EQ(scene.Cell(7, 0), EMPTY);
    EXPECT_EQ(scene.Cell(0, 7), COIN_NORMAL_TILE);
    ASSERT_FALSE(scene.gameplay->itemMagneticList().empty()) << "coins in flight";
    // The magnet's end (its ring ran out) lets go of every coin still in flight.
    scene.hud->DeleteItem();
    EXPECT_TRUE(scene.gameplay->currentItem().empty());
    EXPECT_TRUE(scene.gameplay->itemMagneticList().empty());
    for (SceneObject* coin : lifted) EXPECT_FALSE(coin->IsShown());
    const int score = scene.data->currentScore;
    testing_gameplay::RunSeconds(engine, 1.0f);
    EXPECT_EQ(scene.data->currentScore, score) << "released coins do not score";
}

// An item still flying to the slot when its level ended used to stay in the list of flights, stop
// while the HUD was hidden, and switch on in a later level with the next pick-up (or by itself).
TEST_F(ItemPowersTest, ItemsStillFlyingToTheSlotWhenTheLevelEndsAreForgotten) {
    struct Case {
        const char* how;
        std::function<void()> leave;  ///< leaves the level just after the x2 pick-up
    };
    const Case cases[] = {
        {"through the drawer's way back to the menu",
         [&] {
             scene.main->SetMainState(MainState::MENU);
             ASSERT_TRUE(RunUntil(engine, [&] { return !scene.fadeRoot->IsShown(); }));
         }},
        {"through the goal, the score panel and the advert to the same level",
         [&] {
             ProbeAt(PROBE_GOAL_X, 1);
             ASSERT_EQ(scene.gameplay->currentState(), GamePlayState::IN_GOAL);
             ASSERT_TRUE(RunUntil(engine, [&] { return scene.gameplay->currentState() == GamePlayState::SCORE_PANEL; }));
             testing_gameplay::RunSeconds(engine, 1.0f);
             scene.main->ShowAd("RESET_LEVEL");
             ASSERT_TRUE(RunUntil(engine, [&] { return scene.gameplay->currentState() == GamePlayState::SHOW_GOAL; }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        items->events.clear();
        // A slot far above the tiles: the flight takes about two seconds. The slot is laid out by
        // its UI rectangle, so that is what moves it.
        UiRect* slot = scene.hud->hudSlot->Get<UiRect>();
        const Vec2 home = slot->AnchoredPosition();
        slot->SetAnchoredPosition({home.x, home.y + 1.0e6f});
        scene.levelFiles[4] = "magnet.tmx";
        Enter(3, "probe.tmx");
        ProbeAt(X2_X, 1);
        ASSERT_EQ(scene.hud->itemsList.size(), 1u) << "the x2 item is in flight";
        c.leave();
        EXPECT_TRUE(scene.hud->itemsList.empty());
        // The next level, and a magnet picked up there.
        slot->SetAnchoredPosition(home);
        if (scene.gameplay->currentState() != GamePlayState::SHOW_GOAL) EnterLevel(4);
        RunToPlaying();
        const Vec3 tile = CellCentre(3, 3);
        EventTestAccess::Publish(scene.gameplay->TileIdEvent, std::string(GameDataManager::ITEM_MAGNET),
                                 Vec2{tile.x, tile.y}, Vec2{});
        ASSERT_TRUE(RunUntil(engine, [&] { return scene.hud->itemsList.empty(); }, 300));
        testing_gameplay::RunSeconds(engine, 3.0f);
        EXPECT_EQ(SwitchesOn(), (std::vector<std::pair<std::string, bool>>{{GameDataManager::ITEM_MAGNET, true}}));
        EXPECT_EQ(scene.hud->currentItem(), GameDataManager::ITEM_MAGNET);
        EXPECT_EQ(scene.gameplay->currentItem(), GameDataManager::ITEM_MAGNET);
        scene.main->SetMainState(MainState::MENU);
        ASSERT_TRUE(RunUntil(engine, [&] { return !scene.fadeRoot->IsShown(); }));
    }
}

}  // namespace
}  // namespace tw
