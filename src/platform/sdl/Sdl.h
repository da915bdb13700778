#pragma once
// The SDL2 window, renderer and input, as the engine's backends.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Devices.h"

namespace tw {

/// The smallest window, in screen points: the 1x art's own size for the HUD.
inline constexpr int MIN_WINDOW_WIDTH = 480;
inline constexpr int MIN_WINDOW_HEIGHT = 320;

struct SdlOptions {
    int width = 960;
    int height = 640;
    bool fullscreen = false;  ///< desktop-sized borderless window
    bool software = false;    ///< skip the accelerated renderer (on X11 also with no graphics card)
    bool vsync = true;
    bool hidden = false;      ///< no visible window (benchmarks, screenshots in tests)
    /// The window cannot be made smaller than this (0: no limit, for tests' tiny windows).
    int minWidth = MIN_WINDOW_WIDTH;
    int minHeight = MIN_WINDOW_HEIGHT;
    std::string title = "Tapway";
    /// Called once the display is open and the window exists, before the first-frame images and
    /// the renderer. X11 starts by reading files a character at a time, several times slower once
    /// the process has a second thread: this is where the game's own threads may start.
    std::function<void()> windowOpened;
    /// Called once the window exists, with its size in pixels, before the renderer (which takes
    /// long to start): the atlas ids the first frame will draw, decoded meanwhile by a worker.
    std::function<std::vector<int>(int pixelWidth, int pixelHeight)> firstFrameImages;
};

/// Whether `devices` holds a graphics card's node that this process may draw with.
bool HasGraphicsDevice(const std::string& devices = "/dev");

/// Opens the window and its renderer; nullptr after one error line when there is no display.
std::unique_ptr<RenderDevice> CreateSdlRenderer(const SdlOptions& options);
/// Input from SDL's event queue; positions in the pixels of `screen` (the SDL renderer).
std::unique_ptr<InputDevice> CreateSdlInput(const RenderDevice& screen);

}  // namespace tw
