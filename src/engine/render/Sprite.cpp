/*
 * Submits one quad centred on the object that shows a named atlas frame, or nothing if it cannot
 * be found.
 */
#include "engine/render/AtlasRegistry.h"
#include "engine/render/QuadBuilder.h"
#include "engine/api/Sprites.h"

namespace tw {

void Sprite::Submit(DrawList& list) const {
    if (atlas.empty() || frame.empty()) return;
    const SpriteAtlas* a = SpriteAtlas::Get(atlas);
    if (!a) return;
    const SpriteFrame* f = FindFrameReported(*a, frame, Name());
    if (!f) return;
    // Both sides must be positive to override the frame's own size: (10, 0) still uses worldSize.
    const Vec2 local = (size.x > 0.0f && size.y > 0.0f) ? size : f->worldSize;
    DrawQuad q = QuadBuilder(*this).Make({}, local);
    q.texture = a->Id();
    q.source = f->pixels;
    q.fill = fill;
    q.fillAmount = fillAmount;
    list.quads.push_back(q);
}

}  // namespace tw
