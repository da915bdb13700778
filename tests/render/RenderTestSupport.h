#pragma once
// A headless engine over the render fixtures (tests/fixtures/render/art/<variant>/).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/null/NullBackends.h"
#include "platform/Camera.h"
#include "platform/Sprites.h"

namespace tw {

inline EngineConfig RenderFixtureConfig() {
    EngineConfig config;
    config.dataPath = TAPWAY_FIXTURE_DIR "/render";
    return config;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { SpriteToolkit::SetAssetPlatform("1x"); }
    void TearDown() override { SpriteToolkit::SetAssetPlatform("1x"); }

    NullRenderer& screen() { return static_cast<NullRenderer&>(engine.renderer()); }

    /// A scene with a main camera at `at`; `build` adds the rest.
    Scene* LoadScene(Vector3 at, const std::function<void(Scene&)>& build = {}) {
        return engine.LoadSceneNow("render-test", 0, [&](Scene& s) {
            GameObject* cam = s.CreateObject("Main Camera");
            cam->tag = "MainCamera";
            cam->transform().SetPosition(at);
            camera = cam->AddComponent<Camera>();
            if (build) build(s);
        });
    }

    Engine engine{RenderFixtureConfig()};
    Camera* camera = nullptr;
};

}  // namespace tw
