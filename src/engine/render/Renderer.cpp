#include "platform/Render.h"
#include "platform/UI.h"

namespace tw {

bool Renderer::isUI() const { return GetComponentInParent<Canvas>() != nullptr; }

}  // namespace tw
