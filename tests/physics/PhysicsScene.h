#pragma once
// Tiny physics scenes on the headless engine: ground, boxes, chains, and a component that writes
// down every contact hook it receives with the physics step it came in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/box2d/PhysicsWorld.h"
#include "engine/core/Engine.h"
#include "platform/Physics.h"

namespace tw::test {

enum class Hook { Enter, Stay, Exit, TriggerEnter, TriggerStay, TriggerExit };

struct HookEvent {
    Hook hook;
    long long step = 0;
    std::string other;
    int contactCount = 0;
    ContactPoint2D first;
};

/// Records the contact hooks of its object; optional actions run inside a hook.
class ContactLog : public Component {
public:
    std::vector<HookEvent> events;
    std::function<void(const Collision2D&)> onEnter;
    std::function<void(const Collision2D&)> onExit;

    void OnCollisionEnter2D(const Collision2D& c) override {
        Record(Hook::Enter, c);
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay2D(const Collision2D& c) override { Record(Hook::Stay, c); }
    void OnCollisionExit2D(const Collision2D& c) override {
        Record(Hook::Exit, c);
        if (onExit) onExit(c);
    }
    void OnTriggerEnter2D(Collider2D* o) override { RecordTrigger(Hook::TriggerEnter, o); }
    void OnTriggerStay2D(Collider2D* o) override { RecordTrigger(Hook::TriggerStay, o); }
    void OnTriggerExit2D(Collider2D* o) override { RecordTrigger(Hook::TriggerExit, o); }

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
    void Record(Hook h, const Collision2D& c) {
        HookEvent e{h, Engine::Get().fixedStepCount(), c.gameObject ? c.gameObject->name() : "?",
                    c.contactCount, c.contacts[0]};
        events.push_back(e);
    }
    void RecordTrigger(Hook h, Collider2D* o) {
        events.push_back({h, Engine::Get().fixedStepCount(), o ? o->gameObject()->name() : "?", 0, {}});
    }
};

/// The state of a body as each physics step begins, i.e. as the previous step left it.
class StepTrace : public Component {
public:
    struct Sample {
        long long step;
        Vector2 position;
        Vector2 velocity;
    };
    std::vector<Sample> samples;
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody2D>();
        samples.push_back({Engine::Get().fixedStepCount(), transform().position().xy(), rb->velocity()});
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() {
        if (!dynamic_cast<PhysicsWorld*>(engine.physics())) InstallBox2DPhysics(engine);
    }

    PhysicsWorld& world() { return *PhysicsWorld::Current(); }
    Scene* Build(const SceneBuilder& builder) { return engine.LoadSceneNow("physics", 0, builder); }
    long long step() const { return engine.fixedStepCount(); }
    void RunSteps(long long n) {
        const long long target = engine.fixedStepCount() + n;
        while (engine.fixedStepCount() < target) engine.RunFrame();
    }
    /// Runs frames until the condition holds; false when it did not within maxSteps.
    bool RunUntil(const std::function<bool()>& done, long long maxSteps) {
        const long long limit = engine.fixedStepCount() + maxSteps;
        while (!done()) {
            if (engine.fixedStepCount() >= limit) return false;
            engine.RunFrame();
        }
        return true;
    }

    Engine engine{EngineConfig{}};
};

inline GameObject* Place(Scene& s, const std::string& name, Vector2 at, GameObject* parent = nullptr) {
    GameObject* go = s.CreateObject(name, parent);
    go->transform().SetPosition({at.x, at.y, 0.0f});
    return go;
}

/// A static box collider centred at `centre`.
inline GameObject* AddGround(Scene& s, Vector2 centre, Vector2 size, const std::string& name = "Ground") {
    GameObject* g = Place(s, name, centre);
    g->AddComponent<BoxCollider2D>()->SetSize(size);
    return g;
}

/// A dynamic box with a Rigidbody2D and a BoxCollider2D.
inline GameObject* AddBox(Scene& s, Vector2 centre, Vector2 size, const std::string& name = "Box") {
    GameObject* b = Place(s, name, centre);
    b->AddComponent<Rigidbody2D>();
    b->AddComponent<BoxCollider2D>()->SetSize(size);
    return b;
}

/// A rectangle as a counter-clockwise loop with a vertex every `spacing` units along the top and
/// the bottom, like a run of tiles.
inline std::vector<Vector2> TileRunLoop(float left, float right, float bottom, float top, float spacing) {
    std::vector<Vector2> pts;
    for (float x = left; x < right; x += spacing) pts.push_back({x, bottom});
    pts.push_back({right, bottom});
    for (float x = right; x > left; x -= spacing) pts.push_back({x, top});
    pts.push_back({left, top});
    return pts;
}

inline GameObject* AddChain(Scene& s, std::vector<Vector2> points, bool loop, const std::string& name = "Ground") {
    GameObject* g = Place(s, name, {0.0f, 0.0f});
    g->AddComponent<ChainCollider2D>()->SetPoints(std::move(points), loop);
    return g;
}

}  // namespace tw::test
