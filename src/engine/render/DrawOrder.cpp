/*
 * Orders quads by sorting their indices, leaving the list itself untouched, and tests a quad's
 * bounding box against the view.
 */
#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tw {

void SortDrawList(const DrawList& list, std::vector<std::uint32_t>& order) {
    order.resize(list.quads.size());
    std::iota(order.begin(), order.end(), 0u);
    const auto& q = list.quads;
    // The sort must be stable: quads with equal keys keep the ascending indices from iota, which
    // are their submission order.
    std::stable_sort(order.begin(), order.end(), [&q](std::uint32_t a, std::uint32_t b) {
        const DrawQuad& x = q[a];
        const DrawQuad& y = q[b];
        if (x.ui != y.ui) return !x.ui;
        if (x.ui && x.canvasOrder != y.canvasOrder) return x.canvasOrder < y.canvasOrder;
        return x.sortingOrder < y.sortingOrder;
    });
}

bool QuadTouchesView(const DrawQuad& quad, const Rect& view) {
    float hw = std::fabs(quad.size.x) * 0.5f;
    float hh = std::fabs(quad.size.y) * 0.5f;
    // A 6 x 8 quad has half sizes 3 and 4, so both become 5 whatever the angle. The box may be too
    // large, but it does not miss a visible corner.
    if (quad.rotation != 0.0f) {
        // The rotated quad lies inside the circle through its corners.
        hw = hh = std::sqrt(hw * hw + hh * hh);
    }
    const Rect bounds{quad.center.x - hw, quad.center.y - hh, hw * 2.0f, hh * 2.0f};
    return bounds.x <= view.x + view.width && view.x <= bounds.x + bounds.width &&
           bounds.y <= view.y + view.height && view.y <= bounds.y + bounds.height;
}

}  // namespace tw
