// The art set chosen from the screen's pixels per world unit, the hand-over to the game scene, and
// the art set following the screen in the game scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ResolutionManager.h"
#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "engine/api/Sprites.h"

namespace tw {
namespace {

TEST(ResolutionManagerTest, PixelsPerWorldUnitPickTheArtSetAndTheGameSceneFollows) {
    // The view is 320 units high: the height alone sets the pixels per unit, the width follows it.
    struct Case {
        int width;
        int height;
        const char* variant;
    };
    for (const Case c : {Case{480, 320, "1x"}, Case{600, 400, "1x"}, Case{678, 452, "1x"}, Case{680, 453, "2x"},
                         Case{960, 640, "2x"}, Case{3000, 640, "2x"}, Case{1280, 720, "2x"}, Case{1440, 905, "2x"},
                         Case{1440, 906, "4x"}, Case{1440, 1080, "4x"}, Case{1920, 1080, "4x"}, Case{3840, 2160, "4x"}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Engine engine{EngineConfig{}};
        engine.SetRenderer(std::make_unique<NullRenderer>(c.width, c.height));
        bool gameBuilt = false;
        engine.RegisterScene(ResolutionManager::GAME_SCENE, "Game", [&](Scene&) { gameBuilt = true; });
        engine.OpenSceneNow("Startup", 0, [](Scene& s) { s.CreateObject("Startup")->Add<ResolutionManager>(); });
        engine.RunFrame();
        EXPECT_EQ(SpriteToolkit::ArtSet(), c.variant);
        EXPECT_EQ(ResolutionManager::VariantFor(c.width, c.height), c.variant);
        EXPECT_TRUE(gameBuilt);
        ASSERT_EQ(engine.OpenScenes().size(), 1u) << "the game scene replaces the start-up scene";
        EXPECT_EQ(engine.OpenScenes()[0]->Name(), "Game");
    }
}

// In the game scene the art set follows the view's height, in pixels of the drawable and inside any
// letterbox bars, whenever the window changes: 1280x3200 shows a view 960 high (3 pixels a unit).
TEST(ArtSetFollowerTest, TheArtSetFollowsTheScreenWhenTheWindowChanges) {
    Engine engine{EngineConfig{}};
    auto screen = std::make_unique<NullRenderer>(960, 640);
    NullRenderer* window = screen.get();
    engine.SetRenderer(std::move(screen));
    engine.OpenSceneNow("Game", 1, [](Scene& s) { s.CreateObject("Managers")->Add<ArtSetFollower>(); });
    struct Case {
        int width, height;
        const char* variant;
    };
    for (const Case c : {Case{960, 640, "2x"}, Case{1920, 1080, "4x"}, Case{480, 320, "1x"},
                         Case{640, 960, "2x"}, Case{1280, 3200, "4x"}, Case{1280, 700, "2x"}, Case{3840, 1080, "4x"}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        window->SetSize(c.width, c.height);
        engine.RunFrame();
        EXPECT_EQ(SpriteToolkit::ArtSet(), c.variant);
    }
    SpriteToolkit::SetArtSet("1x");
}

}  // namespace
}  // namespace tw
