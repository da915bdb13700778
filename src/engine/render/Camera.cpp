#include "platform/Camera.h"

#include "engine/core/Engine.h"

namespace tw {

namespace {

constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

bool IsTaggedMain(Component* c) {
    auto* cam = dynamic_cast<Camera*>(c);
    return cam && cam->isActiveAndEnabled() && cam->gameObject()->tag == MAIN_CAMERA_TAG;
}

bool IsEnabledCamera(Component* c) {
    auto* cam = dynamic_cast<Camera*>(c);
    return cam && cam->isActiveAndEnabled();
}

}  // namespace

Camera* Camera::main() {
    static Ref<Camera> cache;
    if (Camera* c = cache.get(); c && IsTaggedMain(c)) return c;
    if (!Engine::Exists()) return nullptr;
    Engine& engine = Engine::Get();
    if (auto* tagged = static_cast<Camera*>(engine.FindComponent(IsTaggedMain, false))) {
        cache = tagged;
        return tagged;
    }
    return static_cast<Camera*>(engine.FindComponent(IsEnabledCamera, false));
}

int Camera::pixelWidth() const { return Engine::Get().renderer().screenWidth(); }

int Camera::pixelHeight() const { return Engine::Get().renderer().screenHeight(); }

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Rect Camera::ViewRect() const {
    const Vector3 c = transform().position();
    const float w = VIEW_HEIGHT * aspect();
    return Rect{c.x - w * 0.5f, c.y - VIEW_HEIGHT * 0.5f, w, VIEW_HEIGHT};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Rect v = ViewRect();
    return {v.x + viewport.x * v.width, v.y + viewport.y * v.height, viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Rect v = ViewRect();
    return {(world.x - v.x) / v.width, (world.y - v.y) / v.height, world.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float w = static_cast<float>(std::max(1, pixelWidth()));
    const float h = static_cast<float>(std::max(1, pixelHeight()));
    return ViewportToWorldPoint({screen.x / w, screen.y / h, screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), world.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const Vector3 p = ScreenToWorldPoint(screen);
    return Ray{{p.x, p.y, transform().position().z}, {0.0f, 0.0f, 1.0f}};
}

}  // namespace tw
