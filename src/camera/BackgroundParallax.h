#pragma once
// Moves background layers each physics step by the camera's horizontal movement, more for each
// further index, eased by `smoothing`.
#include <vector>

#include "engine/api/Core.h"

namespace tw {

class BackgroundParallax : public Component {
public:
    /// The layers, index 0 first.
    std::vector<Ref<SceneObject>> backgrounds;
    float parallaxScale = 0.0f;
    float parallaxReductionFactor = 0.0f;
    float smoothing = 0.0f;

    void OnCreate() override;
    void BeforeFirstFrame() override;
    void EveryPhysicsStep() override;

private:
    Ref<SceneObject> cam;
    Vec3 previousCamPos;
};

}  // namespace tw
