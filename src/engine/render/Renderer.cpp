/*
 * Treats a renderer as UI when its object or one above carries a UiCanvas.
 */
#include "engine/api/Render.h"
#include "engine/api/Ui.h"
#include "engine/render/UiDispatch.h"

namespace tw {

bool Renderer::IsUi() const { return UiComponentAbove<UiCanvas>(Owner()) != nullptr; }

}  // namespace tw
