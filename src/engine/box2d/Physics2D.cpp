// LayerMask and Physics2D: the game's static view of the installed physics world.
#include "engine/box2d/PhysicsWorld.h"
#include "platform/Log.h"

namespace tw {

namespace {
const LayerTable& Layers() {
    // Stands in while no world is installed, so layer lookups still work and know just the name
    // "Default" at index 0.
    static const LayerTable defaults;
    const PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->layers() : defaults;
}

PhysicsWorld* WorldFor(const char* what) {
    PhysicsWorld* w = PhysicsWorld::Current();
    // The setters come through here, so a call without a world leaves a warning that names it;
    // gravity and Raycast test for the world themselves and stay silent.
    if (!w) LogWarning("%s: no physics world is installed (InstallBox2DPhysics); ignored", what);
    return w;
}
}  // namespace

namespace LayerMask {
int NameToLayer(const std::string& name) { return Layers().NameToLayer(name); }
std::string LayerToName(int layer) { return Layers().LayerToName(layer); }
int GetMask(const std::string& name) {
    const int layer = NameToLayer(name);
    // An unknown name gives 0, a mask with no layer in it. Layer 3 gives 8, and layer 31 gives a
    // negative int because its bit is the sign bit.
    return layer < 0 ? 0 : static_cast<int>(LayerTable::Bit(layer));
}
}  // namespace LayerMask

namespace Physics2D {
Vector2 gravity() {
    const PhysicsWorld* w = PhysicsWorld::Current();
    // Without a world this is the default gravity, not a value passed to SetGravity earlier, since
    // that call was ignored.
    return w ? w->gravity() : Vector2{0.0f, PhysicsWorld::DEFAULT_GRAVITY_Y};
}

void SetGravity(Vector2 g) {
    if (PhysicsWorld* w = WorldFor("Physics2D::SetGravity")) w->SetGravity(g);
}

void SetLayerName(int layer, const std::string& name) {
    if (PhysicsWorld* w = WorldFor("Physics2D::SetLayerName")) w->SetLayerName(layer, name);
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = WorldFor("Physics2D::IgnoreLayerCollision")) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    const PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}
}  // namespace Physics2D

}  // namespace tw
