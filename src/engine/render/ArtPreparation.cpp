// SpriteToolkit::PrepareArt: the atlas ids of everything the open scenes may draw, for the renderer
// to decode ahead; PrepareAtlas and ReleaseAtlas: one atlas wanted later, or not wanted for now.
#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/AtlasRegistry.h"
#include "engine/render/BitmapFont.h"
#include "engine/tmx/TileAtlas.h"
#include "engine/api/Sprites.h"
#include "engine/api/TileMap.h"
#include "engine/api/Ui.h"

namespace tw::SpriteToolkit {

namespace {

void AddAtlas(const std::string& name, std::vector<int>& ids) {
    if (name.empty()) return;
    if (const SpriteAtlas* a = SpriteAtlas::Get(name)) ids.push_back(a->Id());
}

}  // namespace

void PrepareArt() {
    if (!Engine::Exists()) return;
    Engine& engine = Engine::Get();
    RenderDevice& display = engine.Display();
    if (!display.DrawsImages()) return;  // headless: not even the walk
    std::vector<int> ids;
    engine.ForEachComponent([&ids](Component& c) {
        Renderer* r = c.AsRenderer();
        if (!r) return;
        if (const auto* s = dynamic_cast<const Sprite*>(r)) {
            AddAtlas(s->atlas, ids);
        } else if (const auto* t = dynamic_cast<const TiledSprite*>(r)) {
            AddAtlas(t->atlas, ids);
        } else if (const auto* u = dynamic_cast<const UiImage*>(r)) {
            if (!u->frame.empty()) AddAtlas(u->atlas, ids);
        } else if (const auto* m = dynamic_cast<const TextMesh*>(r)) {
            if (const BitmapFont* f = BitmapFont::Get(m->font)) ids.push_back(f->atlasId());
        }
    });
    // Every level draws the tile set, and the next level is not built yet.
    if (const SpriteAtlas* tiles = TileAtlas::Current()) ids.push_back(tiles->Id());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    display.Prepare(ids);
}

void PrepareAtlas(const std::string& name) {
    if (!Engine::Exists()) return;
    RenderDevice& display = Engine::Get().Display();
    if (!display.DrawsImages()) return;
    std::vector<int> ids;
    AddAtlas(name, ids);
    if (!ids.empty()) display.DecodeAhead(ids);
}

void ReleaseAtlas(const std::string& name) {
    if (!Engine::Exists()) return;
    // One never loaded was never drawn nor asked for: nothing to release, and no file to read.
    if (const SpriteAtlas* a = AtlasRegistry::Instance().Loaded(name)) Engine::Get().Display().Release({a->Id()});
}

}  // namespace tw::SpriteToolkit
