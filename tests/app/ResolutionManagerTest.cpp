// The art set chosen from the screen width, and the hand-over to the game scene.
#include <gtest/gtest.h>

#include "app/ResolutionManager.h"
#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "engine/api/Sprites.h"

namespace tw {
namespace {

TEST(ResolutionManagerTest, TheScreenWidthPicksTheArtSetAndTheGameSceneFollows) {
    struct Case {
        int width;
        const char* variant;
    };
    for (const Case c : {Case{320, "1x"}, Case{600, "1x"}, Case{601, "2x"}, Case{1440, "2x"},
                         Case{1441, "4x"}, Case{3840, "4x"}}) {
        SCOPED_TRACE(c.width);
        Engine engine{EngineConfig{}};
        engine.SetRenderer(std::make_unique<NullRenderer>(c.width, 640));
        bool gameBuilt = false;
        engine.RegisterScene(ResolutionManager::GAME_SCENE, "Game", [&](Scene&) { gameBuilt = true; });
        engine.OpenSceneNow("Startup", 0, [](Scene& s) { s.CreateObject("Startup")->Add<ResolutionManager>(); });
        engine.RunFrame();
        EXPECT_EQ(SpriteToolkit::ArtSet(), c.variant);
        EXPECT_TRUE(gameBuilt);
        ASSERT_EQ(engine.OpenScenes().size(), 1u) << "the game scene replaces the start-up scene";
        EXPECT_EQ(engine.OpenScenes()[0]->Name(), "Game");
    }
}

}  // namespace
}  // namespace tw
