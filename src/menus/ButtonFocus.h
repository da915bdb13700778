#pragma once
// Menus and panels without a mouse: the arrow keys (or a controller's d-pad and stick) move a
// visible focus between the buttons a click could reach now, Press (Enter, Space, A) clicks it,
// Back (Backspace, B) closes the drawer or clicks the shown panel's back button, and Pause (P,
// Start) clicks the drawer's toggle, also during play. While the runner is under control the
// arrows and Press are its taps, so the focus hides.
//
// The focus shows only once a key has been used for the menus and hides again at a pointer
// press, so a mouse player never sees it. A reachable button is one that a press at its centre
// would click: the drawer's backdrop, a panel or the fade over it takes it out of reach.
#include <vector>

#include "engine/api/Core.h"

namespace tw {

class Button;
class UiRect;

class ButtonFocus : public Component {
public:
    static ButtonFocus* Instance();
    /// Whether this frame's keys pressed, moved or opened something, so they are no tap as well.
    static bool TookKeysThisFrame();

    /// The frame drawn round the focused button: a UiRect directly under a canvas of its own.
    Ref<UiRect> frame;
    /// Reachable by the arrows but never focused first: the drawer toggle, the hint switch.
    std::vector<Ref<Button>> cornerButtons;
    /// Clicked by Back when reachable (the level select's way back, the full edition's close).
    std::vector<Ref<Button>> backButtons;
    /// Canvas units between a button's edge and the frame.
    float margin = 3.0f;

    void OnEnabled() override;
    void EveryFrame() override;

    Button* focused() const { return _focused.get(); }
    bool shown() const { return _shown; }

private:
    void TakeKeys();
    /// The buttons a click could reach now, in reading order (top row first, left to right).
    std::vector<Button*> Reachable() const;
    Button* First(const std::vector<Button*>& reachable) const;
    Button* Neighbour(const std::vector<Button*>& reachable, Vec2 direction) const;
    bool IsCorner(const Button* b) const;
    void Back(const std::vector<Button*>& reachable);
    void ShowFrame(bool show);
    void PlaceFrame();

    Ref<Button> _focused;
    bool _shown = false;
    bool _keyboard = false;  ///< a key has been used for the menus since the last pointer press
};

}  // namespace tw
