#pragma once
// UI hit tests and clicks. See platform/UI.h for the rules the game relies on.
#include "platform/Devices.h"

namespace tw {

class Component;

/// Clicks the button under this frame's press (mouse down, else the first touch that began) when an
/// UiInput is shown. Called by the engine once per frame, right after input is read.
void DispatchUiInput(const InputFrame& in);

/// Whether this frame's press clicked a button (or is the other half of a tap that did).
bool PressTakenByButton();

/// The topmost shown UI element (hitTarget UiImage or Button of a shown canvas) under a
/// screen point (pixels from the bottom-left), or nullptr. Canvases follow the camera first.
Component* UiHitTest(Vec2 screen);

}  // namespace tw
