/*
 * Registers the tile set image of the current art folder on first request and answers later calls
 * from a cache. A missing image is cached as nullptr, so its error is logged once per path.
 */
#include "engine/tmx/TileAtlas.h"

#include <filesystem>
#include <map>
#include <string>

#include "engine/render/AtlasRegistry.h"
#include "engine/api/Log.h"

namespace tw {

namespace {
constexpr const char* TILES_ATLAS = "tiles";
}  // namespace

const SpriteAtlas* TileAtlas::Current() {
    static std::map<std::string, const SpriteAtlas*> byImage;  // nullptr: missing, reported
    // The path is the key, so another art folder gets its own entry.
    const std::string image = ArtFolder() + TILES_ATLAS + ".png";
    const auto it = byImage.find(image);
    if (it != byImage.end()) return it->second;
    const SpriteAtlas* atlas = nullptr;
    if (std::filesystem::exists(image))
        atlas = AtlasRegistry::Instance().Add(TILES_ATLAS, image, {});
    else
        LogError("%s: tile set image missing; generate the art (tools/artgen)", image.c_str());
    byImage[image] = atlas;
    return atlas;
}

}  // namespace tw
