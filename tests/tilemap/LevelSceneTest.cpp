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
#include "platform/TileMap.h"

namespace tw {
namespace {

using testing_tilemap::Fixture;
using testing_tilemap::LineCount;
using testing_tilemap::Stderr;

EngineConfig WithDataPath() {
    EngineConfig config;
    config.dataPath = Fixture("data");
    return config;
}

class LevelSceneTest : public ::testing::Test {
protected:
    Scene* Build(const std::string& file, bool& ok) {
        return engine.LoadSceneNow("TileMap_7", -1, [&](Scene& s) {
            ok = content::BuildLevelScene(s, "TileMap_7", Fixture(file));
        });
    }
    testing_tilemap::PhysicsEngine physics{WithDataPath()};
    Engine& engine = physics.engine;
};

TEST_F(LevelSceneTest, TheRootCarriesTheMapAndItsLevelData) {
    bool ok = false;
    Scene* scene = Build("probe_csv.tmx", ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(scene->roots().size(), 1u);
    GameObject* root = scene->roots()[0];
    EXPECT_EQ(root->name(), "TileMap_7");
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_EQ(root->transform().position(), Vector3(12.0f, 12.0f, 0.0f));
    const auto* map = root->GetComponent<TileMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetTile(2, 1, 1), 3);
    EXPECT_EQ(map->groundShapeCount(), 1);
    const auto* data = map->GetComponentInParent<LevelData>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->durationInSeconds, 90);
    EXPECT_EQ(data->defaultSpawn, Vector2(36.0f, 36.0f));
    EXPECT_EQ(data->goalPosition, Vector2(132.0f, 60.0f));
    EXPECT_EQ(GameObject::Find("TileMap_7"), root);
}

TEST_F(LevelSceneTest, ABadLevelBuildsNoRootAndSaysWhatIsWrong) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"no_such_level.tmx", "cannot be opened"},
        {"bad_encoding.tmx", "unknown layer encoding 'hex'"},
        {"level_two_layers.tmx", "has 2 tile layer(s); a level needs the layers ground, items"},
        {"level_no_duration.tmx", "property 'durationInSeconds' is missing"},
        {"level_bad_duration.tmx", "property 'durationInSeconds' is 'soon'"},
        {"level_no_spawn.tmx", "no object named 'Spawn'"},
        {"level_no_goal.tmx", "no object named 'Goal'"},
    };
    for (const auto& [file, fault] : cases) {
        SCOPED_TRACE(file);
        bool ok = true;
        Scene* scene = nullptr;
        const std::string err = Stderr([&] { scene = Build(file, ok); });
        EXPECT_FALSE(ok);
        EXPECT_TRUE(scene->roots().empty());
        EXPECT_EQ(LineCount(err), 1) << err;
        EXPECT_NE(err.find(Fixture(file)), std::string::npos) << err;
        EXPECT_NE(err.find(fault), std::string::npos) << err;
    }
    EXPECT_EQ(GameObject::Find("TileMap_7"), nullptr);
}

TEST_F(LevelSceneTest, LevelScenesResolveByNameFromTheDataFolder) {
    content::RegisterLevelScenes();
    SceneManager::LoadSceneAdditive("TileMap_1");
    engine.RunFrame();
    GameObject* root = GameObject::Find("TileMap_1");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->GetComponent<TileMap>(), nullptr);
    EXPECT_EQ(root->GetComponent<LevelData>()->durationInSeconds, 90);
}

TEST_F(LevelSceneTest, OnlyLevelNamesResolve) {
    content::RegisterLevelScenes();
    for (const char* name : {"TileMap_01", "TileMap_", "TileMap_1x", "Level_1", "TileMap_-1"}) {
        SCOPED_TRACE(name);
        const std::string err = Stderr([&] { SceneManager::LoadSceneAdditive(name); engine.RunFrame(); });
        EXPECT_NE(err.find("is not known"), std::string::npos) << err;
    }
    // A level number with no file resolves, then reports the missing file and builds nothing.
    const std::string err = Stderr([&] { SceneManager::LoadSceneAdditive("TileMap_32"); engine.RunFrame(); });
    EXPECT_NE(err.find(Fixture("data") + "/levels/TileMap_32.tmx"), std::string::npos) << err;
    EXPECT_EQ(LineCount(err), 1);
    EXPECT_EQ(GameObject::Find("TileMap_32"), nullptr);
}

}  // namespace
}  // namespace tw
