/*
 * Finds the topmost UI element under a screen point and turns a press into a button click.
 * UIRaycast converts the point to world units and tests it against each element's world rectangle;
 * DispatchUIInput feeds it this frame's press. Without a main camera or an active event system
 * nothing is clicked.
 */
#include "engine/render/UIInput.h"

#include <tuple>

#include "engine/core/Engine.h"
#include "engine/render/RenderHooks.h"
#include "platform/Camera.h"
#include "platform/UI.h"

namespace tw {

namespace {

bool TakesRays(Component& c) {
    // For an image its own flag decides; a button takes rays without one.
    if (auto* image = dynamic_cast<Image*>(&c)) return image->raycastTarget;
    return dynamic_cast<Button*>(&c) != nullptr;
}

int SortingOrderOf(Component& c) {
    const Renderer* r = c.GetComponent<Renderer>();
    return r ? r->sortingOrder : 0;
}

/// The press of this frame, if any.
bool PressPosition(const InputFrame& in, Vector2& out) {
    // The mouse goes before touches, and a touch counts only in the frame it began, so holding a
    // finger down does not click again.
    if (in.mouseDown[0]) {
        out = in.mousePosition;
        return true;
    }
    for (const Touch& t : in.touches) {
        if (t.phase == TouchPhase::Began) {
            out = t.position;
            return true;
        }
    }
    return false;
}

}  // namespace

Component* UIRaycast(Vector2 screen) {
    const Camera* cam = Camera::main();
    if (!cam || !Engine::Exists()) return nullptr;
    Engine& engine = Engine::Get();
    FollowAllCanvases();
    const Vector2 world = cam->ScreenToWorldPoint(Vector3(screen)).xy();
    Component* best = nullptr;
    std::tuple<int, int> bestKey{};
    engine.ForEachComponent([&](Component& c) {
        if (!TakesRays(c) || !c.isActiveAndEnabled()) return;
        const Canvas* canvas = c.GetComponentInParent<Canvas>();
        const auto* rt = c.GetComponent<RectTransform>();
        if (!canvas || !canvas->isActiveAndEnabled() || !rt || !rt->WorldRect().Contains(world)) return;
        // Creation order breaks ties, as in drawing: the later one is on top.
        const std::tuple<int, int> key{canvas->sortingOrder, SortingOrderOf(c)};
        // The canvas order weighs first: (1, 0) beats (0, 99). Testing best as well lets a first
        // hit with negative orders in, since bestKey starts at (0, 0).
        if (!best || key >= bestKey) {
            best = &c;
            bestKey = key;
        }
    });
    return best;
}

void DispatchUIInput(const InputFrame& in) {
    Vector2 press;
    if (!PressPosition(in, press) || !EventSystem::current()) return;
    Component* hit = UIRaycast(press);
    if (!hit) return;
    // Only the topmost hit is asked, so an image that takes rays but has no button shields the
    // buttons beneath it.
    Button* button = hit->GetComponentInParent<Button>();
    if (button && button->interactable && button->isActiveAndEnabled()) button->onClick.Invoke();
}

}  // namespace tw
