// Drawing between physics steps: what only the steps move is drawn at the state interpolated by the
// accumulator's remainder, so 50 Hz physics shows as even motion at 60 Hz; what a frame moved, what
// jumped and what just appeared are drawn where they are; and drawing never changes the simulation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/api/Camera.h"
#include "engine/api/Render.h"
#include "engine/api/Ui.h"

namespace tw {
namespace {

/// A plain quad at its object's position, tagged by its sorting order.
class Marker : public Renderer {
public:
    void Submit(DrawList& list) const override {
        DrawQuad q;
        q.center = Place().Position().XY();
        q.size = {1.0f, 1.0f};
        q.sortingOrder = sortingOrder;
        list.quads.push_back(q);
    }
};

/// Keeps the centres of the last frame's quads by sorting order, and its view.
class RecordingScreen : public RenderDevice {
public:
    int ScreenWidth() const override { return 960; }
    int ScreenHeight() const override { return 640; }
    int LastQuadCount() const override { return static_cast<int>(drawn.size()); }
    bool Present(const DrawList& list, const Color&, const std::string&) override {
        drawn.clear();
        for (const DrawQuad& q : list.quads) drawn[q.sortingOrder] = q.center;
        view = list.view;
        return true;
    }
    std::map<int, Vec2> drawn;
    Rect view;
};

class StepMover : public Component {
public:
    Vec3 perStep;
    void EveryPhysicsStep() override { Place().SetLocalPosition(Place().LocalPosition() + perStep); }
};

class FrameMover : public Component {
public:
    Vec3 perFrame;
    void EveryFrame() override { Place().SetLocalPosition(Place().LocalPosition() + perFrame); }
};

constexpr float PER_STEP = 6.0f;
constexpr int RUNNER = 1;

struct World {
    SceneObject* camera = nullptr;
    SceneObject* runner = nullptr;
    SceneObject* hudItem = nullptr;
};

/// A runner and the camera both moved by the physics steps, and a HUD item flying in world units
/// under a canvas that follows the camera (as the item slot's flights do).
World BuildWorld(Engine& engine) {
    World w;
    engine.OpenSceneNow("interpolation", 0, [&](Scene& s) {
        w.camera = s.CreateObject("Camera");
        w.camera->Add<Camera>()->primary = true;
        w.camera->Add<StepMover>()->perStep = {PER_STEP, 0.0f, 0.0f};
        w.runner = s.CreateObject("Runner");
        w.runner->Place().SetPosition({40.0f, 10.0f, 0.0f});
        w.runner->Add<StepMover>()->perStep = {PER_STEP, 0.0f, 0.0f};
        w.runner->Add<Marker>()->sortingOrder = RUNNER;
        SceneObject* canvas = s.CreateObject("Canvas");
        canvas->Add<UiCanvas>()->referenceHeight = Camera::VIEW_HEIGHT;
        w.hudItem = s.CreateObject("Item", canvas);
        w.hudItem->Add<UiRect>();
        w.hudItem->Add<StepMover>()->perStep = {-1.5f, 2.5f, 0.0f};
    });
    return w;
}

TEST(InterpolationTest, StepMotionIsDrawnEvenlyAStepBehindWithTheCameraInStep) {
    Engine engine{EngineConfig{}};
    auto screen = std::make_unique<RecordingScreen>();
    RecordingScreen* drawn = screen.get();
    engine.SetRenderer(std::move(screen));
    engine.renderEnabled = true;
    const World w = BuildWorld(engine);
    engine.RunFrame();
    engine.RunFrame();
    float lastX = drawn->drawn.at(RUNNER).x;
    const float onScreen = lastX - drawn->view.x;
    for (int frame = 0; frame < 24; ++frame) {
        engine.RunFrame();
        const float x = drawn->drawn.at(RUNNER).x;
        // 6 units per 0.02 s is 5 units per 1/60 s, on frames with and without a step alike.
        EXPECT_NEAR(x - lastX, PER_STEP * 50.0f / 60.0f, 1e-3f) << "frame " << engine.Frame();
        const float simulated = w.runner->Place().Position().x;
        EXPECT_LE(x, simulated);
        EXPECT_GE(x, simulated - PER_STEP);
        // The camera is drawn from the same instant: the runner holds still on the screen.
        EXPECT_NEAR(x - drawn->view.x, onScreen, 1e-3f) << "frame " << engine.Frame();
        lastX = x;
    }
}

/// Where the world's three movers are after each of `frames` frames, with or without drawing.
std::vector<Vec3> Trace(bool draw, int frames) {
    Engine engine{EngineConfig{}};
    engine.SetRenderer(std::make_unique<RecordingScreen>());
    engine.renderEnabled = draw;
    const World w = BuildWorld(engine);
    std::vector<Vec3> out;
    for (int frame = 0; frame < frames; ++frame) {
        engine.RunFrame();
        for (SceneObject* o : {w.camera, w.runner, w.hudItem}) out.push_back(o->Place().Position());
    }
    return out;
}

TEST(InterpolationTest, DrawingLeavesTheSimulationBitForBitAsItWas) {
    const std::vector<Vec3> drawn = Trace(true, 40);
    const std::vector<Vec3> plain = Trace(false, 40);
    ASSERT_EQ(drawn.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)  // the same floats, not merely close ones
        EXPECT_EQ(std::memcmp(&drawn[i], &plain[i], sizeof(Vec3)), 0) << "sample " << i;
}

struct AsItIsCase {
    const char* what;
    Vec3 stepMove;       ///< moved by each physics step
    Vec3 frameMove;      ///< moved by each frame
    bool appearsInStep;  ///< hidden until a step shows it (an effect taken from its pool)
};

class Appear : public Component {
public:
    Ref<SceneObject> target;
    void EveryPhysicsStep() override {
        if (target && !target->IsShown()) {
            target->Show();
            target->Place().SetPosition({300.0f, 40.0f, 0.0f});
        }
    }
};

// Each of these is drawn exactly where the simulation has it.
TEST(InterpolationTest, FrameMovesJumpsAndNewArrivalsAreDrawnWhereTheyAre) {
    const AsItIsCase cases[] = {
        {"moved by the frames", {}, {3.0f, 1.0f, 0.0f}, false},
        {"moved by both (a frame's move wins)", {PER_STEP, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, false},
        {"a jump of 200 units a step", {200.0f, 0.0f, 0.0f}, {}, false},
        {"shown and placed by a step", {}, {}, true},
    };
    for (const AsItIsCase& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine{EngineConfig{}};
        auto screen = std::make_unique<RecordingScreen>();
        RecordingScreen* drawn = screen.get();
        engine.SetRenderer(std::move(screen));
        engine.renderEnabled = true;
        SceneObject* thing = nullptr;
        engine.OpenSceneNow("as-it-is", 0, [&](Scene& s) {
            s.CreateObject("Camera")->Add<Camera>()->primary = true;
            thing = s.CreateObject("Thing");
            thing->Add<Marker>()->sortingOrder = RUNNER;
            if (c.stepMove != Vec3{}) thing->Add<StepMover>()->perStep = c.stepMove;
            if (c.frameMove != Vec3{}) thing->Add<FrameMover>()->perFrame = c.frameMove;
            if (c.appearsInStep) {
                thing->Hide();
                s.CreateObject("Pool")->Add<Appear>()->target = thing;
            }
        });
        for (int frame = 0; frame < 8; ++frame) {
            engine.RunFrame();
            if (!thing->IsShownInTree()) continue;
            ASSERT_TRUE(drawn->drawn.count(RUNNER)) << "frame " << frame;
            EXPECT_EQ(drawn->drawn.at(RUNNER), thing->Place().Position().XY()) << "frame " << frame;
        }
    }
}

}  // namespace
}  // namespace tw
