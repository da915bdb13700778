#pragma once
// The settings drawer: a toggle whose options slide down from it one toggle height apart and back
// up into it. On the game screen it shows every option and a backdrop and stops game time; on the
// menu only the first option. While it is open the listener volume is a quarter.
//
// Positions are world positions; the toggle's rectangle height is used directly as a world
// distance, so the drawer's canvas has one canvas unit per world unit and the toggle a whole
// height. The animations count frames, so they run while game time is stopped; UI input is blocked
// from the start of an animation until its end. One routine moves the options at a time: a new
// opening or closing takes over from the one under way, from where the options are.
//
// The drawer opens only where it has options to show and nothing it would freeze: on the menu, and
// on the game screen while a level plays (no fade, no goal, no score panel, no advert). Elsewhere
// the toggle is hidden. Losing focus opens it during play; a focus loss during a fade opens it once
// the fade has ended, if a level is then playing.
// An open drawer keeps its options below the toggle when the window changes shape (the
// canvas's new layout would stack them on it).
#include <vector>

#include "gameplay/GameTypes.h"
#include "engine/api/Event.h"

namespace tw {

class Button;
class UiRect;
class SpriteSwitch;

class SettingMenuManager : public Component {
public:
    static constexpr float OPEN_VOLUME = 0.25f;
    static constexpr float CLOSED_VOLUME = 1.0f;
    static constexpr const char* MOVE_ROUTINE = "MoveOptions";

    static SettingMenuManager* Instance();

    /// Raised in the first step of an opening (true) and after a closing has ended (false).
    Event<SettingMenuManager, bool> OnSwitchOptions;
    /// The UI input system's object; hidden during every drawer animation.
    Ref<SceneObject> eventSystem;
    /// Fraction of each option's remaining height covered per frame (0 < speed <= 1).
    float speed = 0.3f;
    /// Backdrop shown with the drawer on the game screen.
    Ref<SceneObject> panel;
    Ref<Button> buttonOnOff;
    /// The options from the top.
    std::vector<Ref<Button>> settingOptions;

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void EveryFrame() override;

    /// The toggle's click: opens a closed drawer where it may open, closes an open one (not
    /// touching the toggle's sprite). False when it refused to open.
    bool SwitchOptions();
    /// Whether an opening would be accepted now.
    bool CanOpen() const;
    /// Closes an open drawer and switches the toggle's sprite back; nothing when it is closed.
    void CheckAutoCloseOptions();
    /// Stacks every option, hidden, on the toggle.
    void InitPositions();
    void EventSystemSetActive(bool interactivity);
    Routine OpenOptions();
    Routine CloseOptions();

    bool isOpen() const { return _open; }
    int availableOptions() const { return _availableOptions; }
    bool animating() const { return _moving; }

private:
    void StartAnimation(bool open);
    void SetOptionHeight(Button& option, float height, float z) const;
    int OptionCountFor(MainState state) const;
    void CheckFocus();
    void OpenOnFocusLoss();
    void ShowToggleWhereUsable();
    void KeepOptionsInPlace();

    bool _open = false;
    int _availableOptions = 0;
    Placement* _buttonInitPosition = nullptr;
    UiRect* _buttonRect = nullptr;
    SpriteSwitch* _switchTk2Sprite = nullptr;
    bool _moving = false;          ///< an opening or closing is under way
    bool _announcedOpen = false;   ///< OnSwitchOptions(true) was raised and no closing has ended since
    bool _wasFocused = true;
    bool _openAfterFade = false;   ///< focus was lost during a fade
};

}  // namespace tw
