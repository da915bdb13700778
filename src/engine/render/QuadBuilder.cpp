#include "engine/render/QuadBuilder.h"

#include <cmath>

#include "platform/UI.h"

namespace tw {

QuadBuilder::QuadBuilder(const Renderer& renderer)
    : transform_(renderer.transform()), scale_(renderer.transform().lossyScale()) {
    base_.color = renderer.color;
    base_.sortingOrder = renderer.sortingOrder;
    if (const Canvas* canvas = renderer.GetComponentInParent<Canvas>()) {
        base_.ui = true;
        base_.canvasOrder = canvas->sortingOrder;
    }
    base_.rotation = transform_.rotation();
    base_.flipX = scale_.x < 0.0f;
    base_.flipY = scale_.y < 0.0f;
}

DrawQuad QuadBuilder::Make(Vector2 localCenter, Vector2 localSize) const {
    DrawQuad q = base_;
    q.center = transform_.TransformPoint(Vector3(localCenter)).xy();
    q.size = WorldSize(localSize);
    return q;
}

Vector2 QuadBuilder::WorldSize(Vector2 localSize) const {
    return {std::fabs(localSize.x * scale_.x), std::fabs(localSize.y * scale_.y)};
}

}  // namespace tw
