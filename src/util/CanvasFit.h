#pragma once
// Fits the width of a UI rectangle to the screen's aspect ratio once, before its first frame.
#include "engine/api/Core.h"

namespace tw {

class Camera;
class UiRect;

class CanvasFit : public Component {
public:
    /// The camera whose screen aspect is used; set on the scene object.
    Ref<Camera> currentCamera;

    void BeforeFirstFrame() override;

private:
    UiRect* _currentRect = nullptr;
};

}  // namespace tw
