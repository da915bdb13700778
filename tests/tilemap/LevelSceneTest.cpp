// Level scenes built from map files: the root, its LevelData, the scene name resolver, and the
// bad levels that must build nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TileMapFixtures.h"
#include "content/Content.h"
#include "content/LevelScene.h"
#include "engine/core/Engine.h"
#include "gameplay/LevelData.h"
#include "main/Game.h"
#include "engine/api/TileMap.h"

namespace tw {
namespace {

using testing_tilemap::Fixture;
using testing_tilemap::LineCount;
using testing_tilemap::Stderr;

// Points the engine at the fixture data folder, so a scene name such as TileMap_1 is looked up
// under its levels folder and not among the game's own maps.
EngineConfig WithDataPath() {
    EngineConfig config;
    config.dataPath = Fixture("data");
    return config;
}

class LevelSceneTest : public ::testing::Test {
protected:
    // Runs the builder inside the scene's setup callback and reports its result through ok. The
    // scene is returned even when building failed, so a test can check that nothing was left in
    // it.
    Scene* Build(const std::string& file, bool& ok) {
        return engine.OpenSceneNow("TileMap_7", -1, [&](Scene& s) {
            ok = content::BuildLevelScene(s, "TileMap_7", Fixture(file));
        });
    }
    // Must be declared before engine, which is a reference into it; members are initialised in
    // order of declaration.
    testing_tilemap::PhysicsEngine physics{WithDataPath()};
    Engine& engine = physics.engine;
};

TEST_F(LevelSceneTest, TheRootCarriesTheMapAndItsLevelData) {
    bool ok = false;
    Scene* scene = Build("probe_csv.tmx", ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(scene->Roots().size(), 1u);
    SceneObject* root = scene->Roots()[0];
    EXPECT_EQ(root->Name(), "TileMap_7");
    EXPECT_TRUE(root->IsShownInTree());
    EXPECT_EQ(root->Place().Position(), Vec3(12.0f, 12.0f, 0.0f));
    const auto* map = root->Get<TileMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetTile(2, 1, 1), 3);
    EXPECT_EQ(map->GroundShapeCount(), 1);
    // The search starts at the map's own object, which is a root with nothing above it, so the
    // LevelData has to sit beside the TileMap.
    const auto* data = map->FindAbove<LevelData>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->durationInSeconds, 90);
    EXPECT_EQ(data->defaultSpawn, Vec2(36.0f, 36.0f));
    EXPECT_EQ(data->goalPosition, Vec2(132.0f, 60.0f));
    EXPECT_EQ(FindObject("TileMap_7"), root);
}

TEST_F(LevelSceneTest, ABadLevelBuildsNoRootAndSaysWhatIsWrong) {
    // Each row pairs a map file with a part of the message it must cause. They cover a file that
    // cannot be read, a wrong set of layers, missing or unreadable properties, and points that
    // parse but lie somewhere unusable: at x 150 the spawn is 6 pixels past the 144 pixel width.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"no_such_level.tmx", "cannot be opened"},
        {"bad_encoding.tmx", "unknown layer encoding 'hex'"},
        {"level_two_layers.tmx", "has 2 tile layer(s); a level needs the layers ground, items"},
        {"level_no_duration.tmx", "property 'durationInSeconds' is missing"},
        {"level_bad_duration.tmx", "property 'durationInSeconds' is 'soon'"},
        {"level_no_spawn.tmx", "no object named 'Spawn'"},
        {"level_no_goal.tmx", "no object named 'Goal'"},
        // Points the physics world cannot put a body at.
        {"level_spawn_nan.tmx", "object 'Spawn' has x = nan"},
        {"level_spawn_inf.tmx", "object 'Spawn' has y = inf"},
        {"level_goal_1e30.tmx", "object 'Goal' has x = 1e+30"},
        {"level_spawn_far.tmx", "object 'Spawn' has x = 1e+09"},
        {"level_spawn_outside.tmx", "'Spawn' is at Tiled (150, 60), outside the map of 144x96 pixels"},
        {"level_goal_outside.tmx", "'Goal' is at Tiled (132, -60), outside the map of 144x96 pixels and its margin"},
        {"level_spawn_in_ground.tmx", "'Spawn' is inside ground (Tiled cell 1, 3)"},
    };
    for (const auto& [file, fault] : cases) {
        SCOPED_TRACE(file);
        // Starts as true, so a builder that forgot to report failure would be caught.
        bool ok = true;
        Scene* scene = nullptr;
        const std::string err = Stderr([&] { scene = Build(file, ok); });
        EXPECT_FALSE(ok);
        EXPECT_TRUE(scene->Roots().empty());
        // One fault, one line: a bad level must not set off a string of follow-up messages.
        EXPECT_EQ(LineCount(err), 1) << err;
        EXPECT_NE(err.find(Fixture(file)), std::string::npos) << err;
        EXPECT_NE(err.find(fault), std::string::npos) << err;
    }
    // Checked once after all the cases, so a root left behind by any of them would still be found
    // by name.
    EXPECT_EQ(FindObject("TileMap_7"), nullptr);
}

// The goal has a margin round the map, unlike the spawn; level_goal_outside.tmx above is the case
// that goes beyond it.
TEST_F(LevelSceneTest, AGoalJustOffTheMapsEdgeIsAllowed) {
    bool ok = false;
    Build("level_goal_off_the_edge.tmx", ok);
    EXPECT_TRUE(ok);
}

TEST_F(LevelSceneTest, LevelScenesResolveByNameFromTheDataFolder) {
    // The resolver has to be registered before AddScene, or the name would not lead to a map file.
    content::RegisterLevelScenes();
    AddScene("TileMap_1");
    // A frame is run before the root is looked up, since the scene is asked for through the
    // game-facing AddScene.
    engine.RunFrame();
    SceneObject* root = FindObject("TileMap_1");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->Get<TileMap>(), nullptr);
    EXPECT_EQ(root->Get<LevelData>()->durationInSeconds, 90);
}

TEST_F(LevelSceneTest, OnlyLevelNamesResolve) {
    content::RegisterLevelScenes();
    // Near misses of the pattern: a leading zero, no number, a trailing letter, another prefix and
    // a negative number. Refusing "TileMap_01" means that a level answers to one spelling only.
    for (const char* name : {"TileMap_01", "TileMap_", "TileMap_1x", "Level_1", "TileMap_-1"}) {
        SCOPED_TRACE(name);
        const std::string err = Stderr([&] { AddScene(name); engine.RunFrame(); });
        EXPECT_NE(err.find("is not known"), std::string::npos) << err;
    }
    // A level number with no file resolves, then reports the missing file and builds nothing.
    const std::string err = Stderr([&] { AddScene("TileMap_32"); engine.RunFrame(); });
    EXPECT_NE(err.find(Fixture("data") + "/levels/TileMap_32.tmx"), std::string::npos) << err;
    // The missing file is reported once, without a second line saying that the scene is not known.
    EXPECT_EQ(LineCount(err), 1);
    EXPECT_EQ(FindObject("TileMap_32"), nullptr);
}

// A composed game asks levelFileOf for the map of each level it loads; an empty answer falls back
// to levelFile, and without that to the game's own maps.
TEST(LevelFileChoiceTest, ALevelsOwnMapWinsThenTheCommonOneThenTheGames) {
    struct Case {
        const char* name;
        bool commonFile;
        int level;
        int duration;  ///< of the map that must have been built
    };
    // The three durations differ, so the one read back tells which map was built. The last two
    // rows use the same level and differ only in whether a common file is set.
    const Case cases[] = {
        {"its own map", true, 2, 60},     // flow.tmx
        {"the common map", true, 3, 90},  // probe_csv.tmx
        {"the game's map", false, 3, 40}, // assets/levels/TileMap_3.tmx
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> asked;
        GameSetup setup;
        // With no start scene, the level added below is the only one that can ask for a map, so
        // asked can be compared exactly.
        setup.openStartScene = false;
        if (c.commonFile) setup.levelFile = Fixture("probe_csv.tmx");
        // Captures asked by reference; the vector is declared before the game and so outlives it.
        setup.levelFileOf = [&asked](int level) {
            asked.push_back(level);
            // Only level 2 has a map of its own; the empty string for the others is what starts
            // the fallback.
            return level == 2 ? std::string(TAPWAY_FIXTURE_DIR) + "/gameplay/flow.tmx" : std::string();
        };
        Game game(std::move(setup));
        const std::string name = "TileMap_" + std::to_string(c.level);
        game.engine().AddScene(name);
        // Asked exactly once, with the number taken from the scene name, also when the answer
        // turns out to be empty.
        EXPECT_EQ(asked, std::vector<int>{c.level});
        SceneObject* root = FindObject(name);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->Get<LevelData>()->durationInSeconds, c.duration);
    }
}

}  // namespace
}  // namespace tw
