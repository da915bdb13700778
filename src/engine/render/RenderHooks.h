#pragma once
// What the engine's frame calls in the render module (see engine/core/EngineHooks.h).
#include "engine/api/Render.h"

namespace tw {

/// Before renderers submit: canvases follow the main camera and `list.view` is the camera's view
/// (without a camera: a view 320 high at the origin, the screen's aspect).
void PrepareDrawList(DrawList& list);
/// Every shown canvas follows the main camera now: before drawing and before a UI hit test, as
/// the camera may have moved since the canvases' own EveryFrame.
void FollowAllCanvases();
/// The main camera's background colour; false (clear untouched) without a main camera.
bool ViewCameraClearColor(Color& clear);

}  // namespace tw
