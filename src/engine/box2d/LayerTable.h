#pragma once
// Named physics layers and which pairs of layers collide. Box2D's own filter has 16 category bits,
// too few for 32 layers, so this table is the world's contact filter instead.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <string>

namespace tw {

class LayerTable : public b2ContactFilter {
public:
    static constexpr int LAYER_COUNT = 32;

    LayerTable();

    /// Index of the named layer, -1 when no layer has that name.
    int LayerIndex(const std::string& name) const;
    /// The layer's name, empty when unnamed or out of range.
    std::string LayerName(int layer) const;
    /// Names a layer; false (and one warning line) when the index is out of range.
    bool SetName(int layer, const std::string& name);

    bool Collides(int layerA, int layerB) const;
    /// False (and one warning line) when an index is out of range.
    bool SetIgnore(int layerA, int layerB, bool ignore);

    /// Box2D asks this before creating a contact and after a fixture is refiltered.
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    static bool Valid(int layer) { return layer >= 0 && layer < LAYER_COUNT; }
    static std::uint32_t Bit(int layer) { return Valid(layer) ? (1u << layer) : 0u; }

private:
    std::array<std::string, LAYER_COUNT> names_;
    std::array<std::uint32_t, LAYER_COUNT> collidesWith_;
};

}  // namespace tw
