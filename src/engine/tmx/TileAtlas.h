#pragma once
// The tile set image of the current asset variant (assets/art/<variant>/tiles.png) as a texture
// the renderers can reference. The tile set has no .atlas file: a tile's place in the image
// follows from its id and the tile set's columns.
#include "engine/api/Sprites.h"

namespace tw {

class TileAtlas {
public:
    /// The registered image of the current variant; nullptr (reported once) when it is missing.
    static const SpriteAtlas* Current();
};

}  // namespace tw
