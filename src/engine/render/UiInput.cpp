#include "engine/core/Engine.h"
#include "engine/render/UiDispatch.h"
#include "engine/api/Ui.h"

namespace tw {

UiInput* UiInput::Current() {
    if (!Engine::Exists()) return nullptr;
    auto active = [](Component* c) {
        auto* e = dynamic_cast<UiInput*>(c);
        return e && e->IsEnabledAndShown();
    };
    return static_cast<UiInput*>(Engine::Get().FindComponent(active, false));
}

bool UiInput::TapTakenByButton() { return PressTakenByButton(); }

bool UiInput::PointerOverUi() {
    if (!Current()) return false;
    const InputFrame& in = Engine::Get().inputFrame();
    const Vec2 pointer = in.touches.empty() ? in.mousePosition : in.touches.front().position;
    return UIRaycast(pointer) != nullptr;
}

}  // namespace tw
