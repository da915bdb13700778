/*
 * Covers a rectangle centred on the object with copies of one atlas frame, row by row from the
 * bottom left, and cuts the last column and row to fit.
 */
#include <algorithm>

#include "engine/render/AtlasRegistry.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/QuadBuilder.h"
#include "engine/api/Sprites.h"

namespace tw {

void TiledSprite::Submit(DrawList& list) const {
    if (atlas.empty() || frame.empty() || dimensions.x <= 0.0f || dimensions.y <= 0.0f) return;
    const SpriteAtlas* a = SpriteAtlas::Get(atlas);
    if (!a) return;
    const SpriteFrame* f = FindFrameReported(*a, frame, Name());
    // The loops advance by the tile size, so they would not end with a size of zero.
    if (!f || f->worldSize.x <= 0.0f || f->worldSize.y <= 0.0f) return;
    const QuadBuilder builder(*this);
    // Without a usable view every tile is submitted.
    const bool cull = list.view.width > 0.0f && list.view.height > 0.0f;
    const Vec2 tile = f->worldSize;
    const Vec2 origin = dimensions * -0.5f;
    for (float y = 0.0f; y < dimensions.y; y += tile.y) {
        // Tiles 32 high in a height of 80 come out as 32, 32 and 16.
        const float h = std::min(tile.y, dimensions.y - y);
        for (float x = 0.0f; x < dimensions.x; x += tile.x) {
            const float w = std::min(tile.x, dimensions.x - x);
            DrawQuad q = builder.Make(origin + Vec2{x + w * 0.5f, y + h * 0.5f}, {w, h});
            if (cull && !QuadTouchesView(q, list.view)) continue;
            // A cut tile shows the left and bottom part of its frame.
            const float srcW = f->pixels.width * (w / tile.x);
            const float srcH = f->pixels.height * (h / tile.y);
            q.texture = a->Id();
            // Image rows count downwards, so the bottom half of a frame 32 high at y = 0 starts at
            // y = 16.
            q.source = Rect{f->pixels.x, f->pixels.y + f->pixels.height - srcH, srcW, srcH};
            list.quads.push_back(q);
        }
    }
}

}  // namespace tw
