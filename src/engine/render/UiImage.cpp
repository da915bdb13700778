/*
 * Turns the element's layout rectangle and fill settings into one quad on the draw list; a named
 * frame whose atlas or entry cannot be found draws nothing.
 */
#include "engine/render/AtlasRegistry.h"
#include "engine/render/QuadBuilder.h"
#include "engine/api/Ui.h"

namespace tw {

void UiImage::Submit(DrawList& list) const {
    const auto* rt = Get<UiRect>();
    if (!rt) return;
    const Rect r = rt->LocalRect();
    // The quad is placed by the rectangle's centre, which is the origin only for a 0.5 pivot.
    DrawQuad q = QuadBuilder(*this).Make({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, {r.width, r.height});
    if (!frame.empty()) {
        const SpriteAtlas* a = SpriteAtlas::Get(atlas);
        if (!a) return;
        const SpriteFrame* f = FindFrameReported(*a, frame, Name());
        if (!f) return;
        q.texture = a->Id();
        q.source = f->pixels;
    }
    q.fill = fillMethod;
    q.fillAmount = math::Clamp01(fillAmount);
    list.quads.push_back(q);
}

}  // namespace tw
