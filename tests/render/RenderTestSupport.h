#pragma once
// A headless engine over the render fixtures (tests/fixtures/render/art/<variant>/).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "engine/api/Camera.h"
#include "engine/api/Sprites.h"

namespace tw {

inline EngineConfig RenderFixtureConfig() {
    EngineConfig config;
    config.dataPath = TAPWAY_FIXTURE_DIR "/render";
    return config;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { SpriteToolkit::SetArtSet("1x"); }
    void TearDown() override { SpriteToolkit::SetArtSet("1x"); }

    NullRenderer& screen() { return static_cast<NullRenderer&>(engine.Display()); }

    /// A scene with a main camera at `at`; `build` adds the rest.
    Scene* ReplaceScene(Vec3 at, const std::function<void(Scene&)>& build = {}) {
        return engine.OpenSceneNow("render-test", 0, [&](Scene& s) {
            SceneObject* cam = s.CreateObject("Main Camera");
            cam->Place().SetPosition(at);
            camera = cam->Add<Camera>();
            camera->primary = true;
            if (build) build(s);
        });
    }

    Engine engine{RenderFixtureConfig()};
    Camera* camera = nullptr;
};

}  // namespace tw
