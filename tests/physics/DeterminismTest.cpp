// The same scene stepped twice gives the same bodies and the same hooks, bit for bit: nothing in
// the physics depends on where objects happen to live in memory.
#include <cstring>

#include "PhysicsScene.h"

namespace tw::test {
namespace {

// Both lists are filled in a fixed order, bodies as created and hooks as delivered, so equal runs
// match index by index.
struct Outcome {
    std::vector<float> state;
    std::vector<std::string> hooks;
};

class HookOrder : public Component {
public:
    // Must be set before the first contact, as Note dereferences it unchecked. It points into the
    // run of Simulate, which is declared before the engine and so outlives it.
    std::vector<std::string>* out = nullptr;
    void OnContact(const Contact& c) override {
        if (c.phase == ContactPhase::Begins) Note("enter", c);
        if (c.phase == ContactPhase::Ends) Note("exit", c);
    }

private:
    void Note(const char* what, const Contact& c) {
        // Gives lines such as "57 Box3 enter Ground". Names stand in for pointers, whose values
        // could differ between runs.
        out->push_back(std::to_string(Engine::Get().Step()) + " " + Name() + " " + what + " " +
                       c.otherObject->Name());
    }
};

Outcome Simulate() {
    Outcome run;
    Engine engine{EngineConfig{}};
    if (!PhysicsWorld::Current()) InstallBox2DPhysics(engine);
    std::vector<Body*> bodies;
    engine.OpenSceneNow("pile", 0, [&](Scene& s) {
        AddChain(s, TileRunLoop(-240.0f, 240.0f, -24.0f, 0.0f, 24.0f), true);
        for (int i = 0; i < 24; ++i) {
            const float fi = static_cast<float>(i);
            // Neighbours are 23 apart in height but only 11 sideways. The 18-unit boxes therefore
            // start 5 apart vertically yet overlap in x, and tumble onto each other.
            SceneObject* b = AddBox(s, {-120.0f + 11.0f * fi, 30.0f + 23.0f * fi}, {18.0f, 18.0f},
                                   "Box" + std::to_string(i));
            auto* rb = b->Get<Body>();
            rb->SetVelocity({i % 3 == 0 ? 80.0f : -35.0f, 0.0f});
            rb->fixedRotation = i % 2 == 0;
            b->Add<HookOrder>()->out = &run.hooks;
            bodies.push_back(rb);
        }
    });
    for (int i = 0; i < 240; ++i) engine.RunFrame();
    for (Body* rb : bodies) {
        const Vec3 p = rb->Place().Position();
        run.state.insert(run.state.end(), {p.x, p.y, rb->Place().Rotation(), rb->Velocity().x, rb->Velocity().y});
    }
    return run;
}

TEST(PhysicsDeterminism, TwoRunsOfAPileAreIdentical) {
    const Outcome a = Simulate();
    const Outcome b = Simulate();
    ASSERT_EQ(a.state.size(), b.state.size());
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 would count as different.
    EXPECT_EQ(std::memcmp(a.state.data(), b.state.data(), a.state.size() * sizeof(float)), 0);
    EXPECT_EQ(a.hooks, b.hooks);
    // Without this, two runs with no contacts at all would pass as identical.
    EXPECT_GT(a.hooks.size(), 24u) << "the boxes should land and jostle";
}

}  // namespace
}  // namespace tw::test
