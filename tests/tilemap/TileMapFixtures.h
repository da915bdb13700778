#pragma once
// Shared helpers of the tile map tests: fixture paths and capturing the error line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/box2d/PhysicsWorld.h"
#include "engine/core/Engine.h"

namespace tw::testing_tilemap {

inline std::string Fixture(const std::string& name) {
    return std::string(TAPWAY_FIXTURE_DIR) + "/tilemap/" + name;
}

inline int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

/// A headless engine with the Box2D world, so that ground shapes are real.
struct PhysicsEngine {
    explicit PhysicsEngine(EngineConfig config = {}) : engine(std::move(config)) {
        if (!dynamic_cast<PhysicsWorld*>(engine.Physics())) InstallBox2DPhysics(engine);
    }
    Engine engine;
};

/// Runs `body` and returns what it wrote to stderr.
template <class F>
std::string Stderr(F&& body) {
    ::testing::internal::CaptureStderr();
    body();
    return ::testing::internal::GetCapturedStderr();
}

}  // namespace tw::testing_tilemap
