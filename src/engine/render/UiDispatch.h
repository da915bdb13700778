#pragma once
// UI hit tests and clicks. See engine/api/Ui.h for the rules the game relies on.
//
// The engine tells this module about every component it attaches, so the UI keeps its own lists
// (canvases, inputs, hit targets, in creation order) and a hit test visits only those. The hit of
// a frame's press is remembered: PointerOverUi asks again in the same frame and gets it back unless
// something the answer depends on changed since (see NoteUiChange).
#include <typeinfo>

#include "platform/Devices.h"
#include "engine/api/Core.h"

namespace tw {

/// The first T on the object. The UI's classes are final, so an exact type test finds them: no
/// dynamic_cast, which walks the class tree and compares names.
template <class T>
T* UiComponentOn(const SceneObject& o) {
    for (const auto& c : o.Components()) {
        Component& component = *c;
        if (typeid(component) == typeid(T)) return static_cast<T*>(&component);
    }
    return nullptr;
}

/// The first T on the object or above it.
template <class T>
T* UiComponentAbove(const SceneObject* o) {
    for (; o; o = o->Parent())
        if (T* t = UiComponentOn<T>(*o)) return t;
    return nullptr;
}

class Component;
class UiCanvas;

/// Clicks the button under this frame's press (mouse down, else the first touch that began) when an
/// UiInput is shown. Called by the engine once per frame, right after input is read.
void DispatchUiInput(const InputFrame& in);

/// Whether this frame's press clicked a button (or is the other half of a tap that did).
bool PressTakenByButton();

/// The topmost shown UI element (hitTarget UiImage or Button of a shown canvas) under a
/// screen point (pixels from the bottom-left), or nullptr. Canvases follow the camera first.
Component* UiHitTest(Vec2 screen);

/// The hit under a screen point as UiHitTest finds it, reusing this frame's press hit when the
/// point is the press's and nothing was shown, hidden, enabled, added, removed, re-parented, laid
/// out or clicked since.
Component* UiHitTestThisFrame(Vec2 screen);

/// Keeps the component in the UI's lists when it is a canvas, an input or a hit target; the engine
/// calls it for every component it attaches, in creation order.
void NoteUiComponent(Component& c);
/// Something a hit test depends on may have changed: a remembered hit is not reused.
void NoteUiChange();

/// The live canvases, in creation order.
void ForEachUiCanvas(void (*visit)(UiCanvas&));
/// The first enabled and shown UiInput in creation order, or nullptr.
Component* FirstShownUiInput();

}  // namespace tw
