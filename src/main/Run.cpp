#include "main/Run.h"

#include <chrono>
#include <thread>

#include "engine/api/Log.h"
#include "engine/replay/ReplayFile.h"
#include "main/Game.h"

namespace tw {

namespace {
constexpr int EXIT_CANNOT_START = 2;
constexpr int EXIT_SCREENSHOT_FAILED = 1;
constexpr double FRAME_SECONDS = 1.0 / 60.0;

/// The window is needed to play and to take a screenshot; a headless run without a screenshot
/// draws nothing.
bool NeedsWindow(const Options& o) { return !o.headless || !o.screenshot.empty(); }

bool SetupFor(const Options& o, GameSetup& s) {
    s.simulatedClock = o.headless;
    s.width = o.width;
    s.height = o.height;
    s.seed = o.seed;
    s.startLevel = o.level;
    s.window = NeedsWindow(o);
    s.fullscreen = o.fullscreen;
    s.liveInput = !o.headless && o.replay.empty();
    s.sound = !o.headless;
    s.mute = o.mute;
    // A long headless run keeps no play record, so its memory stays flat.
    s.recordSounds = false;
    // Headless runs do not depend on the machine's network, so replays repeat anywhere.
    s.desktopServices = !o.headless;
    s.offline = o.offline;
    HouseAds::ParseMode(o.ads, s.ads);
    s.record = o.record;
    s.dataDir = o.dataDir;
    // Headless runs keep progress in memory unless a data folder is named.
    s.saveToDisk = !o.headless;
    if (!o.replay.empty()) {
        std::string error;
        if (!LoadReplay(o.replay, s.taps, error)) {
            LogError("%s", error.c_str());
            return false;
        }
    }
    return true;
}

void PaceFrame(std::chrono::steady_clock::time_point frameStart) {
    const auto target = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(FRAME_SECONDS));
    if (std::chrono::steady_clock::now() < target) std::this_thread::sleep_until(target);
}
}  // namespace

int Run(const Options& o) {
    if (o.headless) SetLogQuiet(true);
    GameSetup setup;
    if (!SetupFor(o, setup)) return EXIT_CANNOT_START;
    Game game(std::move(setup));
    if (!game.ok()) return EXIT_CANNOT_START;
    Engine& engine = game.engine();

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const bool screenshot = !o.screenshot.empty();
    const long long lastFrame = o.frames >= 0 ? o.frames : (screenshot && o.headless ? o.atFrame : -1);
    for (long long frame = 1; lastFrame < 0 || frame <= lastFrame; ++frame) {
        const auto start = Clock::now();
        const float real = std::chrono::duration<float>(start - last).count();
        last = start;
        if (screenshot && frame == o.atFrame) engine.screenshotPath = o.screenshot;
        engine.RunFrame(real);
        if (screenshot && frame == o.atFrame) {
            if (!engine.screenshotOk) return EXIT_SCREENSHOT_FAILED;  // the renderer said why
            LogInfo("screenshot written to %s", o.screenshot.c_str());
        }
        if (engine.quitRequested) break;
        if (!o.headless) PaceFrame(start);
    }
    return 0;
}

}  // namespace tw
