#include "engine/render/UiDispatch.h"

#include <tuple>

#include "engine/core/Engine.h"
#include "engine/render/RenderHooks.h"
#include "engine/api/Camera.h"
#include "engine/api/Ui.h"

namespace tw {

namespace {

bool TakesRays(Component& c) {
    if (auto* image = dynamic_cast<UiImage*>(&c)) return image->hitTarget;
    return dynamic_cast<Button*>(&c) != nullptr;
}

int SortingOrderOf(Component& c) {
    const Renderer* r = c.Get<Renderer>();
    return r ? r->sortingOrder : 0;
}

/// The press of this frame, if any.
bool PressPosition(const InputFrame& in, Vec2& out) {
    if (in.mouseDown[0]) {
        out = in.mousePosition;
        return true;
    }
    for (const Touch& t : in.touches) {
        if (t.stage == TouchStage::Down) {
            out = t.position;
            return true;
        }
    }
    return false;
}

}  // namespace

Component* UiHitTest(Vec2 screen) {
    const Camera* cam = Camera::Main();
    if (!cam || !Engine::Exists()) return nullptr;
    Engine& engine = Engine::Get();
    FollowAllCanvases();
    const Vec2 world = cam->ScreenToWorld(Vec3(screen)).XY();
    Component* best = nullptr;
    std::tuple<int, int> bestKey{};
    engine.ForEachComponent([&](Component& c) {
        if (!TakesRays(c) || !c.IsEnabledAndShown()) return;
        const UiCanvas* canvas = c.FindAbove<UiCanvas>();
        const auto* rt = c.Get<UiRect>();
        if (!canvas || !canvas->IsEnabledAndShown() || !rt || !rt->WorldRect().Contains(world)) return;
        // Creation order breaks ties, as in drawing: the later one is on top.
        const std::tuple<int, int> key{canvas->sortingOrder, SortingOrderOf(c)};
        if (!best || key >= bestKey) {
            best = &c;
            bestKey = key;
        }
    });
    return best;
}

void DispatchUiInput(const InputFrame& in) {
    Vec2 press;
    if (!PressPosition(in, press)) return;
    if (Button* button = UiInput::ButtonUnder(press)) button->Click();
}

}  // namespace tw
