#pragma once
// Fits the width of a UI rectangle to the screen's aspect ratio once, before its first frame.
#include "platform/Core.h"

namespace tw {

class Camera;
class RectTransform;

class TK2_CanvasResize : public Component {
public:
    /// The camera whose screen aspect is used; set on the scene object.
    Ref<Camera> currentCamera;

    void Start() override;

private:
    RectTransform* _currentRect = nullptr;
};

}  // namespace tw
