// the physics functions: the game's static view of the installed physics world.
#include "engine/box2d/PhysicsWorld.h"
#include "engine/api/Log.h"

namespace tw {

namespace {
const LayerTable& Layers() {
    // Built once on first use and const, so names set through a world never appear in it.
    static const LayerTable defaults;
    const PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->layers() : defaults;
}

// Returns null after logging, so each setter can fetch and test the world in one condition and do
// nothing when there is none.
PhysicsWorld* WorldFor(const char* what) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) LogWarning("%s: no physics world is installed (InstallBox2DPhysics); ignored", what);
    return w;
}
}  // namespace

namespace physics {
int LayerIndex(const std::string& name) { return Layers().LayerIndex(name); }
std::string LayerName(int layer) { return Layers().LayerName(layer); }
int LayerBit(const std::string& name) {
    const int layer = LayerIndex(name);
    // The -1 of an unknown name must not reach a shift, so it becomes 0 here. "Default" at index 0
    // gives 1, and bits of several names can be joined with |.
    return layer < 0 ? 0 : static_cast<int>(LayerTable::Bit(layer));
}

Vec2 Gravity() {
    const PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->gravity() : Vec2{0.0f, PhysicsWorld::DEFAULT_GRAVITY_Y};
}

void SetGravity(Vec2 g) {
    if (PhysicsWorld* w = WorldFor("physics::SetGravity")) w->SetGravity(g);
}

void NameLayer(int layer, const std::string& name) {
    if (PhysicsWorld* w = WorldFor("physics::SetLayerName")) w->SetLayerName(layer, name);
}

void IgnoreLayerPair(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = WorldFor("physics::IgnoreLayerPair")) w->IgnoreLayerPair(layerA, layerB, ignore);
}

RayHit CastRay(Vec2 origin, Vec2 direction, float distance, int layerBits) {
    const PhysicsWorld* w = PhysicsWorld::Current();
    // Without a world the result is a default RayHit and nothing is logged, unlike in the setters
    // above.
    return w ? w->CastRay(origin, direction, distance, layerBits) : RayHit{};
}
}  // namespace physics

}  // namespace tw
