#include "camera/BackgroundParallax.h"

#include "camera/CameraManager.h"
#include "platform/Camera.h"
#include "platform/Time.h"

namespace tw {

void BackgroundParallax::Awake() {
    if (Camera* main = Camera::main()) cam = main->gameObject();
}

void BackgroundParallax::Start() {
    // A layer built before the camera finds it here instead.
    if (!cam) Awake();
    if (CameraManager* manager = CameraManager::Instance()) previousCamPos = manager->cameraInitPosition;
}

void BackgroundParallax::FixedUpdate() {
    if (!cam) return;
    const Vector3 camPos = cam->transform().position();
    const float parallax = parallaxScale * (previousCamPos.x - camPos.x);
    const float fraction = Mathf::Clamp01(smoothing * Time::fixedDeltaTime());
    for (std::size_t i = 0; i < backgrounds.size(); ++i) {
        Transform& layer = backgrounds[i]->transform();
        const Vector3 at = layer.position();
        const float shift = parallax * (static_cast<float>(i) * parallaxReductionFactor + 1.0f);
        const Vector3 target{at.x + shift, at.y, at.z};
        layer.SetPosition(at + (target - at) * fraction);
    }
    previousCamPos = camPos;
}

}  // namespace tw
