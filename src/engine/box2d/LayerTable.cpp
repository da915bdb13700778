/*
 * Keeps 32 layer names and one 32-bit mask per layer, and answers Box2D's question whether two
 * fixtures may touch. ShouldCollide reads the layer from each fixture's record and looks the pair
 * up with Collides; SetIgnore edits the masks in both directions, so the order of a pair does not
 * matter.
 */
#include "engine/box2d/LayerTable.h"

#include "engine/box2d/PhysicsImpl.h"
#include "engine/api/Log.h"

namespace tw {

namespace {
int FixtureLayer(b2Fixture* f) {
    const auto* impl = reinterpret_cast<const Shape::Impl*>(f->GetUserData().pointer);
    return impl ? impl->layer : 0;
}
}  // namespace

LayerTable::LayerTable() {
    names_[0] = "Default";
    // Every bit is set, so all layers collide, each with itself too, until SetIgnore clears a
    // pair.
    collidesWith_.fill(0xFFFFFFFFu);
}

int LayerTable::LayerIndex(const std::string& name) const {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerTable::LayerName(int layer) const {
    return Valid(layer) ? names_[static_cast<std::size_t>(layer)] : std::string();
}

bool LayerTable::SetName(int layer, const std::string& name) {
    if (!Valid(layer)) {
        LogWarning("physics layer %d (\"%s\") is out of range 0..31; the name was not set", layer,
                   name.c_str());
        return false;
    }
    names_[static_cast<std::size_t>(layer)] = name;
    return true;
}

bool LayerTable::Collides(int layerA, int layerB) const {
    // An index outside 0..31 is treated as colliding.
    if (!Valid(layerA) || !Valid(layerB)) return true;
    return (collidesWith_[static_cast<std::size_t>(layerA)] & Bit(layerB)) != 0;
}

bool LayerTable::SetIgnore(int layerA, int layerB, bool ignore) {
    if (!Valid(layerA) || !Valid(layerB)) {
        LogWarning("IgnoreLayerPair(%d, %d): layers are 0..31; nothing changed", layerA, layerB);
        return false;
    }
    auto set = [&](int a, int b) {
        auto& mask = collidesWith_[static_cast<std::size_t>(a)];
        // Ignoring 2 and 5 clears bit 5 in mask 2, then bit 2 in mask 5.
        mask = ignore ? (mask & ~Bit(b)) : (mask | Bit(b));
    };
    set(layerA, layerB);
    set(layerB, layerA);
    return true;
}

bool LayerTable::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    return Collides(FixtureLayer(fixtureA), FixtureLayer(fixtureB));
}

}  // namespace tw
