#include "engine/render/UiDispatch.h"

#include <tuple>
#include <typeinfo>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderHooks.h"
#include "engine/api/Camera.h"
#include "engine/api/Ui.h"

namespace tw {

namespace {

/// Lists in creation order; entries of removed components are skipped and swept out now and then.
template <class T>
class LiveList {
public:
    void Add(T* c) { items_.emplace_back(c); }
    template <class F>
    void ForEach(F&& visit) {
        std::size_t dead = 0;
        for (const Ref<T>& r : items_) {
            if (T* c = r.get()) visit(*c);
            else ++dead;
        }
        if (dead > SWEEP_AT && dead * 2 > items_.size()) Sweep();
    }
    template <class F>
    T* FindFirst(F&& matches) {
        for (const Ref<T>& r : items_)
            if (T* c = r.get(); c && matches(*c)) return c;
        return nullptr;
    }

private:
    static constexpr std::size_t SWEEP_AT = 64;
    void Sweep() {
        std::vector<Ref<T>> live;
        for (const Ref<T>& r : items_)
            if (r.Exists()) live.push_back(r);
        items_.swap(live);
    }
    std::vector<Ref<T>> items_;
};

struct UiLists {
    LiveList<UiCanvas> canvases;
    LiveList<UiInput> inputs;
    LiveList<Component> targets;  ///< UiImage (when hitTarget) and Button
};

UiLists& Lists() {
    static UiLists lists;
    return lists;
}

/// Bumped by every change a hit test depends on.
unsigned g_uiEpoch = 0;

/// The hit of the last press the input phase dispatched.
struct PressHit {
    bool valid = false;
    long long frame = 0;
    Vec2 point{};
    unsigned epoch = 0;
    Ref<Component> hit;
};
PressHit g_press;

bool TakesRays(Component& c) {
    if (typeid(c) == typeid(UiImage)) return static_cast<UiImage&>(c).hitTarget;
    return true;  // a Button: only the two kinds are in the list
}

int SortingOrderOf(const SceneObject& o) {
    for (const auto& c : o.Components())
        if (const Renderer* r = c->AsRenderer()) return r->sortingOrder;
    return 0;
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

void NoteUiComponent(Component& c) {
    ++g_uiEpoch;
    UiLists& lists = Lists();
    const std::type_info& type = typeid(c);
    if (type == typeid(UiCanvas)) lists.canvases.Add(static_cast<UiCanvas*>(&c));
    else if (type == typeid(UiInput)) lists.inputs.Add(static_cast<UiInput*>(&c));
    else if (type == typeid(UiImage) || type == typeid(Button)) lists.targets.Add(&c);
}

void NoteUiChange() { ++g_uiEpoch; }

void ForEachUiCanvas(void (*visit)(UiCanvas&)) { Lists().canvases.ForEach(visit); }

Component* FirstShownUiInput() {
    return Lists().inputs.FindFirst([](UiInput& c) { return c.IsEnabledAndShown() && c.Owner()->IsShownInTree(); });
}

Component* UiHitTest(Vec2 screen) {
    const Camera* cam = Camera::Main();
    if (!cam || !Engine::Exists()) return nullptr;
    FollowAllCanvases();
    const Vec2 world = cam->ScreenToWorld(Vec3(screen)).XY();
    Component* best = nullptr;
    std::tuple<int, int> bestKey{};
    Lists().targets.ForEach([&](Component& c) {
        if (!c.IsEnabledAndShown() || !TakesRays(c)) return;
        const UiCanvas* canvas = UiComponentAbove<UiCanvas>(c.Owner());
        const auto* rt = UiComponentOn<UiRect>(*c.Owner());
        if (!canvas || !canvas->IsEnabledAndShown() || !rt || !rt->WorldRect().Contains(world)) return;
        // Creation order breaks ties, as in drawing: the later one is on top.
        const std::tuple<int, int> key{canvas->sortingOrder, SortingOrderOf(*c.Owner())};
        if (!best || key >= bestKey) {
            best = &c;
            bestKey = key;
        }
    });
    return best;
}

Component* UiHitTestThisFrame(Vec2 screen) {
    if (g_press.valid && Engine::Exists() && g_press.frame == Engine::Get().Frame() && g_press.epoch == g_uiEpoch &&
        g_press.point == screen)
        return g_press.hit.get();
    return UiHitTest(screen);
}

// A tap that clicked a button belongs to the button, also when its other half arrives a frame
// later: that half clicks nothing and is marked taken as well.
void DispatchUiInput(const InputFrame& in) {
    g_press.valid = false;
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
    if (!UiInput::Current()) return;
    Component* hit = UiHitTest(press);
    g_press = PressHit{true, frame, press, g_uiEpoch, hit};
    if (!hit) return;
    Button* button = UiComponentAbove<Button>(hit->Owner());
    if (!button || !button->interactable || !button->IsEnabledAndShown()) return;
    last = {frame, press, touch, -2};
    ++g_uiEpoch;  // the listeners may change anything
    button->Click();
}

bool PressTakenByButton() {
    if (!Engine::Exists()) return false;
    const Engine& engine = Engine::Get();
    const long long frame = engine.Frame();
    return engine.buttonPress.frame == frame || engine.buttonPress.echoFrame == frame;
}

}  // namespace tw
