#pragma once
// Tile maps loaded from Tiled files (assets/levels/*.tmx with the shared tile set).
//
// Geometry: column x grows with world x and row y with world y (row 0 at the bottom). The centre of
// cell (x, y) is at the map object's position + (x, y) * tileSize; `TileOrigin()` is the offset of
// the first cell's lower-left corner from the map object, -(tileSize / 2). GetTilePosition returns a
// cell's lower-left corner in world space, so GetTilePosition(x, y) - TileOrigin() is its centre.
// Cells outside the map read -1 (empty). Layer 0 is solid ground: its cells become static
// shapes on the physics layer "Ground", merged into few shapes. After ClearTile / SetTile, Build
// updates what is drawn and the ground shapes.
// Drawing: layer i draws at sortingOrder + i (0 by default, so layers 0..3 sit below the character
// at 5) from the "tiles" atlas of the current asset variant, only the cells inside the view.
#include <memory>
#include <string>
#include <vector>

#include "engine/api/Render.h"

namespace tw {

struct TileMapLayerInfo {
    std::string name;
    int width = 0;
    int height = 0;
};

class TileMapData;  // the loaded map (engine/tmx)

class TileMap : public Renderer {
public:
    TileMap();
    TileMap(const TileMap& o);
    ~TileMap() override;

    /// Loads a .tmx file; false with one error line naming the file and the fault, or with the
    /// fault in `*fault` (nothing logged) when `fault` is given.
    bool Load(const std::string& tmxPath, std::string* fault = nullptr);

    int LayerCount() const;
    const TileMapLayerInfo& layer(int index) const;
    /// Map width and height in tiles.
    int Width() const;
    int Height() const;
    Vec2 TileSize() const;
    Vec3 TileOrigin() const;

    /// Tile id at a world position in a layer (-1 when empty or outside).
    int GetTileIdAtPosition(Vec3 world, int layerIndex) const;
    /// Column and row of the cell at a world position; false when outside the map (x, y still set).
    bool GetTileAtPosition(Vec3 world, int& x, int& y) const;
    /// The tile info string (class) of a tile id; empty when it has none.
    const std::string& GetTileInfoString(int tileId) const;
    /// Tile id of a cell in a layer (-1 when empty or outside).
    int GetTile(int x, int y, int layerIndex) const;
    /// World position of a cell's lower-left corner.
    Vec3 GetTilePosition(int x, int y) const;
    void ClearTile(int x, int y, int layerIndex);
    void SetTile(int x, int y, int layerIndex, int tileId);
    /// Applies cleared and set cells to drawing and shapes.
    void Build();

    /// Map properties (strings as saved by Tiled).
    std::string GetProperty(const std::string& name) const;
    /// The position (world) of a point object by name; false when absent.
    bool GetPointObject(const std::string& name, Vec2& world) const;

    void OnCreate() override;
    void OnRemoved() override;
    void Submit(DrawList& list) const override;

    /// Number of ground shape shapes built (for tests and tools).
    int GroundShapeCount() const;
    TileMapData* data() const { return data_.get(); }

private:
    std::shared_ptr<TileMapData> data_;
    std::vector<Ref<SceneObject>> colliderObjects_;
    bool collidersBuilt_ = false;
    Vec3 MapPosition() const;
    void BuildColliders();
    void DestroyColliders();
    void SubmitLayer(DrawList& list, int layerIndex, int textureId, float scale) const;
};

}  // namespace tw
