#pragma once
// Input from SDL's event queue, drained once per frame, so a press and release within one frame
// still reads as a press. Positions are in the screen's pixels from its bottom-left (inside any
// letterbox bars).
// Keyboard and game controllers press the same Keys (see engine/api/Input.h); controllers are
// opened as they are plugged in and closed as they go. F11 and Alt+Enter switch the window
// between fullscreen and windowed here, below the game.
#include <SDL.h>

#include <vector>

#include "platform/Devices.h"

namespace tw {

class SdlInputBackend : public InputDevice {
public:
    /// `screen` gives the output size in pixels (window coordinates are scaled to it).
    explicit SdlInputBackend(const RenderDevice& screen);
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    void Poll(int frame, InputFrame& out) override;
    /// Applies one event to the frame being built (Poll calls it for each queued event).
    void Handle(const SDL_Event& e, InputFrame& out);

private:
    struct Finger {
        SDL_FingerID sdlId = 0;
        int id = 0;
        Vec2 position;
        TouchStage stage = TouchStage::Down;
        bool lifted = false;
    };
    void BeginFrame(InputFrame& out);
    void EndFrame(InputFrame& out);
    Vec2 MouseToScreen(Uint32 windowId, int x, int y) const;
    Vec2 FingerToScreen(float x, float y) const;
    /// A drawable pixel (from the bottom-left) in the screen's pixels.
    Vec2 InsideBars(Vec2 drawable) const;
    Finger* FindFinger(SDL_FingerID id);
    void FingerDown(const SDL_TouchFingerEvent& e);
    void FingerMoved(const SDL_TouchFingerEvent& e);
    void FingerUp(const SDL_TouchFingerEvent& e);
    void Key(const SDL_KeyboardEvent& e, bool down, InputFrame& out);
    void Window(const SDL_WindowEvent& e, InputFrame& out);
    void ControllerAdded(int deviceIndex);
    void ControllerRemoved(SDL_JoystickID id);
    void ControllerButton(const SDL_ControllerButtonEvent& e, bool down, InputFrame& out);
    void ControllerAxis(const SDL_ControllerAxisEvent& e, InputFrame& out);
    static void Press(int key, bool down, bool held[], InputFrame& out);

    /// An open game controller and the Keys it holds down (its stick counts as a d-pad).
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        bool held[KEY_COUNT] = {};
        int stickX = 0;  ///< -1, 0, 1: where the left stick points
        int stickY = 0;
    };
    Pad* FindPad(SDL_JoystickID id);

    const RenderDevice& screen_;
    bool mouseHeld_[3] = {false, false, false};
    bool keysHeld_[KEY_COUNT] = {};  ///< the keyboard's
    std::vector<Pad> pads_;
    bool controllers_ = false;  ///< SDL's game-controller subsystem is up
    int polls_ = 0;  ///< up to 2: controllers are looked for from the second
    Vec2 mouse_;
    std::vector<Finger> fingers_;  ///< in the order they went down
};

}  // namespace tw
