#pragma once
// Fits the width of a UI rectangle to the screen's aspect ratio before its first frame, and again
// whenever the window changes shape.
#include "engine/api/Core.h"

namespace tw {

class Camera;
class UiRect;

class CanvasFit : public Component {
public:
    /// The camera whose screen aspect is used; set on the scene object.
    Ref<Camera> currentCamera;

    void BeforeFirstFrame() override;
    void EveryFrame() override;

private:
    void Fit();
    UiRect* _currentRect = nullptr;
    float _fittedAspect = 0.0f;
};

}  // namespace tw
