/*
 * Counts a renderer as UI when FindAbove yields a UiCanvas.
 */
#include "engine/api/Render.h"
#include "engine/api/Ui.h"

namespace tw {

bool Renderer::IsUi() const { return FindAbove<UiCanvas>() != nullptr; }

}  // namespace tw
