// Keyboard keys and game controllers through the SDL input backend: every key and button is one
// press of its Key in the frame it goes down, a controller is picked up when it is plugged in and
// let go when it is pulled, and F11 / Alt+Enter switch the window instead of reaching the game.
// Controllers are SDL's virtual joysticks, so no device is needed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/sdl/SdlInputBackend.h"
#include "platform/sdl/SdlRenderBackend.h"

namespace tw {
namespace {

constexpr int K(Key k) { return static_cast<int>(k); }

class SdlKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // The dummy window never has the focus; controllers must still report.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        SdlOptions options;
        options.width = 96;
        options.height = 64;
        options.software = true;
        options.hidden = true;
        screen = SdlRenderBackend::Create(options);
        ASSERT_NE(screen, nullptr);
        input = std::make_unique<SdlInputBackend>(*screen);
        Poll();  // drains what opening the window queued
        Poll();  // the second frame's looks for controllers
    }
    void TearDown() override {
        for (SDL_Joystick* j : joysticks) SDL_JoystickClose(j);
        for (int index : attached) SDL_JoystickDetachVirtual(index);
        input.reset();
        screen.reset();
    }

    InputFrame Poll() {
        InputFrame frame;
        input->Poll(++frameNumber, frame);
        return frame;
    }

    void KeyEvent(SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(screen->window());
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }

    /// Plugs in a virtual controller; returns the test's own handle on it (to move its buttons).
    SDL_Joystick* PlugController() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        attached.push_back(index);
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        joysticks.push_back(j);
        return j;
    }

    void Unplug(SDL_Joystick* j) {
        const int index = attached.back();
        SDL_JoystickClose(j);
        joysticks.pop_back();
        SDL_JoystickDetachVirtual(index);
        attached.pop_back();
    }

    std::unique_ptr<SdlRenderBackend> screen;
    std::unique_ptr<SdlInputBackend> input;
    std::vector<int> attached;
    std::vector<SDL_Joystick*> joysticks;
    int frameNumber = 0;
};

/// Which Keys went down in a frame.
std::vector<int> Pressed(const InputFrame& f) {
    std::vector<int> keys;
    for (int k = 0; k < KEY_COUNT; ++k)
        if (f.keysDown[k]) keys.push_back(k);
    return keys;
}

TEST_F(SdlKeysTest, EachKeyIsOnePressOfItsKey) {
    const struct {
        SDL_Keycode sym;
        Key key;
    } cases[] = {
        {SDLK_SPACE, Key::Press}, {SDLK_RETURN, Key::Press}, {SDLK_KP_ENTER, Key::Press},
        {SDLK_UP, Key::Up},       {SDLK_DOWN, Key::Down},    {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right}, {SDLK_p, Key::Pause},      {SDLK_BACKSPACE, Key::Back},
        {SDLK_ESCAPE, Key::Escape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        KeyEvent(c.sym, true);
        const InputFrame down = Poll();
        EXPECT_EQ(Pressed(down), std::vector<int>{K(c.key)});
        EXPECT_TRUE(down.keysHeld[K(c.key)]);
        EXPECT_EQ(down.escapeDown, c.key == Key::Escape);
        KeyEvent(c.sym, true, KMOD_NONE, 1);  // the keyboard's auto-repeat
        const InputFrame held = Poll();
        EXPECT_TRUE(Pressed(held).empty());
        EXPECT_TRUE(held.keysHeld[K(c.key)]);
        KeyEvent(c.sym, false);
        const InputFrame up = Poll();
        EXPECT_TRUE(Pressed(up).empty());
        EXPECT_FALSE(up.keysHeld[K(c.key)]);
    }
    KeyEvent(SDLK_a, true);  // not one of the game's keys
    EXPECT_TRUE(Pressed(Poll()).empty());
}

TEST_F(SdlKeysTest, SpaceThenEnterWhileSpaceIsHeldIsASecondTap) {
    KeyEvent(SDLK_SPACE, true);
    EXPECT_TRUE(Poll().keysDown[K(Key::Press)]);
    KeyEvent(SDLK_RETURN, true);
    EXPECT_TRUE(Poll().keysDown[K(Key::Press)]);
    // A press and release within one frame still counts.
    KeyEvent(SDLK_LEFT, true);
    KeyEvent(SDLK_LEFT, false);
    const InputFrame quick = Poll();
    EXPECT_TRUE(quick.keysDown[K(Key::Left)]);
    EXPECT_FALSE(quick.keysHeld[K(Key::Left)]);
}

TEST_F(SdlKeysTest, F11AndAltEnterSwitchFullscreenAndAreNoTap) {
    SDL_Window* window = screen->window();
    const auto fullscreen = [&] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; };
    ASSERT_FALSE(fullscreen());
    KeyEvent(SDLK_F11, true);
    EXPECT_TRUE(Pressed(Poll()).empty());
    EXPECT_TRUE(fullscreen());
    KeyEvent(SDLK_F11, false);
    KeyEvent(SDLK_RETURN, true, KMOD_LALT);
    EXPECT_TRUE(Pressed(Poll()).empty());
    EXPECT_FALSE(fullscreen());
    KeyEvent(SDLK_RETURN, false, KMOD_LALT);
    KeyEvent(SDLK_KP_ENTER, true, KMOD_RALT);
    Poll();
    EXPECT_TRUE(fullscreen());
}

TEST_F(SdlKeysTest, ControllerButtonsAndDpadPressTheirKeys) {
    SDL_Joystick* pad = PlugController();
    Poll();  // the controller is announced and opened
    const struct {
        SDL_GameControllerButton button;
        Key key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, Key::Press},         {SDL_CONTROLLER_BUTTON_B, Key::Back},
        {SDL_CONTROLLER_BUTTON_START, Key::Pause},     {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},  {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, c.button, SDL_PRESSED), 0) << SDL_GetError();
        const InputFrame down = Poll();
        EXPECT_EQ(Pressed(down), std::vector<int>{K(c.key)});
        EXPECT_TRUE(Pressed(Poll()).empty()) << "held is no new press";
        SDL_JoystickSetVirtualButton(pad, c.button, SDL_RELEASED);
        EXPECT_FALSE(Poll().keysHeld[K(c.key)]);
    }
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, SDL_PRESSED);  // not one of the game's
    EXPECT_TRUE(Pressed(Poll()).empty());
}

TEST_F(SdlKeysTest, TheLeftStickIsADpadThatDoesNotChatter) {
    SDL_Joystick* pad = PlugController();
    Poll();
    const auto stickX = [&](Sint16 v) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, v);
        return Poll();
    };
    EXPECT_TRUE(Pressed(stickX(9000)).empty()) << "a quarter over is no press yet";
    EXPECT_EQ(Pressed(stickX(20000)), std::vector<int>{K(Key::Right)});
    // Wobbling about the threshold neither lets go nor presses again.
    const InputFrame wobble = stickX(12000);
    EXPECT_TRUE(Pressed(wobble).empty());
    EXPECT_TRUE(wobble.keysHeld[K(Key::Right)]);
    EXPECT_TRUE(Pressed(stickX(20000)).empty());
    EXPECT_FALSE(stickX(0).keysHeld[K(Key::Right)]);
    // Straight across from right to left: one press of Left.
    stickX(20000);
    EXPECT_EQ(Pressed(stickX(-20000)), std::vector<int>{K(Key::Left)});
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -20000);  // SDL's y grows downwards
    EXPECT_EQ(Pressed(Poll()), std::vector<int>{K(Key::Up)});
}

TEST_F(SdlKeysTest, ControllersArePickedUpAndLetGoAsTheyArePlugged) {
    SDL_Joystick* first = PlugController();
    Poll();
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    EXPECT_TRUE(Poll().keysHeld[K(Key::Press)]);
    // Pulled out with A held: nothing stays held down.
    Unplug(first);
    EXPECT_FALSE(Poll().keysHeld[K(Key::Press)]);
    SDL_Joystick* second = PlugController();
    Poll();
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    EXPECT_EQ(Pressed(Poll()), std::vector<int>{K(Key::Pause)});
}

}  // namespace
}  // namespace tw
