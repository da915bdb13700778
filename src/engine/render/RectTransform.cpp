/*
 * Places UI rectangles within their parent: the anchors span a part of the parent's rectangle, the
 * size delta is added to that span, and the pivot is the point of the result that sits at the
 * object's origin. rect() works the size out anew from the parents on each call, but the position
 * reaches the transform only through Apply, which the setters therefore call.
 */
#include <algorithm>

#include "platform/UI.h"

namespace tw {

namespace {

/// The parent's rectangle in its own units, relative to its pivot (a canvas: centred).
Rect ParentRect(const GameObject& go) {
    const GameObject* p = go.parent();
    if (!p) return {};
    if (const auto* canvas = p->GetComponent<Canvas>()) {
        const float w = canvas->width();
        const float h = canvas->height();
        return {-w * 0.5f, -h * 0.5f, w, h};
    }
    // This recurses upwards through rect() until it meets a canvas or a parent with neither
    // component, which counts as an empty rectangle.
    if (const auto* rt = p->GetComponent<RectTransform>()) return rt->rect();
    return {};
}

void ApplyChildren(GameObject& go) {
    for (GameObject* child : go.children()) {
        if (auto* rt = child->GetComponent<RectTransform>()) rt->Apply();
        else ApplyChildren(*child);
    }
}

}  // namespace

void RectTransform::Awake() { Apply(); }

void RectTransform::SetAnchoredPosition(Vector2 p) {
    anchoredPosition_ = p;
    Apply();
}

void RectTransform::SetSizeDelta(Vector2 s) {
    sizeDelta_ = s;
    Apply();
    // Children are anchored to this size, so their positions depend on it.
    ApplyChildren(*gameObject());
}

Rect RectTransform::rect() const {
    const Rect parent = ParentRect(*gameObject());
    // Anchors 0 and 1 with a delta of -20 in a parent 100 wide give 80. With equal anchors the
    // delta is the whole width.
    const float w = (anchorMax.x - anchorMin.x) * parent.width + sizeDelta_.x;
    const float h = (anchorMax.y - anchorMin.y) * parent.height + sizeDelta_.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

Rect RectTransform::WorldRect() const {
    const Rect r = rect();
    // Rotation or negative scale can make a different corner the outermost, so all four are
    // compared.
    const Vector3 a = transform().TransformPoint({r.x, r.y, 0.0f});
    const Vector3 b = transform().TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    const Vector3 c = transform().TransformPoint({r.x, r.y + r.height, 0.0f});
    const Vector3 d = transform().TransformPoint({r.x + r.width, r.y, 0.0f});
    const float minX = std::min({a.x, b.x, c.x, d.x});
    const float minY = std::min({a.y, b.y, c.y, d.y});
    const float maxX = std::max({a.x, b.x, c.x, d.x});
    const float maxY = std::max({a.y, b.y, c.y, d.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

void RectTransform::Apply() {
    const Rect parent = ParentRect(*gameObject());
    const Vector2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vector2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    // In a centred parent 100 wide, anchors 0 and 1 give lo = -50 and hi = 50, and a pivot of 0.5
    // puts the reference at 0.
    const Vector2 reference{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    const Vector2 p = reference + anchoredPosition_;
    transform().SetLocalPosition({p.x, p.y, transform().localPosition().z});
}

}  // namespace tw
