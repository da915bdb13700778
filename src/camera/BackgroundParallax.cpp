/*
 * Turns each physics step's change in camera x into a sideways shift of the layers, measured from
 * previousCamPos, which every step renews.
 */
#include "camera/BackgroundParallax.h"

#include "camera/CameraManager.h"
#include "engine/api/Camera.h"
#include "engine/api/Clock.h"

namespace tw {

void BackgroundParallax::OnCreate() {
    if (Camera* main = Camera::Main()) cam = main->Owner();
}

void BackgroundParallax::BeforeFirstFrame() {
    // A layer built before the camera finds it here instead.
    if (!cam) OnCreate();
    if (CameraManager* manager = CameraManager::Instance()) previousCamPos = manager->cameraInitPosition;
}

void BackgroundParallax::EveryPhysicsStep() {
    if (!cam) return;
    const Vec3 camPos = cam->Place().Position();
    const float parallax = parallaxScale * (previousCamPos.x - camPos.x);
    const float fraction = math::Clamp01(smoothing * GameClock().StepTime());
    for (std::size_t i = 0; i < backgrounds.size(); ++i) {
        Placement& layer = backgrounds[i]->Place();
        const Vec3 at = layer.Position();
        // With parallax -2 and a reduction factor of 0.5, layers 0, 1 and 2 get shifts of -2, -3
        // and -4; a fraction of 0.1 then moves them by -0.2, -0.3 and -0.4.
        const float shift = parallax * (static_cast<float>(i) * parallaxReductionFactor + 1.0f);
        const Vec3 target{at.x + shift, at.y, at.z};
        layer.SetPosition(at + (target - at) * fraction);
    }
    previousCamPos = camPos;
}

}  // namespace tw
