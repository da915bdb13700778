#pragma once
// Tiny physics scenes on the headless engine: ground, boxes, chains, and a component that writes
// down every contact hook it receives with the physics step it came in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/box2d/PhysicsWorld.h"
#include "engine/core/Engine.h"
#include "engine/api/Physics.h"

namespace tw::test {

enum class Hook { Begins, Lasts, Ends, SensorBegins, SensorLasts, SensorEnds };

struct HookEvent {
    Hook hook;
    long long step = 0;
    std::string other;
    int contactCount = 0;
    ContactPoint first;
};

/// Records the contact hooks of its object; optional actions run inside a hook.
class ContactLog : public Component {
public:
    std::vector<HookEvent> events;
    std::function<void(const Contact&)> onEnter;
    std::function<void(const Contact&)> onExit;

    void OnContact(const Contact& c) override {
        static constexpr Hook SOLID[] = {Hook::Begins, Hook::Lasts, Hook::Ends};
        static constexpr Hook SENSOR[] = {Hook::SensorBegins, Hook::SensorLasts, Hook::SensorEnds};
        const auto phase = static_cast<std::size_t>(c.phase);
        if (c.sensor) {
            EXPECT_EQ(c.pointCount, 0) << "a sensor contact has no points";
            RecordTrigger(SENSOR[phase], c.other);
            return;
        }
        Record(SOLID[phase], c);
        if (c.phase == ContactPhase::Begins && onEnter) onEnter(c);
        if (c.phase == ContactPhase::Ends && onExit) onExit(c);
    }

    int Count(Hook h) const {
        int n = 0;
        for (const auto& e : events) n += e.hook == h ? 1 : 0;
        return n;
    }
    std::vector<long long> Steps(Hook h) const {
        std::vector<long long> out;
        for (const auto& e : events)
            if (e.hook == h) out.push_back(e.step);
        return out;
    }
    const HookEvent* First(Hook h) const {
        for (const auto& e : events)
            if (e.hook == h) return &e;
        return nullptr;
    }

private:
    void Record(Hook h, const Contact& c) {
        HookEvent e{h, Engine::Get().Step(), c.otherObject ? c.otherObject->Name() : "?",
                    c.pointCount, c.points[0]};
        events.push_back(e);
    }
    void RecordTrigger(Hook h, Shape* o) {
        events.push_back({h, Engine::Get().Step(), o ? o->Owner()->Name() : "?", 0, {}});
    }
};

/// The state of a body as each physics step begins, i.e. as the previous step left it.
class StepTrace : public Component {
public:
    struct Sample {
        long long step;
        Vec2 position;
        Vec2 velocity;
    };
    std::vector<Sample> samples;
    void EveryPhysicsStep() override {
        auto* rb = Get<Body>();
        samples.push_back({Engine::Get().Step(), Place().Position().XY(), rb->Velocity()});
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() {
        if (!dynamic_cast<PhysicsWorld*>(engine.Physics())) InstallBox2DPhysics(engine);
    }

    PhysicsWorld& world() { return *PhysicsWorld::Current(); }
    Scene* Build(const SceneBuilder& builder) { return engine.OpenSceneNow("physics", 0, builder); }
    long long step() const { return engine.Step(); }
    void RunSteps(long long n) {
        const long long target = engine.Step() + n;
        while (engine.Step() < target) engine.RunFrame();
    }
    /// Runs frames until the condition holds; false when it did not within maxSteps.
    bool RunUntil(const std::function<bool()>& done, long long maxSteps) {
        const long long limit = engine.Step() + maxSteps;
        while (!done()) {
            if (engine.Step() >= limit) return false;
            engine.RunFrame();
        }
        return true;
    }

    Engine engine{EngineConfig{}};
};

inline SceneObject* Place(Scene& s, const std::string& name, Vec2 at, SceneObject* parent = nullptr) {
    SceneObject* go = s.CreateObject(name, parent);
    go->Place().SetPosition({at.x, at.y, 0.0f});
    return go;
}

/// A static box shape centred at `centre`.
inline SceneObject* AddGround(Scene& s, Vec2 centre, Vec2 size, const std::string& name = "Ground") {
    SceneObject* g = Place(s, name, centre);
    g->Add<BoxShape>()->SetSize(size);
    return g;
}

/// A dynamic box with a Body and a BoxShape.
inline SceneObject* AddBox(Scene& s, Vec2 centre, Vec2 size, const std::string& name = "Box") {
    SceneObject* b = Place(s, name, centre);
    b->Add<Body>();
    b->Add<BoxShape>()->SetSize(size);
    return b;
}

/// A rectangle as a counter-clockwise loop with a vertex every `spacing` units along the top and
/// the bottom, like a run of tiles.
inline std::vector<Vec2> TileRunLoop(float left, float right, float bottom, float top, float spacing) {
    std::vector<Vec2> pts;
    for (float x = left; x < right; x += spacing) pts.push_back({x, bottom});
    pts.push_back({right, bottom});
    for (float x = right; x > left; x -= spacing) pts.push_back({x, top});
    pts.push_back({left, top});
    return pts;
}

inline SceneObject* AddChain(Scene& s, std::vector<Vec2> points, bool loop, const std::string& name = "Ground") {
    SceneObject* g = Place(s, name, {0.0f, 0.0f});
    g->Add<ChainShape>()->SetPoints(std::move(points), loop);
    return g;
}

}  // namespace tw::test
