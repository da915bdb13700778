/*
 * Derives the rectangle's width from its own height and the camera's aspect, and remembers that
 * aspect so that later frames refit only after a change.
 */
#include "util/CanvasFit.h"

#include <cmath>

#include "engine/api/Camera.h"
#include "engine/api/Ui.h"

namespace tw {

void CanvasFit::BeforeFirstFrame() {
    _currentRect = Get<UiRect>();
    Fit();
}

void CanvasFit::EveryFrame() {
    if (currentCamera && currentCamera->Aspect() != _fittedAspect) Fit();
}

void CanvasFit::Fit() {
    if (!_currentRect || !currentCamera) return;
    _fittedAspect = currentCamera->Aspect();
    const float height = _currentRect->Height();
    // Rounded up to a whole unit: height 600 at aspect 1.334 gives 800.4, so 801.
    const float width = std::ceil(height * _fittedAspect);
    _currentRect->SetSize({width, height});
}

}  // namespace tw
