/*
 * Submits one quad that fills the image's rectangle, with an atlas frame if one is named.
 */
#include "engine/render/AtlasRegistry.h"
#include "engine/render/QuadBuilder.h"
#include "platform/UI.h"

namespace tw {

void Image::Submit(DrawList& list) const {
    const auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->rect();
    // The rectangle is relative to the pivot: with pivot (0, 0) and size 40 x 20 the centre is
    // (20, 10).
    DrawQuad q = QuadBuilder(*this).Make({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, {r.width, r.height});
    if (!frame.empty()) {
        const SpriteAtlas* a = SpriteAtlas::Get(atlas);
        // A named frame that cannot be found draws nothing, not a plain quad.
        if (!a) return;
        const SpriteFrame* f = FindFrameReported(*a, frame, name());
        if (!f) return;
        q.texture = a->id();
        q.source = f->pixels;
    }
    q.fill = fillMethod;
    q.fillAmount = Mathf::Clamp01(fillAmount);
    list.quads.push_back(q);
}

}  // namespace tw
