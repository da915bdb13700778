/*
 * Keeps a canvas centred on the main camera and scaled so that its reference height fills the
 * view's height. Update calls FollowCamera, which moves and scales the canvas first and then
 * places the rectangles below it anew, but only when the width differs from laidOutWidth_.
 */
#include "platform/Camera.h"
#include "platform/UI.h"

#include "engine/core/Engine.h"

namespace tw {

namespace {

float ScreenAspect() {
    if (const Camera* cam = Camera::main()) return cam->aspect();
    if (!Engine::Exists()) return 1.0f;
    const RenderBackend& r = Engine::Get().renderer();
    return r.screenHeight() > 0 ? static_cast<float>(r.screenWidth()) / static_cast<float>(r.screenHeight()) : 1.0f;
}

// Objects without a RectTransform are walked through too, so rectangles below them are reached.
void ApplyTree(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) rt->Apply();
    for (GameObject* child : go.children()) ApplyTree(*child);
}

}  // namespace

float Canvas::width() const { return referenceHeight * ScreenAspect(); }

float Canvas::worldScale() const { return referenceHeight > 0.0f ? Camera::VIEW_HEIGHT / referenceHeight : 1.0f; }

void Canvas::Update() { FollowCamera(); }

void Canvas::FollowCamera() {
    if (const Camera* cam = Camera::main()) {
        const Vector3 c = cam->transform().position();
        transform().SetPosition({c.x, c.y, transform().position().z});
    }
    // The canvas may hang under a screen's root object: its world scale is what counts.
    const float s = worldScale();
    const Transform* parent = transform().parent();
    const Vector3 ps = parent ? parent->lossyScale() : Vector3{1.0f, 1.0f, 1.0f};
    // Dividing by the parent's world scale cancels it: s = 0.5 under a parent scaled by 2 gives a
    // local 0.25.
    transform().SetLocalScale({ps.x != 0.0f ? s / ps.x : s, ps.y != 0.0f ? s / ps.y : s, 1.0f});
    const float w = width();
    if (w == laidOutWidth_) return;
    laidOutWidth_ = w;
    for (GameObject* child : gameObject()->children()) ApplyTree(*child);
}

}  // namespace tw
