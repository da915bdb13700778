/*
 * Lets the keyboard work the menus by moving a focus among the buttons that a tap could reach.
 * Each frame EveryFrame decides whether the keys belong to the menus at all, gathers the reachable
 * buttons, repairs the focus if its button is gone, then moves it, clicks it or goes back.
 * _keyboard remembers that keys were used last rather than the pointer, and _shown whether the
 * frame was up. Keys used here are marked as taken for the current frame, so other code can ask
 * before acting on them.
 */
#include "menus/ButtonFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/api/Camera.h"
#include "engine/api/Clock.h"
#include "engine/api/Input.h"
#include "engine/api/Ui.h"
#include "menus/SettingMenuManager.h"
#include "player/PlayerManager.h"

namespace tw {

namespace {

// One mark for the whole program, not per object. It needs no reset, as it stops matching when the
// frame number moves on.
int g_keysTakenFrame = -1;

/// Sideways distance weighs more than distance along the arrow, so Down from a button goes to
/// the one under it rather than to a nearer one off to the side.
constexpr float ACROSS_WEIGHT = 2.0f;
/// Corner buttons are reached only when no other button lies that way (or far nearer).
constexpr float CORNER_WEIGHT = 2.0f;
/// Rows of buttons closer than this (world units) read as one row.
constexpr float SAME_ROW = 4.0f;

// The button must have a UiRect. Reachable checks that before calling, and the other callers pass
// only buttons that came from it.
Vec2 CentreOf(const Button& b) {
    const Rect r = b.Get<UiRect>()->WorldRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// A hidden object ends the walk there, so nothing beneath it is collected.
void CollectShown(const SceneObject& object, std::vector<Button*>& out) {
    if (!object.IsShownInTree()) return;
    object.GetAll(out);
    for (const SceneObject* child : object.Children()) CollectShown(*child, out);
}

bool AnyKey(std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [](Key k) { return FrameInput().KeyPressed(k); });
}

// Only a first touch that has just landed counts; a finger held down does not.
bool PointerPressed() {
    const InputQuery& in = FrameInput();
    if (in.PointerPressed(0)) return true;
    return in.TouchCount() > 0 && in.TouchAt(0).stage == TouchStage::Down;
}

}  // namespace

ButtonFocus* ButtonFocus::Instance() { return SingletonInstance<ButtonFocus>(); }

bool ButtonFocus::TookKeysThisFrame() { return g_keysTakenFrame == GameClock().Frame(); }

void ButtonFocus::TakeKeys() { g_keysTakenFrame = GameClock().Frame(); }

void ButtonFocus::OnEnabled() { ShowFrame(false); }

bool ButtonFocus::IsCorner(const Button* b) const {
    return std::any_of(cornerButtons.begin(), cornerButtons.end(), [b](const Ref<Button>& c) { return c.get() == b; });
}

// Being shown is not enough: a button counts only if the UI finds that same button under its
// centre, so those behind a panel drop out. The result is in reading order, top row first and left
// to right.
std::vector<Button*> ButtonFocus::Reachable() const {
    std::vector<Button*> shown;
    for (Scene* scene : OpenScenes())
        for (const SceneObject* root : scene->Roots()) CollectShown(*root, shown);
    const Camera* camera = Camera::Main();
    std::vector<Button*> reachable;
    if (!camera) return reachable;
    for (Button* b : shown) {
        if (!b->IsEnabledAndShown() || !b->interactable || !b->Get<UiRect>()) continue;
        const Vec3 screen = camera->WorldToScreen(Vec3(CentreOf(*b)));
        if (UiInput::ButtonUnder(screen.XY()) == b) reachable.push_back(b);
    }
    std::stable_sort(reachable.begin(), reachable.end(), [](const Button* a, const Button* b) {
        const Vec2 pa = CentreOf(*a);
        const Vec2 pb = CentreOf(*b);
        // Centres at y 100 and 97 share a row and are ordered by x; at 100 and 95 the higher one
        // comes first.
        if (std::fabs(pa.y - pb.y) > SAME_ROW) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return reachable;
}

// Null when only corner buttons are reachable, so the focus never starts on a corner; arrows can
// still lead to one.
Button* ButtonFocus::First(const std::vector<Button*>& reachable) const {
    for (Button* b : reachable)
        if (!IsCorner(b)) return b;
    return nullptr;
}

// Needs a live _focused. The lowest cost wins: going Down, a button 10 straight below costs 10,
// one 6 below and 5 aside costs 6 + 2 * 5 = 16, and a corner button 10 straight below costs 20.
Button* ButtonFocus::Neighbour(const std::vector<Button*>& reachable, Vec2 direction) const {
    const Vec2 from = CentreOf(*_focused);
    Button* best = nullptr;
    float bestCost = 0.0f;
    for (Button* b : reachable) {
        if (b == _focused.get()) continue;
        const Vec2 d = CentreOf(*b) - from;
        const float along = Dot(d, direction);
        // Buttons behind the arrow or exactly level with the focus are no candidates, so the focus
        // stays put when nothing lies that way.
        if (along <= 0.0f) continue;
        // The direction has length 1, so this cross product is the distance from the line along
        // the arrow.
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        const float cost = (along + ACROSS_WEIGHT * across) * (IsCorner(b) ? CORNER_WEIGHT : 1.0f);
        if (!best || cost < bestCost) {
            best = b;
            bestCost = cost;
        }
    }
    return best;
}

// Clicks at most one button. An open drawer is closed first; otherwise the first reachable entry
// of backButtons wins, so the order of that list matters.
void ButtonFocus::Back(const std::vector<Button*>& reachable) {
    SettingMenuManager* drawer = SettingMenuManager::Instance();
    Button* toggle = drawer ? drawer->buttonOnOff.get() : nullptr;
    const auto canReach = [&](const Button* b) {
        return b && std::find(reachable.begin(), reachable.end(), b) != reachable.end();
    };
    if (drawer && drawer->isOpen() && canReach(toggle)) {
        toggle->Click();
        return;
    }
    for (const Ref<Button>& b : backButtons) {
        if (canReach(b.get())) {
            b->Click();
            return;
        }
    }
}

void ButtonFocus::EveryFrame() {
    // Comes before every early return, so a tap ends keyboard use even on a frame that goes no
    // further.
    if (PointerPressed()) _keyboard = false;
    // UI input is blocked while panels slide or the drawer moves; the focus waits.
    if (!UiInput::Current()) {
        ShowFrame(false);
        return;
    }
    // Handled before the check of the runner below, so Pause opens the drawer during play too.
    if (FrameInput().KeyPressed(Key::Pause)) {
        SettingMenuManager* drawer = SettingMenuManager::Instance();
        Button* toggle = drawer ? drawer->buttonOnOff.get() : nullptr;
        if (toggle && toggle->IsEnabledAndShown() && toggle->interactable) {
            TakeKeys();
            _keyboard = true;  // the drawer's options take the focus once they are out
            toggle->Click();
            ShowFrame(false);
            return;
        }
    }
    // While the runner is under control the keys are the game's: they are not marked as taken and
    // no focus is shown.
    const PlayerManager* player = PlayerManager::Instance();
    if (player && player->IsEnabledAndShown() && player->UnderControl()) {
        ShowFrame(false);
        return;
    }
    const bool moved = AnyKey({Key::Up, Key::Down, Key::Left, Key::Right});
    const bool pressed = AnyKey({Key::Press});
    const bool back = AnyKey({Key::Back});
    // Leaves before Reachable, which walks all open scenes and tests each button, when neither a
    // key nor a visible focus needs it.
    if (!moved && !pressed && !back && !_keyboard) {
        ShowFrame(false);
        return;
    }
    const std::vector<Button*> reachable = Reachable();
    if (back) {
        TakeKeys();
        _keyboard = true;
        Back(reachable);
        ShowFrame(false);
        return;
    }
    // The focused button may have been destroyed, hidden or covered since the last frame; the
    // focus then restarts at the first button.
    if (!_focused.Exists() || std::find(reachable.begin(), reachable.end(), _focused.get()) == reachable.end())
        _focused = First(reachable);
    if (!_focused.Exists()) {
        ShowFrame(false);
        return;
    }
    // Marked only once there is a button to focus, so with none the arrows and Press stay free for
    // others.
    if (moved || pressed) TakeKeys();
    // The first key only shows where the focus is; later arrows move it.
    if (moved && _keyboard && _shown) {
        const InputQuery& in = FrameInput();
        // With several arrows pressed in one frame, Up wins over Down, Down over Left and Left
        // over Right.
        const Vec2 direction = in.KeyPressed(Key::Up)     ? Vec2{0.0f, 1.0f}
                               : in.KeyPressed(Key::Down) ? Vec2{0.0f, -1.0f}
                               : in.KeyPressed(Key::Left) ? Vec2{-1.0f, 0.0f}
                                                          : Vec2{1.0f, 0.0f};
        if (Button* next = Neighbour(reachable, direction)) _focused = next;
    }
    _keyboard = true;
    if (pressed) {
        Button* target = _focused.get();
        // The frame is hidden before the click and nothing is touched after it, since a click can
        // change what is on screen. The next frame places the focus anew.
        ShowFrame(false);
        target->Click();
        return;
    }
    ShowFrame(true);
    PlaceFrame();
}

// _shown is set even without a frame object, so the arrows move the focus all the same.
void ButtonFocus::ShowFrame(bool show) {
    _shown = show;
    if (!frame.Exists()) return;
    SceneObject* object = frame->Owner();
    if (object->IsShown() != show) object->SetShown(show);
}

// Brings two opposite corners of the button into the space of the frame's parent, which may be
// scaled differently. Corners at x 100 and 180 with a margin of 6 give a width of 80 + 12 = 92,
// centred on 140.
void ButtonFocus::PlaceFrame() {
    if (!frame.Exists() || !_focused.Exists()) return;
    const Placement* canvas = frame->Place().Parent();
    if (!canvas) return;
    const Rect r = _focused->Get<UiRect>()->WorldRect();
    const Vec3 lo = canvas->WorldToLocal({r.x, r.y, 0.0f});
    const Vec3 hi = canvas->WorldToLocal({r.x + r.width, r.y + r.height, 0.0f});
    frame->SetSize({std::fabs(hi.x - lo.x) + 2.0f * margin, std::fabs(hi.y - lo.y) + 2.0f * margin});
    frame->SetAnchoredPosition({(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f});
}

}  // namespace tw
