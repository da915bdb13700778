#pragma once
// Moves background layers each physics step by the camera's horizontal movement, more for each
// further index, eased by `smoothing`.
#include <vector>

#include "platform/Core.h"

namespace tw {

class BackgroundParallax : public Component {
public:
    /// The layers, index 0 first.
    std::vector<Ref<GameObject>> backgrounds;
    float parallaxScale = 0.0f;
    float parallaxReductionFactor = 0.0f;
    float smoothing = 0.0f;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    Ref<GameObject> cam;
    Vector3 previousCamPos;
};

}  // namespace tw
