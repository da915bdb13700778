#pragma once
// Input as the game reads it during a frame. Screen positions are pixels from the bottom-left.
//
// Contract: input arrives as a queue of events read at the start of the frame, so a press that
// begins and ends within one frame still reads as pressed this frame. A touch and the mouse event
// synthesised from it count once.
#include "engine/api/Math.h"

namespace tw {

enum class TouchStage { Down, Move, Hold, Up, Cancel };

struct Touch {
    int finger = 0;
    Vec2 position;
    TouchStage stage = TouchStage::Down;
};

/// Keys and game-controller buttons as the game reads them: a controller button or stick
/// direction presses the same Key as its keyboard twin, so a tap stays the one verb.
enum class Key {
    Escape,  ///< Escape: quits
    Press,   ///< Space, Enter, controller A: a tap on the side the runner faces; presses the focus
    Up,      ///< Up arrow, d-pad or stick up: a tap on the side the runner faces; focus up
    Down,    ///< Down arrow, d-pad or stick down: focus down
    Left,    ///< Left arrow, d-pad or stick left: a tap on the left; focus left
    Right,   ///< Right arrow, d-pad or stick right: a tap on the right; focus right
    Pause,   ///< P, controller Start: the pause button
    Back,    ///< Backspace, controller B: back
};
inline constexpr int KEY_COUNT = 8;

/// This frame's input; one per engine, reached through FrameInput().
class InputQuery {
public:
    virtual ~InputQuery() = default;
    /// Pointer button 0 is the left mouse button.
    virtual bool PointerPressed(int button) const = 0;
    /// A tap began this frame: the left mouse button (or a touch on platforms that map it).
    virtual bool TapPressed() const = 0;
    virtual Vec3 PointerPosition() const = 0;
    virtual int TouchCount() const = 0;
    /// Touch `index` of this frame; index 0 is the first touch.
    virtual Touch TouchAt(int index) const = 0;
    virtual bool KeyPressed(Key key) const = 0;
    /// A finger has touched the screen at some point in this run: the player plays by touch, so
    /// hints about keys and pads only get in the way.
    virtual bool TouchSeen() const = 0;
};

/// The running engine's input for this frame.
const InputQuery& FrameInput();

}  // namespace tw
