/*
 * Lays out a UI rectangle from its anchors, pivot, size and offset. Sizes are never stored:
 * LocalRect asks for the parent's rectangle, which may ask its own parent in turn, up to a canvas
 * or an object with neither. Positions are stored, and Apply writes them into the placement, so it
 * has to run again after a change they depend on.
 */
#include <algorithm>

#include "engine/api/Ui.h"
#include "engine/render/UiDispatch.h"

namespace tw {

namespace {

/// The parent's rectangle in its own units, relative to its pivot (a canvas: centred).
Rect ParentRect(const SceneObject& go) {
    const SceneObject* p = go.Parent();
    if (!p) return {};
    if (const auto* canvas = UiComponentOn<UiCanvas>(*p)) {
        const float w = canvas->Width();
        const float h = canvas->Height();
        return {-w * 0.5f, -h * 0.5f, w, h};
    }
    if (const auto* rt = UiComponentOn<UiRect>(*p)) return rt->LocalRect();
    return {};
}

void ApplyChildren(SceneObject& go) {
    for (SceneObject* child : go.Children()) {
        if (auto* rt = UiComponentOn<UiRect>(*child)) rt->Apply();
        else ApplyChildren(*child);
    }
}

}  // namespace

void UiRect::OnCreate() { Apply(); }

void UiRect::SetAnchoredPosition(Vec2 p) {
    anchoredPosition_ = p;
    // The children need no update: their places are relative to this object and depend on its size
    // and pivot, not on where it is.
    Apply();
}

void UiRect::SetSize(Vec2 s) {
    sizeDelta_ = s;
    Apply();
    ApplyChildren(*Owner());
}

Rect UiRect::LocalRect() const {
    const Rect parent = ParentRect(*Owner());
    // Anchors set apart stretch with the parent: from 0 to 1 in a parent 200 wide, a sizeDelta of
    // -20 gives 180. When they coincide, the size is sizeDelta alone.
    const float w = (anchorMax.x - anchorMin.x) * parent.width + sizeDelta_.x;
    const float h = (anchorMax.y - anchorMin.y) * parent.height + sizeDelta_.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

Rect UiRect::WorldRect() const {
    const Rect r = LocalRect();
    // Under rotation any corner can be the outermost, so all four are transformed and the result
    // is the upright box around them.
    const Vec3 a = Place().LocalToWorld({r.x, r.y, 0.0f});
    const Vec3 b = Place().LocalToWorld({r.x + r.width, r.y + r.height, 0.0f});
    const Vec3 c = Place().LocalToWorld({r.x, r.y + r.height, 0.0f});
    const Vec3 d = Place().LocalToWorld({r.x + r.width, r.y, 0.0f});
    const float minX = std::min({a.x, b.x, c.x, d.x});
    const float minY = std::min({a.y, b.y, c.y, d.y});
    const float maxX = std::max({a.x, b.x, c.x, d.x});
    const float maxY = std::max({a.y, b.y, c.y, d.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

void UiRect::Apply() {
    // A moved rect can change what lies under the pointer, so a remembered hit must not be reused.
    NoteUiChange();
    const Rect parent = ParentRect(*Owner());
    const Vec2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vec2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    // The pivot picks a point between the anchors: with anchors at -100 and 100, a pivot of 0.25
    // gives -50, and anchoredPosition_ is added to that.
    const Vec2 reference{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    const Vec2 p = reference + anchoredPosition_;
    Place().SetLocalPosition({p.x, p.y, Place().LocalPosition().z});
}

}  // namespace tw
