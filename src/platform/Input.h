#pragma once
// Input as the game reads it during a frame. Screen positions are pixels from the bottom-left.
//
// Contract: input arrives as a queue of events read at the start of the frame, so a press that
// begins and ends within one frame still reads as "down this frame". A touch and the mouse event
// synthesised from it count once.
#include <string>

#include "platform/Math.h"

namespace tw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { Escape, Space, Return, Left, Right };

namespace Input {
/// Button 0 is the left mouse button.
bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
/// "Fire1" is the left mouse button (or a tap on platforms that map touches to it).
bool GetButtonDown(const std::string& name);
Vector3 mousePosition();
int touchCount();
/// Touch `index` of this frame; index 0 is the first touch.
Touch GetTouch(int index);
bool GetKeyDown(KeyCode key);
bool GetKey(KeyCode key);
}  // namespace Input

}  // namespace tw
