#include "engine/render/AtlasRegistry.h"
#include "engine/render/QuadBuilder.h"
#include "platform/Sprites.h"

namespace tw {

void Sprite::Submit(DrawList& list) const {
    if (atlas.empty() || frame.empty()) return;
    const SpriteAtlas* a = SpriteAtlas::Get(atlas);
    if (!a) return;
    const SpriteFrame* f = FindFrameReported(*a, frame, name());
    if (!f) return;
    const Vector2 local = (size.x > 0.0f && size.y > 0.0f) ? size : f->worldSize;
    DrawQuad q = QuadBuilder(*this).Make({}, local);
    q.texture = a->id();
    q.source = f->pixels;
    q.fill = fill;
    q.fillAmount = fillAmount;
    list.quads.push_back(q);
}

}  // namespace tw
