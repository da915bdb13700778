#pragma once
// Scripted input for headless runs, tests and replays: taps, keys, Escape and focus loss by frame.
#include <vector>

#include "platform/Devices.h"

namespace tw {

struct ScriptedTap {
    int frame = 0;
    float x = 0.0f;  ///< screen pixels from the left
    float y = 0.0f;  ///< screen pixels from the bottom
    int key = -1;    ///< a Key pressed in this frame instead of a tap at (x, y); -1: a tap
};

class ScriptedInput : public InputDevice {
public:
    ScriptedInput() = default;
    explicit ScriptedInput(std::vector<ScriptedTap> taps) : taps_(std::move(taps)) {}

    /// A press and release at (x, y) within `frame`.
    void Tap(int frame, float x, float y) { taps_.push_back({frame, x, y}); }
    /// A key (or controller button) pressed and released within `frame`.
    void PressKey(int frame, Key key) { taps_.push_back({frame, 0.0f, 0.0f, static_cast<int>(key)}); }
    void PressEscape(int frame) { escapes_.push_back(frame); }
    void LoseFocus(int frame) { focusLosses_.push_back(frame); }
    /// Taps arrive as touches (a phone) instead of mouse clicks.
    bool asTouches = false;

    void Poll(int frame, InputFrame& out) override;
    const std::vector<ScriptedTap>& taps() const { return taps_; }

private:
    std::vector<ScriptedTap> taps_;
    std::vector<int> escapes_;
    std::vector<int> focusLosses_;
};

}  // namespace tw
