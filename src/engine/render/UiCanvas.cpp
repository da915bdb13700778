/*
 * Keeps a canvas centred on the main camera and scaled so that referenceHeight units fill the
 * view's height. FollowCamera does the work, on enabling and every frame, and places the UiRects
 * below again only when the width has changed.
 */
#include "engine/api/Camera.h"
#include "engine/api/Ui.h"

#include "engine/core/Engine.h"
#include "engine/render/UiDispatch.h"

namespace tw {

namespace {

float ScreenAspect() {
    if (const Camera* cam = Camera::Main()) return cam->Aspect();
    if (!Engine::Exists()) return 1.0f;
    const RenderDevice& r = Engine::Get().Display();
    return r.ScreenHeight() > 0 ? static_cast<float>(r.ScreenWidth()) / static_cast<float>(r.ScreenHeight()) : 1.0f;
}

void ApplyTree(SceneObject& go) {
    if (auto* rt = UiComponentOn<UiRect>(go)) rt->Apply();
    // Goes on below objects without a UiRect, so rects nested under them are applied too.
    for (SceneObject* child : go.Children()) ApplyTree(*child);
}

}  // namespace

float UiCanvas::Width() const { return referenceHeight * ScreenAspect(); }

float UiCanvas::WorldScale() const { return referenceHeight > 0.0f ? Camera::VIEW_HEIGHT / referenceHeight : 1.0f; }

void UiCanvas::OnEnabled() { FollowCamera(); }

void UiCanvas::EveryFrame() { FollowCamera(); }

void UiCanvas::FollowCamera() {
    if (const Camera* cam = Camera::Main()) {
        const Vec3 c = cam->Place().Position();
        Place().SetPosition({c.x, c.y, Place().Position().z});
    }
    // The canvas may hang under a screen's root object: its world scale is what counts.
    const float s = WorldScale();
    const Placement* parent = Place().Parent();
    const Vec3 ps = parent ? parent->WorldScale() : Vec3{1.0f, 1.0f, 1.0f};
    // Dividing by the parent's scale cancels it: if the canvas needs 0.5 in the world and its
    // parent has 2, the local scale is 0.25.
    Place().SetLocalScale({ps.x != 0.0f ? s / ps.x : s, ps.y != 0.0f ? s / ps.y : s, 1.0f});
    const float w = Width();
    // Camera movement alone leaves the width as it was, so following it costs no layout.
    if (w == laidOutWidth_) return;
    laidOutWidth_ = w;
    for (SceneObject* child : Owner()->Children()) ApplyTree(*child);
}

}  // namespace tw
