/*
 * Chooses the main camera and converts points between screen pixels, view coordinates from 0 to 1
 * and world units. The conversions rest on ViewRect, which has a fixed height, takes its width
 * from the screen's aspect and is centred on the camera's position; the camera's rotation and
 * scale play no part. The screen conversions go through the view ones, and z passes through
 * unchanged.
 */
#include "engine/api/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace tw {

namespace {

bool IsPrimary(Component* c) {
    auto* cam = dynamic_cast<Camera*>(c);
    return cam && cam->IsEnabledAndShown() && cam->primary;
}

bool IsEnabledCamera(Component* c) {
    auto* cam = dynamic_cast<Camera*>(c);
    return cam && cam->IsEnabledAndShown();
}

}  // namespace

// Cuts the longer side down to the nearest aspect limit and centres the rest. If the upper limit
// were 2, a 1000 by 400 screen would give a width of 800 at x = 100. A screen without area comes
// back as it is, which also avoids dividing by zero.
PixelRect FitScreen(int width, int height) {
    PixelRect r{0, 0, width, height};
    if (width <= 0 || height <= 0) return r;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    if (aspect > MAX_VIEW_ASPECT) {
        r.width = static_cast<int>(std::lround(static_cast<float>(height) * MAX_VIEW_ASPECT));
    } else if (aspect < MIN_VIEW_ASPECT) {
        r.height = static_cast<int>(std::lround(static_cast<float>(width) / MIN_VIEW_ASPECT));
    }
    r.x = (width - r.width) / 2;
    r.y = (height - r.height) / 2;
    return r;
}

Camera* Camera::Main() {
    static Ref<Camera> cache;
    // Checked on each call, as the cached camera may have been hidden or lost its primary flag.
    // While it qualifies it stays the main one, even if another primary camera appears.
    if (Camera* c = cache.get(); c && c->IsEnabledAndShown() && c->primary) return c;
    if (!Engine::Exists()) return nullptr;
    Engine& engine = Engine::Get();
    if (auto* primary = static_cast<Camera*>(engine.FindComponent(IsPrimary, false))) {
        cache = primary;
        return primary;
    }
    return static_cast<Camera*>(engine.FindComponent(IsEnabledCamera, false));
}

int Camera::PixelWidth() const { return Engine::Get().Display().ScreenWidth(); }

int Camera::PixelHeight() const { return Engine::Get().Display().ScreenHeight(); }

float Camera::Aspect() const {
    const int h = PixelHeight();
    return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

Rect Camera::ViewRect() const {
    const Vec3 c = Place().Position();
    const float w = VIEW_HEIGHT * Aspect();
    return Rect{c.x - w * 0.5f, c.y - VIEW_HEIGHT * 0.5f, w, VIEW_HEIGHT};
}

Vec3 Camera::ViewToWorld(Vec3 viewport) const {
    const Rect v = ViewRect();
    return {v.x + viewport.x * v.width, v.y + viewport.y * v.height, viewport.z};
}

Vec3 Camera::WorldToView(Vec3 world) const {
    const Rect v = ViewRect();
    return {(world.x - v.x) / v.width, (world.y - v.y) / v.height, world.z};
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    // At least 1, so a screen of size zero does not divide by zero.
    const float w = static_cast<float>(std::max(1, PixelWidth()));
    const float h = static_cast<float>(std::max(1, PixelHeight()));
    return ViewToWorld({screen.x / w, screen.y / h, screen.z});
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const Vec3 v = WorldToView(world);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), world.z};
}

Ray Camera::RayThroughScreen(Vec3 screen) const {
    const Vec3 p = ScreenToWorld(screen);
    // Starts at the camera's own depth whatever `screen.z` holds. The direction is the same for
    // every point, as the view has no perspective.
    return Ray{{p.x, p.y, Place().Position().z}, {0.0f, 0.0f, 1.0f}};
}

}  // namespace tw
