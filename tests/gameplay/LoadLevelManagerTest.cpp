// Loading and removing level scenes, inside the game's flow (the fade calls the loader from a
// routine, so a requested scene arrives at the end of that frame).
#include "GameplayTestScene.h"
#include "engine/api/Clock.h"

namespace tw {
namespace {

using testing_gameplay::GameplayTest;
using testing_gameplay::RunUntil;

// Reads the loader's map announcements from the log that SetUp connects after the first frame.
// Nothing here clears that log, so counts add up over a whole test, including the load made by
// EnterLevel.
class LoadLevelManagerTest : public GameplayTest {
protected:
    int MapEvents(bool loaded) const {
        int n = 0;
        for (bool e : scene.log->mapEvents) n += e == loaded;
        return n;
    }
};

TEST_F(LoadLevelManagerTest, LevelSceneNamesCarryTheNumberWithoutLeadingZeros) {
    for (const auto& [level, name] : std::vector<std::pair<int, std::string>>{{3, "TileMap_3"}, {10, "TileMap_10"}}) {
        scene.data->SetCurrentLevel(level);
        scene.loader->LoadMap();
        // Read before any frame has run, so the name has to be set by LoadMap itself and not by
        // the scene's arrival.
        EXPECT_EQ(scene.loader->newLevel(), name);
        scene.loader->DestroyMap();
        engine.RunFrame();
    }
}

TEST_F(LoadLevelManagerTest, TheFirstLoadArrivesAtTheFirstPhysicsStepAfterItsFrame) {
    scene.data->SetCurrentLevel(4);
    scene.main->SetMainState(MainState::GAME);
    // The game root becoming visible marks the frame of the switch; the frame and step counters
    // taken here are the base for the checks below.
    ASSERT_TRUE(RunUntil(engine, [&] { return scene.gameRoot->IsShown(); }));
    const int switchFrame = GameClock().Frame();
    const long long switchStep = GameClock().Step();
    EXPECT_EQ(MapEvents(true), 0);
    ASSERT_TRUE(RunUntil(engine, [&] { return MapEvents(true) == 1; }, 10));
    EXPECT_EQ(GameClock().Step(), switchStep + 1);
    // Up to two frames are allowed because a frame may pass without a physics step, while the step
    // count must grow by exactly one.
    EXPECT_LE(GameClock().Frame() - switchFrame, 2);
    SceneObject* root = scene.loader->currentLevel();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "TileMap_4");
    // The level scene placed its root at depth 0; the loader pushes it to 1 and keeps x and y.
    EXPECT_EQ(root->Place().Position(), (Vec3{12.0f, 12.0f, LoadLevelManager::LEVEL_DEPTH}));
    EXPECT_EQ(scene.map(), root->Get<TileMap>());
}

TEST_F(LoadLevelManagerTest, AReloadAnnouncesTheDestructionAtOnceAndTheNewMapOnceTheOldRootIsGone) {
    EnterLevel(2);
    WaitForFadeEnd();
    // A Ref can still be asked whether its object exists after the removal, which a raw pointer
    // could not answer.
    Ref<SceneObject> oldRoot = scene.loader->currentLevel();
    bool called = false;
    scene.inFrame->call = [&] {
        scene.loader->ResetMap();
        // Without this flag, a call that never ran would skip the expectations inside it
        // unnoticed.
        called = true;
        EXPECT_EQ(scene.log->mapEvents.back(), false) << "raised inside DestroyMap";
        EXPECT_EQ(scene.loader->currentLevel(), nullptr);
        EXPECT_TRUE(oldRoot.Exists()) << "removed only at the end of the frame";
    };
    engine.RunFrame();
    ASSERT_TRUE(called);
    EXPECT_FALSE(oldRoot.Exists());
    EXPECT_EQ(MapEvents(true), 1) << "the new scene is asked for only once the old root is gone";
    // Two loads in total: the one from EnterLevel and the reload.
    ASSERT_TRUE(RunUntil(engine, [&] { return MapEvents(true) == 2; }, 10));
    ASSERT_NE(scene.loader->currentLevel(), nullptr);
    EXPECT_EQ(scene.loader->currentLevel()->Name(), "TileMap_2");
    EXPECT_EQ(scene.loader->currentLevel()->Place().Position().z, LoadLevelManager::LEVEL_DEPTH);
}

TEST_F(LoadLevelManagerTest, DestroyingWithNoLevelStillAnnouncesIt) {
    scene.loader->DestroyMap();
    // No level was entered, so the log must hold exactly one entry, the false that OnMap records
    // for a null map.
    EXPECT_EQ(scene.log->mapEvents, std::vector<bool>{false});
}

}  // namespace
}  // namespace tw
