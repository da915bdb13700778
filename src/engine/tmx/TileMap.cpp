#include "engine/api/TileMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/tmx/GroundOutline.h"
#include "engine/tmx/TileAtlas.h"
#include "engine/tmx/TileMapData.h"
#include "engine/tmx/TmxLoader.h"
#include "engine/api/Log.h"
#include "engine/api/Physics.h"
#include "engine/api/Sprites.h"

namespace tw {

namespace {

constexpr int EMPTY = -1;
constexpr int GROUND_LAYER = 0;
constexpr const char* GROUND_LAYER_NAME = "Ground";
// Content names physics layer 8 "Ground"; a map loaded before that (tests, tools) names it itself.
constexpr int GROUND_LAYER_DEFAULT_INDEX = 8;
constexpr const char* GROUND_OBJECT_NAME = "GroundCollider";
// Points of all ground chains together. A level's ground has a few hundred; every point costs
// the physics world an edge and a broad-phase entry.
constexpr std::size_t MAX_GROUND_CORNERS = 1 << 16;

const TileMapLayerInfo& NoLayer() {
    static const TileMapLayerInfo none;
    return none;
}

const std::string& NoString() {
    static const std::string none;
    return none;
}

int GroundPhysicsLayer() {
    const int layer = physics::LayerIndex(GROUND_LAYER_NAME);
    if (layer >= 0) return layer;
    physics::NameLayer(GROUND_LAYER_DEFAULT_INDEX, GROUND_LAYER_NAME);
    return GROUND_LAYER_DEFAULT_INDEX;
}

int FloorDiv(float value, float size) { return static_cast<int>(std::floor(value / size)); }

/// The outline of the drawn ground cells; false (loops empty) when it has too many corners.
bool TraceGround(const TileMapData& data, std::vector<GroundOutline::Loop>& loops) {
    const TileLayer& ground = data.layers[GROUND_LAYER];
    const int w = ground.info.width;
    return GroundOutline::TraceWithin(w, ground.info.height, [&](int x, int y) {
        return ground.drawn[static_cast<std::size_t>(y * w + x)] != EMPTY;
    }, MAX_GROUND_CORNERS, loops);
}

/// Whether the ground's outline stays within the cap. Each corner of an outline is a corner of a
/// solid cell, so a ground of few cells needs no tracing here (BuildColliders traces it anyway).
bool GroundWithinCap(const TileMapData& data) {
    const std::vector<int>& cells = data.layers[GROUND_LAYER].drawn;
    const auto solid =
        static_cast<std::size_t>(std::count_if(cells.begin(), cells.end(), [](int id) { return id != EMPTY; }));
    if (solid * 4 <= MAX_GROUND_CORNERS) return true;
    std::vector<GroundOutline::Loop> loops;
    return TraceGround(data, loops);
}

std::string TooManyCorners() {
    char line[160];
    std::snprintf(line, sizeof line,
                  "the ground layer's outline has more than %zu corners; merge the ground into fewer, larger shapes",
                  MAX_GROUND_CORNERS);
    return line;
}

/// As the loader reports its faults: into `*fault` when given, else one line naming the file.
void ReportTooManyCorners(const TileMapData& data, std::string* fault) {
    if (fault) *fault = TooManyCorners();
    else LogError("Tile map %s: %s", data.path.c_str(), TooManyCorners().c_str());
}

/// Source rectangle of a tile in the tile set image of the current variant (y from the top).
Rect TileSource(const TileSetInfo& ts, int tileId, float scale) {
    const int column = tileId % ts.columns;
    const int row = tileId / ts.columns;
    const auto x = static_cast<float>(ts.margin + column * (ts.tileWidth + ts.spacing));
    const auto y = static_cast<float>(ts.margin + row * (ts.tileHeight + ts.spacing));
    return {x * scale, y * scale, static_cast<float>(ts.tileWidth) * scale,
            static_cast<float>(ts.tileHeight) * scale};
}

}  // namespace

TileMap::TileMap() = default;

// A clone edits its own cells and builds its own shapes in OnCreate.
TileMap::TileMap(const TileMap& o)
    : Renderer(o), data_(o.data_ ? std::make_shared<TileMapData>(*o.data_) : nullptr) {}

TileMap::~TileMap() = default;

bool TileMap::Load(const std::string& tmxPath, std::string* fault) {
    auto loaded = std::make_shared<TileMapData>();
    if (!TmxLoader::Load(tmxPath, *loaded, fault)) return false;
    if (!GroundWithinCap(*loaded)) {
        ReportTooManyCorners(*loaded, fault);
        return false;
    }
    data_ = std::move(loaded);
    if (Owner()) BuildColliders();
    return true;
}

int TileMap::LayerCount() const { return data_ ? static_cast<int>(data_->layers.size()) : 0; }

const TileMapLayerInfo& TileMap::layer(int index) const {
    if (index < 0 || index >= LayerCount()) return NoLayer();
    return data_->layers[static_cast<std::size_t>(index)].info;
}

int TileMap::Width() const { return data_ ? data_->width : 0; }
int TileMap::Height() const { return data_ ? data_->height : 0; }

Vec2 TileMap::TileSize() const {
    if (!data_) return {};
    return {static_cast<float>(data_->tileWidth), static_cast<float>(data_->tileHeight)};
}

Vec3 TileMap::TileOrigin() const {
    const Vec2 size = TileSize();
    return {-size.x * 0.5f, -size.y * 0.5f, 0.0f};
}

Vec3 TileMap::MapPosition() const { return Owner() ? Place().Position() : Vec3{}; }

int TileMap::GetTileIdAtPosition(Vec3 world, int layerIndex) const {
    int x = 0;
    int y = 0;
    if (!GetTileAtPosition(world, x, y)) return EMPTY;
    return GetTile(x, y, layerIndex);
}

bool TileMap::GetTileAtPosition(Vec3 world, int& x, int& y) const {
    x = 0;
    y = 0;
    if (!data_) return false;
    const Vec3 corner = MapPosition() + TileOrigin();
    const Vec2 size = TileSize();
    x = FloorDiv(world.x - corner.x, size.x);
    y = FloorDiv(world.y - corner.y, size.y);
    return x >= 0 && y >= 0 && x < data_->width && y < data_->height;
}

const std::string& TileMap::GetTileInfoString(int tileId) const {
    if (!data_ || tileId < 0 || tileId >= static_cast<int>(data_->tileSet.classes.size()))
        return NoString();
    return data_->tileSet.classes[static_cast<std::size_t>(tileId)];
}

int TileMap::GetTile(int x, int y, int layerIndex) const {
    return data_ ? data_->Get(layerIndex, x, y) : EMPTY;
}

Vec3 TileMap::GetTilePosition(int x, int y) const {
    const Vec2 size = TileSize();
    const Vec3 corner = MapPosition() + TileOrigin();
    return {corner.x + static_cast<float>(x) * size.x, corner.y + static_cast<float>(y) * size.y,
            corner.z};
}

void TileMap::ClearTile(int x, int y, int layerIndex) {
    if (data_) data_->Set(layerIndex, x, y, EMPTY);
}

void TileMap::SetTile(int x, int y, int layerIndex, int tileId) {
    if (!data_) return;
    if (tileId < EMPTY || tileId >= data_->tileSet.tileCount) {
        LogError("Tile map %s: SetTile(%d, %d, layer %d) with tile %d, outside the tile set's %d tiles",
                 data_->path.c_str(), x, y, layerIndex, tileId, data_->tileSet.tileCount);
        return;
    }
    data_->Set(layerIndex, x, y, tileId);
}

void TileMap::Build() {
    if (!data_) return;
    if (data_->ApplyEdits() && Owner()) BuildColliders();
}

std::string TileMap::GetProperty(const std::string& name) const {
    if (!data_) return {};
    const auto it = data_->properties.find(name);
    return it == data_->properties.end() ? std::string() : it->second;
}

bool TileMap::GetPointObject(const std::string& name, Vec2& world) const {
    const TileMapObject* o = data_ ? data_->FindObject(name) : nullptr;
    if (!o) return false;
    // Tiled's y grows downwards from the map's top edge.
    const Vec3 corner = MapPosition() + TileOrigin();
    const auto mapHeight = static_cast<float>(data_->height * data_->tileHeight);
    world = {corner.x + o->x, corner.y + mapHeight - o->y};
    return true;
}

void TileMap::OnCreate() {
    if (data_ && !collidersBuilt_) BuildColliders();
}

void TileMap::OnRemoved() {
    colliderObjects_.clear();  // they are children: they go with this object
    collidersBuilt_ = false;
}

int TileMap::GroundShapeCount() const { return static_cast<int>(colliderObjects_.size()); }

void TileMap::DestroyColliders() {
    for (const Ref<SceneObject>& r : colliderObjects_) {
        if (!r) continue;
        r->Hide();  // leaves the physics world now, not at the end of the frame
        Remove(r.get());
    }
    colliderObjects_.clear();
    // A clone of a map object also cloned the shape children of the original.
    for (SceneObject* child : Owner()->Children()) {
        if (child->Name() == GROUND_OBJECT_NAME && !child->IsRemovalMarked()) {
            child->Hide();
            Remove(child);
        }
    }
}

void TileMap::BuildColliders() {
    DestroyColliders();
    collidersBuilt_ = true;
    if (LayerCount() == 0) return;
    std::vector<GroundOutline::Loop> loops;
    if (!TraceGround(*data_, loops)) {
        ReportTooManyCorners(*data_, nullptr);  // only edits can get here: Load refuses such a map
        return;
    }
    const Vec2 size = TileSize();
    const Vec3 origin = TileOrigin();
    const int physicsLayer = GroundPhysicsLayer();
    Scene* scene = Owner()->OwningScene();
    for (GroundOutline::Loop& loop : loops) {
        for (Vec2& p : loop) p = {origin.x + p.x * size.x, origin.y + p.y * size.y};
        SceneObject* go = scene->CreateObject(GROUND_OBJECT_NAME, Owner());
        go->layer = physicsLayer;
        go->Hide();  // enters the physics world once, with its points
        go->Add<ChainShape>()->SetPoints(std::move(loop), true);
        go->Show();
        colliderObjects_.emplace_back(go);
    }
}

void TileMap::Submit(DrawList& list) const {
    if (!data_ || data_->tileSet.columns <= 0) return;
    const SpriteAtlas* atlas = TileAtlas::Current();
    if (!atlas) return;
    const float scale = SpriteToolkit::ArtScale();
    for (int i = 0; i < LayerCount(); ++i) {
        if (data_->layers[static_cast<std::size_t>(i)].visible) SubmitLayer(list, i, atlas->Id(), scale);
    }
}

void TileMap::SubmitLayer(DrawList& list, int layerIndex, int textureId, float scale) const {
    const TileLayer& l = data_->layers[static_cast<std::size_t>(layerIndex)];
    const Vec2 size = TileSize();
    const Vec3 centre0 = MapPosition();
    const Vec3 corner = centre0 + TileOrigin();
    int c0 = 0;
    int r0 = 0;
    int c1 = l.info.width - 1;
    int r1 = l.info.height - 1;
    const Rect& v = list.view;
    if (v.width > 0.0f && v.height > 0.0f) {  // no view: draw everything (tools, screenshots)
        c0 = std::max(c0, FloorDiv(v.x - corner.x, size.x));
        r0 = std::max(r0, FloorDiv(v.y - corner.y, size.y));
        c1 = std::min(c1, FloorDiv(v.x + v.width - corner.x, size.x));
        r1 = std::min(r1, FloorDiv(v.y + v.height - corner.y, size.y));
    }
    DrawQuad q;
    q.texture = textureId;
    q.size = size;
    q.color = color;
    q.color.a *= l.opacity;
    q.sortingOrder = sortingOrder + layerIndex;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const int id = l.drawn[static_cast<std::size_t>(r * l.info.width + c)];
            if (id == EMPTY) continue;
            q.source = TileSource(data_->tileSet, id, scale);
            q.center = {centre0.x + static_cast<float>(c) * size.x,
                        centre0.y + static_cast<float>(r) * size.y};
            list.quads.push_back(q);
        }
    }
}

}  // namespace tw
