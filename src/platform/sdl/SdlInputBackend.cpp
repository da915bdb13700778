#include "platform/sdl/SdlInputBackend.h"

#include <algorithm>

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

/// Index into InputFrame's key arrays (the Key value), or -1.
int KeyIndex(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return static_cast<int>(Key::Escape);
        case SDLK_SPACE: return static_cast<int>(Key::Space);
        case SDLK_RETURN: return static_cast<int>(Key::Return);
        case SDLK_LEFT: return static_cast<int>(Key::Left);
        case SDLK_RIGHT: return static_cast<int>(Key::Right);
        default: return -1;
    }
}

}  // namespace

SdlInputBackend::SdlInputBackend(const RenderDevice& screen) : screen_(screen) {}

void SdlInputBackend::Poll(int, InputFrame& out) {
    BeginFrame(out);
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, out);
    EndFrame(out);
}

void SdlInputBackend::BeginFrame(InputFrame& out) {
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.lifted; }),
                   fingers_.end());
    for (Finger& f : fingers_) f.stage = TouchStage::Hold;
    out.mousePosition = mouse_;
}

void SdlInputBackend::EndFrame(InputFrame& out) {
    std::copy(std::begin(mouseHeld_), std::end(mouseHeld_), std::begin(out.mouseHeld));
    std::copy(std::begin(keysHeld_), std::end(keysHeld_), std::begin(out.keysHeld));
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
            if (b < 0) break;
            mouse_ = MouseToScreen(e.button.windowID, e.button.x, e.button.y);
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
    const float sx = ww > 0 ? pw / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? ph / static_cast<float>(wh) : 1.0f;
    return InsideBars({static_cast<float>(x) * sx, ph - static_cast<float>(y) * sy});
}

Vec2 SdlInputBackend::FingerToScreen(float x, float y) const {
    const auto pw = static_cast<float>(screen_.WindowPixelWidth());
    const auto ph = static_cast<float>(screen_.WindowPixelHeight());
    return InsideBars({x * pw, (1.0f - y) * ph});
}

Vec2 SdlInputBackend::InsideBars(Vec2 drawable) const {
    const PixelRect r = FitScreen(screen_.WindowPixelWidth(), screen_.WindowPixelHeight());
    return {drawable.x - static_cast<float>(r.x), drawable.y - static_cast<float>(r.y)};
}

SdlInputBackend::Finger* SdlInputBackend::FindFinger(SDL_FingerID id) {
    for (Finger& f : fingers_)
        if (f.sdlId == id && !f.lifted) return &f;
    return nullptr;
}

void SdlInputBackend::FingerDown(const SDL_TouchFingerEvent& e) {
    if (FindFinger(e.fingerId)) return;
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
    fingers_.push_back(Finger{e.fingerId, id, FingerToScreen(e.x, e.y), TouchStage::Down, false});
}

void SdlInputBackend::FingerMoved(const SDL_TouchFingerEvent& e) {
    Finger* f = FindFinger(e.fingerId);
    if (!f) return;
    f->position = FingerToScreen(e.x, e.y);
    if (f->stage != TouchStage::Down) f->stage = TouchStage::Move;
}

void SdlInputBackend::FingerUp(const SDL_TouchFingerEvent& e) {
    Finger* f = FindFinger(e.fingerId);
    if (!f) return;
    f->position = FingerToScreen(e.x, e.y);
    // A finger that came and went within one frame still reads as a touch that began.
    if (f->stage != TouchStage::Down) f->stage = TouchStage::Up;
    f->lifted = true;
}

void SdlInputBackend::Key(const SDL_KeyboardEvent& e, bool down, InputFrame& out) {
    const int k = KeyIndex(e.keysym.sym);
    if (k < 0) return;
    keysHeld_[k] = down;
    if (!down || e.repeat) return;
    out.keysDown[k] = true;
    if (e.keysym.sym == SDLK_ESCAPE) out.escapeDown = true;
}

void SdlInputBackend::Window(const SDL_WindowEvent& e, InputFrame& out) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            out.focusLost = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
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
