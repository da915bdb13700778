/*
 * Computes the width from the rectangle's height and the camera's aspect at start; later aspect
 * changes are not followed.
 */
#include "util/TK2_CanvasResize.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/UI.h"

namespace tw {

void TK2_CanvasResize::Start() {
    _currentRect = GetComponent<RectTransform>();
    if (!_currentRect || !currentCamera) return;
    const float height = _currentRect->height();
    // Height 720 at aspect 1.7778 gives 1280.016, rounded up to 1281.
    const float width = std::ceil(height * currentCamera->aspect());
    _currentRect->SetSizeDelta({width, height});
}

}  // namespace tw
