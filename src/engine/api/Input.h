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

enum class Key { Escape, Space, Return, Left, Right };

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
};

/// The running engine's input for this frame.
const InputQuery& FrameInput();

}  // namespace tw
