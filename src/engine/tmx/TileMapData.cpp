/*
 * Holds two copies of each layer's tiles: Set changes cells at once, and drawn follows only when
 * ApplyEdits runs. Between the two, edits_ lists the changed positions, so applying costs time by
 * the number of edits and not by the size of the map.
 */
#include "engine/tmx/TileMapData.h"

namespace tw {

namespace {
constexpr int EMPTY = -1;
constexpr int GROUND_LAYER = 0;
}  // namespace

bool TileMapData::Contains(int layer, int x, int y) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return false;
    const TileMapLayerInfo& info = layers[static_cast<std::size_t>(layer)].info;
    return x >= 0 && y >= 0 && x < info.width && y < info.height;
}

int TileMapData::Get(int layer, int x, int y) const {
    if (!Contains(layer, x, y)) return EMPTY;
    const TileLayer& l = layers[static_cast<std::size_t>(layer)];
    return l.cells[static_cast<std::size_t>(y * l.info.width + x)];
}

void TileMapData::Set(int layer, int x, int y, int tileId) {
    if (!Contains(layer, x, y)) return;
    TileLayer& l = layers[static_cast<std::size_t>(layer)];
    const auto index = static_cast<std::size_t>(y * l.info.width + x);
    if (l.cells[index] == tileId) return;
    l.cells[index] = tileId;
    edits_.emplace_back(layer, index);
}

bool TileMapData::ApplyEdits() {
    bool groundChanged = false;
    for (const auto& [layer, index] : edits_) {
        TileLayer& l = layers[static_cast<std::size_t>(layer)];
        const bool wasSolid = l.drawn[index] != EMPTY;
        l.drawn[index] = l.cells[index];
        // Only a change between empty and solid counts: tile 5 to 7 keeps the outline, 5 to -1
        // alters it. A cell cleared and restored before this call reports nothing, as drawn is
        // compared with the final value.
        if (layer == GROUND_LAYER && wasSolid != (l.cells[index] != EMPTY)) groundChanged = true;
    }
    edits_.clear();
    return groundChanged;
}

void TileMapData::ResetDrawn() {
    for (TileLayer& l : layers) l.drawn = l.cells;
    // The full copy already contains the pending edits.
    edits_.clear();
}

const TileMapObject* TileMapData::FindObject(const std::string& name) const {
    for (const TileMapObject& o : objects)
        if (o.name == name) return &o;
    return nullptr;
}

}  // namespace tw
