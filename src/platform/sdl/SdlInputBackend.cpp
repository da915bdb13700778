/*
 * Drains SDL's event queue once per Poll and turns it into one InputFrame. BeginFrame retires
 * finished touches, Handle routes each event to a handler, and EndFrame copies the resulting state
 * out. Presses, releases, focus loss and quit are written to the frame as events arrive, while
 * held buttons, the pointer, fingers and pads live in the object between polls. Keyboard keys, pad
 * buttons and the left stick are all reduced to Key indexes and go through Press, each source with
 * its own held array. Positions end up in pixels with y growing upwards, measured from the corner
 * of the fitted screen area.
 */
#include "platform/sdl/SdlInputBackend.h"

#include <algorithm>

#include "engine/api/Log.h"
#include "platform/sdl/Sdl.h"
#include "engine/api/Camera.h"

namespace tw {

namespace {

/// Index into InputFrame's mouse arrays, or -1.
int MouseIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

constexpr int K(Key k) { return static_cast<int>(k); }

/// Index into InputFrame's key arrays (the Key value), or -1.
int KeyIndex(SDL_Keycode key) {
    // These are keycodes, not scancodes, so they follow the keyboard layout: Pause is the key that
    // types p, wherever it sits. Several codes may share one Key, as Space and both Enter keys do.
    switch (key) {
        case SDLK_ESCAPE: return K(Key::Escape);
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return K(Key::Press);
        case SDLK_UP: return K(Key::Up);
        case SDLK_DOWN: return K(Key::Down);
        case SDLK_LEFT: return K(Key::Left);
        case SDLK_RIGHT: return K(Key::Right);
        case SDLK_p: return K(Key::Pause);
        case SDLK_BACKSPACE: return K(Key::Back);
        default: return -1;
    }
}

// Gives the same Key indexes as KeyIndex, so EndFrame can merge pads and keyboard slot by slot; -1
// for a button with no Key.
int PadButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return K(Key::Press);
        case SDL_CONTROLLER_BUTTON_B: return K(Key::Back);
        case SDL_CONTROLLER_BUTTON_START: return K(Key::Pause);
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return K(Key::Up);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return K(Key::Down);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return K(Key::Left);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return K(Key::Right);
        default: return -1;
    }
}

// A stick direction presses past half way and lets go below a quarter, so a stick resting near
// the threshold does not chatter.
constexpr int STICK_PRESS = 16384;
constexpr int STICK_RELEASE = 8192;

// Returns -1, 0 or 1. Between the two thresholds the answer depends on the previous one: from
// rest, 10000 gives 0, but after 17000 has given 1, 10000 still gives 1, and only a drop to 8192
// or less returns to 0.
int StickDirection(int previous, int value) {
    if (value >= STICK_PRESS) return 1;
    if (value <= -STICK_PRESS) return -1;
    if (previous != 0 && (value > STICK_RELEASE || value < -STICK_RELEASE)) return previous;
    return 0;
}

bool IsFullscreenToggle(const SDL_KeyboardEvent& e) {
    const bool enter = e.keysym.sym == SDLK_RETURN || e.keysym.sym == SDLK_KP_ENTER;
    return e.keysym.sym == SDLK_F11 || (enter && (e.keysym.mod & KMOD_ALT) != 0);
}

void ToggleFullscreen(Uint32 windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) return;
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test
    // recognises the mode set below. Passing 0 goes back to a window.
    const bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        LogWarning("cannot switch %s fullscreen (%s)", full ? "out of" : "to", SDL_GetError());
}

}  // namespace

SdlInputBackend::SdlInputBackend(const RenderDevice& screen) : screen_(screen) {}

SdlInputBackend::~SdlInputBackend() {
    // Pads must be closed before the subsystem goes down. SDL counts subsystem starts, so the quit
    // is made only to match a start that succeeded.
    for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}


// Down, up, focusLost and quit flags are only ever raised during a poll, never cleared, so they
// add to what the frame held on entry.
void SdlInputBackend::Poll(int, InputFrame& out) {
    // Looking for controllers takes milliseconds the first frame need not wait for; those already
    // plugged in arrive as "added" events in this Poll.
    if (polls_ < 2 && ++polls_ == 2) {
        controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!controllers_) LogInfo("no game controllers (%s)", SDL_GetError());
    }
    BeginFrame(out);
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, out);
    EndFrame(out);
}

void SdlInputBackend::BeginFrame(InputFrame& out) {
    // A lifted finger was already reported by the last EndFrame, so it can go now. The others fall
    // back to Hold until an event of this frame says otherwise.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.lifted; }),
                   fingers_.end());
    for (Finger& f : fingers_) f.stage = TouchStage::Hold;
    out.mousePosition = mouse_;
}

void SdlInputBackend::EndFrame(InputFrame& out) {
    std::copy(std::begin(mouseHeld_), std::end(mouseHeld_), std::begin(out.mouseHeld));
    for (int k = 0; k < KEY_COUNT; ++k) {
        out.keysHeld[k] = keysHeld_[k];
        // A Key counts as held while the keyboard or any pad holds it, so letting go on one device
        // does not end a hold on another.
        for (const Pad& p : pads_) out.keysHeld[k] = out.keysHeld[k] || p.held[k];
    }
    out.escapeDown = out.keysDown[K(Key::Escape)];
    out.mousePosition = mouse_;
    out.touches.clear();
    for (const Finger& f : fingers_) out.touches.push_back(Touch{f.id, f.position, f.stage});
}

void SdlInputBackend::Handle(const SDL_Event& e, InputFrame& out) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            mouse_ = MouseToScreen(e.motion.windowID, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events SDL makes from touches (which == SDL_TOUCH_MOUSEID) are kept: they are
            // the click of a touch screen on a desktop; the finger events below are the touch.
            // A tap is therefore one mouse press and one touch, never two of either.
            const int b = MouseIndex(e.button.button);
            // Buttons without a slot, such as the side buttons, are ignored before anything is
            // indexed.
            if (b < 0) break;
            mouse_ = MouseToScreen(e.button.windowID, e.button.x, e.button.y);
            // Down and up are separate flags, so a click that starts and ends within one frame
            // sets both, while mouseHeld_ finishes false.
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            (down ? out.mouseDown : out.mouseUp)[b] = true;
            mouseHeld_[b] = down;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Touches SDL makes from the mouse would count a click twice.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            if (e.type == SDL_FINGERDOWN) FingerDown(e.tfinger);
            else if (e.type == SDL_FINGERMOTION) FingerMoved(e.tfinger);
            else FingerUp(e.tfinger);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(e.key, e.type == SDL_KEYDOWN, out);
            break;
        case SDL_WINDOWEVENT:
            Window(e.window, out);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            ControllerAdded(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ControllerRemoved(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            ControllerButton(e.cbutton, e.type == SDL_CONTROLLERBUTTONDOWN, out);
            break;
        case SDL_CONTROLLERAXISMOTION:
            ControllerAxis(e.caxis, out);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            out.focusLost = true;
            break;
        case SDL_QUIT:
            out.quit = true;
            break;
        default:
            break;
    }
}

// Window points (high density: fewer than pixels) to the drawable's pixels, then into the screen
// inside any letterbox bars.
Vec2 SdlInputBackend::MouseToScreen(Uint32 windowId, int x, int y) const {
    int ww = 0, wh = 0;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(w, &ww, &wh);
    const auto pw = static_cast<float>(screen_.WindowPixelWidth());
    const auto ph = static_cast<float>(screen_.WindowPixelHeight());
    // An unknown window or one of zero size leaves the scale at 1 rather than dividing by zero.
    // With an 800x600 window on a 1600x1200 drawable both scales are 2, so point (50, 100) becomes
    // (100, 1200 - 200) = (100, 1000) before the bars come off.
    const float sx = ww > 0 ? pw / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? ph / static_cast<float>(wh) : 1.0f;
    return InsideBars({static_cast<float>(x) * sx, ph - static_cast<float>(y) * sy});
}

Vec2 SdlInputBackend::FingerToScreen(float x, float y) const {
    const auto pw = static_cast<float>(screen_.WindowPixelWidth());
    const auto ph = static_cast<float>(screen_.WindowPixelHeight());
    // SDL gives finger positions as fractions of the window with y downwards. On a 1600x1200
    // drawable (0.25, 0.25) becomes (400, 900).
    return InsideBars({x * pw, (1.0f - y) * ph});
}

Vec2 SdlInputBackend::InsideBars(Vec2 drawable) const {
    const PixelRect r = FitScreen(screen_.WindowPixelWidth(), screen_.WindowPixelHeight());
    // The result is not clamped: with a left bar 100 pixels wide, a pointer at x 40 gives -60.
    return {drawable.x - static_cast<float>(r.x), drawable.y - static_cast<float>(r.y)};
}

// Skips lifted fingers, so if SDL reuses an id within the same frame the new touch gets its own
// entry. Use the pointer before fingers_ changes.
SdlInputBackend::Finger* SdlInputBackend::FindFinger(SDL_FingerID id) {
    for (Finger& f : fingers_)
        if (f.sdlId == id && !f.lifted) return &f;
    return nullptr;
}

void SdlInputBackend::FingerDown(const SDL_TouchFingerEvent& e) {
    if (FindFinger(e.fingerId)) return;
    // Takes the smallest id not in use: with 0 and 2 down, the next finger is 1. Fingers lifted
    // this frame still occupy theirs, so no id appears twice in one frame's touches.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
    fingers_.push_back(Finger{e.fingerId, id, FingerToScreen(e.x, e.y), TouchStage::Down, false});
}

void SdlInputBackend::FingerMoved(const SDL_TouchFingerEvent& e) {
    Finger* f = FindFinger(e.fingerId);
    if (!f) return;
    f->position = FingerToScreen(e.x, e.y);
    // Down outranks Move, so a finger that lands and slides in one frame is still seen to begin,
    // at its latest position.
    if (f->stage != TouchStage::Down) f->stage = TouchStage::Move;
}

void SdlInputBackend::FingerUp(const SDL_TouchFingerEvent& e) {
    Finger* f = FindFinger(e.fingerId);
    if (!f) return;
    f->position = FingerToScreen(e.x, e.y);
    // A finger that came and went within one frame still reads as a touch that began.
    if (f->stage != TouchStage::Down) f->stage = TouchStage::Up;
    // The entry stays for EndFrame to report and is erased by the next BeginFrame. A tap within
    // one frame is thus reported once, as Down, with no Up after it.
    f->lifted = true;
}

// The key must be a valid index, so callers filter out -1 first. held is the array of the source
// that sent the event.
void SdlInputBackend::Press(int key, bool down, bool held[], InputFrame& out) {
    // Every press counts, also a second key of the same Key while the first is held (Space, then
    // Enter); SDL reports a change of state only, and the keyboard's repeats are dropped above.
    if (down) out.keysDown[key] = true;
    held[key] = down;
}

void SdlInputBackend::Key(const SDL_KeyboardEvent& e, bool down, InputFrame& out) {
    if (IsFullscreenToggle(e)) {
        // Auto-repeat would otherwise flip the mode back and forth while the keys stay down. The
        // return below keeps Alt+Enter from also counting as Key::Press.
        if (down && !e.repeat) ToggleFullscreen(e.windowID);
        return;
    }
    const int k = KeyIndex(e.keysym.sym);
    if (k < 0) return;
    if (down && e.repeat) return;
    Press(k, down, keysHeld_, out);
}

SdlInputBackend::Pad* SdlInputBackend::FindPad(SDL_JoystickID id) {
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

void SdlInputBackend::ControllerAdded(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        LogWarning("cannot open game controller %d (%s)", deviceIndex, SDL_GetError());
        return;
    }
    // The added event carries a device index, but removal, button and axis events carry the
    // instance id, so pads are stored under the latter.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (FindPad(id)) {  // announced twice (plugged in while the subsystem started)
        // SDL counts opens of the same controller, so this close undoes only the second open and
        // the stored pad stays usable.
        SDL_GameControllerClose(c);
        return;
    }
    const char* name = SDL_GameControllerName(c);
    LogInfo("game controller connected: %s", name ? name : "unnamed");
    Pad pad;
    pad.controller = c;
    pad.id = id;
    pads_.push_back(pad);
}

void SdlInputBackend::ControllerRemoved(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);  // what it held is let go
}

void SdlInputBackend::ControllerButton(const SDL_ControllerButtonEvent& e, bool down, InputFrame& out) {
    Pad* pad = FindPad(e.which);
    const int k = PadButtonIndex(e.button);
    // Events from a pad that was never opened, or is already removed, find no entry and are
    // dropped.
    if (pad && k >= 0) Press(k, down, pad->held, out);
}

void SdlInputBackend::ControllerAxis(const SDL_ControllerAxisEvent& e, InputFrame& out) {
    Pad* pad = FindPad(e.which);
    if (!pad) return;
    if (e.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        const int was = pad->stickX;
        pad->stickX = StickDirection(was, e.value);
        if (was == pad->stickX) return;
        // The old direction is released before the new one is pressed, so a stick thrown from left
        // to right in one event (stickX -1, value 20000) lets go of Left and then presses Right.
        // Movement that leaves the direction unchanged has already returned, so a held stick gives
        // a single press.
        if (was != 0) Press(K(was < 0 ? Key::Left : Key::Right), false, pad->held, out);
        if (pad->stickX != 0) Press(K(pad->stickX < 0 ? Key::Left : Key::Right), true, pad->held, out);
    } else if (e.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // SDL's y axis grows downwards.
        const int was = pad->stickY;
        pad->stickY = StickDirection(was, e.value);
        if (was == pad->stickY) return;
        if (was != 0) Press(K(was < 0 ? Key::Up : Key::Down), false, pad->held, out);
        if (pad->stickY != 0) Press(K(pad->stickY < 0 ? Key::Up : Key::Down), true, pad->held, out);
    }
}

void SdlInputBackend::Window(const SDL_WindowEvent& e, InputFrame& out) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:  // also a browser tab sent to the background
            out.focusLost = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // SDL sends SDL_QUIT by itself only when the last window closes; here a close request
            // for any window is enough.
            out.quit = true;
            break;
        default:
            break;
    }
}

std::unique_ptr<InputDevice> CreateSdlInput(const RenderDevice& screen) {
    return std::make_unique<SdlInputBackend>(screen);
}

}  // namespace tw
