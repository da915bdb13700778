/*
 * Answers questions about the pointer and the UI through the dispatch module. The hit tests report
 * nothing while no UiInput is shown.
 */
#include "engine/core/Engine.h"
#include "engine/render/UiDispatch.h"
#include "engine/api/Ui.h"

namespace tw {

UiInput* UiInput::Current() {
    if (!Engine::Exists()) return nullptr;
    return static_cast<UiInput*>(FirstShownUiInput());
}

bool UiInput::TapTakenByButton() { return PressTakenByButton(); }

bool UiInput::PointerOverUi() {
    if (!Current()) return false;
    const InputFrame& in = Engine::Get().CurrentInput();
    // The first touch goes before the mouse. At the position of this frame's press, the remembered
    // hit can be reused.
    const Vec2 pointer = in.touches.empty() ? in.mousePosition : in.touches.front().position;
    return UiHitTestThisFrame(pointer) != nullptr;
}

Button* UiInput::ButtonUnder(Vec2 screen) {
    if (!Current()) return nullptr;
    Component* hit = UiHitTest(screen);
    // The hit may be an image inside a button, so the search climbs from it to the nearest Button.
    Button* button = hit ? UiComponentAbove<Button>(hit->Owner()) : nullptr;
    return button && button->interactable && button->IsEnabledAndShown() ? button : nullptr;
}

}  // namespace tw
