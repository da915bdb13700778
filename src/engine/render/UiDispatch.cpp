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

/// A touch and the mouse press made from it land this close together (pixels).
constexpr float SAME_TAP_PIXELS = 12.0f;

/// The press of this frame, if any; `touch` tells which kind it came as.
bool PressPosition(const InputFrame& in, Vec2& out, bool& touch) {
    if (in.mouseDown[0]) {
        out = in.mousePosition;
        touch = false;
        return true;
    }
    for (const Touch& t : in.touches) {
        if (t.stage == TouchStage::Down) {
            out = t.position;
            touch = true;
            return true;
        }
    }
    return false;
}

/// The other half (mouse or touch) of a tap that clicked a button in the frame before.
bool EchoOfButtonPress(const Engine::ButtonPress& last, long long frame, Vec2 press, bool touch) {
    return last.frame == frame - 1 && last.touch != touch && Distance(press, last.at) <= SAME_TAP_PIXELS;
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

// A tap that clicked a button belongs to the button, also when its other half arrives a frame
// later: that half clicks nothing and is marked taken as well.
void DispatchUiInput(const InputFrame& in) {
    Vec2 press;
    bool touch = false;
    if (!PressPosition(in, press, touch)) return;
    Engine& engine = Engine::Get();
    Engine::ButtonPress& last = engine.buttonPress;
    const long long frame = engine.Frame();
    if (EchoOfButtonPress(last, frame, press, touch)) {
        last.echoFrame = frame;
        return;
    }
    Button* button = UiInput::ButtonUnder(press);
    if (!button) return;
    last = {frame, press, touch, -2};
    button->Click();
}

bool PressTakenByButton() {
    if (!Engine::Exists()) return false;
    const Engine& engine = Engine::Get();
    const long long frame = engine.Frame();
    return engine.buttonPress.frame == frame || engine.buttonPress.echoFrame == frame;
}

}  // namespace tw
