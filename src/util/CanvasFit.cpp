#include "util/CanvasFit.h"

#include <cmath>

#include "engine/api/Camera.h"
#include "engine/api/Ui.h"

namespace tw {

void CanvasFit::BeforeFirstFrame() {
    _currentRect = Get<UiRect>();
    if (!_currentRect || !currentCamera) return;
    const float height = _currentRect->Height();
    const float width = std::ceil(height * currentCamera->Aspect());
    _currentRect->SetSize({width, height});
}

}  // namespace tw
