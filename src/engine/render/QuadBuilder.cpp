/*
 * Gathers what all quads of one renderer share into a template when constructed; Make copies it
 * and fills in centre and size.
 */
#include "engine/render/QuadBuilder.h"

#include <cmath>

#include "engine/api/Ui.h"
#include "engine/render/UiDispatch.h"

namespace tw {

QuadBuilder::QuadBuilder(const Renderer& renderer)
    : placement_(renderer.Place()), scale_(renderer.Place().WorldScale()) {
    base_.color = renderer.color;
    base_.sortingOrder = renderer.sortingOrder;
    if (const UiCanvas* canvas = UiComponentAbove<UiCanvas>(renderer.Owner())) {
        base_.ui = true;
        base_.canvasOrder = canvas->sortingOrder;
    }
    base_.rotation = placement_.Rotation();
    base_.flipX = scale_.x < 0.0f;
    base_.flipY = scale_.y < 0.0f;
}

DrawQuad QuadBuilder::Make(Vec2 localCenter, Vec2 localSize) const {
    DrawQuad q = base_;
    q.center = placement_.LocalToWorld(Vec3(localCenter)).XY();
    q.size = WorldSize(localSize);
    return q;
}

Vec2 QuadBuilder::WorldSize(Vec2 localSize) const {
    // The sign of the scale lives on in the flip flags, so sizes stay positive: a local width of 3
    // at scale -2 becomes 6, with flipX set.
    return {std::fabs(localSize.x * scale_.x), std::fabs(localSize.y * scale_.y)};
}

}  // namespace tw
