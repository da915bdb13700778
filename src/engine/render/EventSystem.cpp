/*
 * Finds the active event system and tells whether the pointer is over a UI element that takes
 * rays.
 */
#include "engine/core/Engine.h"
#include "engine/render/UIInput.h"
#include "platform/UI.h"

namespace tw {

EventSystem* EventSystem::current() {
    if (!Engine::Exists()) return nullptr;
    auto active = [](Component* c) {
        auto* e = dynamic_cast<EventSystem*>(c);
        return e && e->isActiveAndEnabled();
    };
    return static_cast<EventSystem*>(Engine::Get().FindComponent(active, false));
}

bool EventSystem::IsPointerOverGameObject() {
    // This is also null without an engine, so Engine::Get below is not reached then.
    if (!current()) return false;
    const InputFrame& in = Engine::Get().inputFrame();
    // The first touch stands for the pointer whenever there are touches.
    const Vector2 pointer = in.touches.empty() ? in.mousePosition : in.touches.front().position;
    return UIRaycast(pointer) != nullptr;
}

}  // namespace tw
