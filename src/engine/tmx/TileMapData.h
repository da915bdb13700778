#pragma once
// The contents of a loaded Tiled map, in the game's orientation: row 0 is the bottom row.
//
// Each layer keeps two copies of its cells: `cells` is what the game reads and edits, `drawn` is
// what the renderer shows and what the ground shapes were built from. TileMap::Build copies
// the edited cells across, so edits become visible only on Build.
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/api/TileMap.h"

namespace tw {

/// One tile set image: where tile k sits and what class each tile has.
struct TileSetInfo {
    std::string name;
    std::string source;     ///< the .tsx path as resolved from the map (empty when embedded)
    std::string imagePath;  ///< the image as resolved from the tile set
    int firstGid = 1;
    int tileWidth = 0;
    int tileHeight = 0;
    int tileCount = 0;
    int columns = 0;
    int margin = 0;
    int spacing = 0;
    std::vector<std::string> classes;  ///< by tile id; empty when the tile has none
};

struct TileLayer {
    TileMapLayerInfo info;
    bool visible = true;
    float opacity = 1.0f;
    std::vector<int> cells;  ///< row * width + column; -1 is empty
    std::vector<int> drawn;  ///< cells as of the last Build
};

/// A named object of an object layer, in Tiled's pixel coordinates (y grows downwards).
struct TileMapObject {
    std::string name;
    std::string className;
    float x = 0.0f;
    float y = 0.0f;
    bool isPoint = false;
    std::map<std::string, std::string> properties;
};

class TileMapData {
public:
    std::string path;
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    TileSetInfo tileSet;
    std::vector<TileLayer> layers;
    std::map<std::string, std::string> properties;
    std::vector<TileMapObject> objects;

    bool Contains(int layer, int x, int y) const;
    /// Tile id of a cell as the game sees it; -1 when empty or outside.
    int Get(int layer, int x, int y) const;
    /// Changes a cell (no-op outside); the change is drawn after ApplyEdits.
    void Set(int layer, int x, int y, int tileId);
    /// Copies the edited cells into the drawn cells. Returns whether a ground cell changed
    /// between solid and empty, so the shapes need rebuilding.
    bool ApplyEdits();
    /// Makes every layer's drawn cells equal to its cells (after loading).
    void ResetDrawn();
    const TileMapObject* FindObject(const std::string& name) const;

private:
    std::vector<std::pair<int, std::size_t>> edits_;  ///< (layer, cell index) changed since Build
};

}  // namespace tw
