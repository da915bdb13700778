#include "main/Run.h"

#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "content/LevelCheck.h"
#include "engine/api/Log.h"
#include "engine/core/AssetFolder.h"
#include "engine/replay/ReplayFile.h"
#include "main/Game.h"
#include "main/LevelWatch.h"
#include "main/ScreenReport.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Page.h"
#endif

namespace tw {

namespace {
constexpr int EXIT_CANNOT_START = 2;
#ifndef __EMSCRIPTEN__
constexpr int EXIT_SCREENSHOT_FAILED = 1;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int EXIT_NOT_CLEARED = 1;
/// A replay watched in a window stays on its end this long, so the tally can be seen.
constexpr long long WATCH_END_FRAMES = 180;
/// A replay that has started no level this long after its last tap never will.
constexpr long long NO_LEVEL_FRAMES = 60 * 60;
#endif

/// The window is needed to play and to take a screenshot; a headless run without a screenshot
/// draws nothing.
bool NeedsWindow(const Options& o) { return !o.headless || !o.screenshot.empty(); }

/// A replay's own start level, seed and screen, unless the command line names them.
void TakeReplayHeaders(const Options& o, const std::map<std::string, std::string>& headers, GameSetup& s) {
    const auto field = [&](const char* key) {
        const auto it = headers.find(key);
        return it == headers.end() ? std::string() : it->second;
    };
    if (o.level == 0 && o.map.empty() && field("start") != "menu" && !field("level").empty())
        s.startLevel = std::atoi(field("level").c_str());
    if (!o.seedGiven && !field("seed").empty()) s.seed = std::strtoull(field("seed").c_str(), nullptr, 10);
    int w = 0;
    int h = 0;
    if (!o.sizeGiven && std::sscanf(field("screen").c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
        s.width = w;
        s.height = h;
    }
}

/// Every fault of a map given with --map, one error line each, before any window opens.
bool MapPlays(const std::string& path) {
    const content::LevelReport report = content::CheckLevelMap(path);
    for (const std::string& fault : report.faults) LogError("Level %s: %s", path.c_str(), fault.c_str());
    return report.faults.empty();
}

bool SetupFor(const Options& o, GameSetup& s, std::string& recordedScreen) {
    // Replays and recordings run on the simulated clock, paced to real time in a window, so that
    // a recorded run plays back exactly, in a window or headless.
    const bool replayable = !o.replay.empty() || !o.record.empty();
    s.simulatedClock = o.headless || replayable;
    s.showWindow = !o.headless && replayable;
    s.width = o.width;
    s.height = o.height;
    s.seed = o.seed;
    s.startLevel = o.level;
    if (!o.map.empty()) {
        if (!MapPlays(o.map)) return false;
        s.levelFile = o.map;
        s.startLevel = LevelForMap(o, o.map);
    }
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
    // Headless runs keep progress in memory unless a data folder is named; so does a map of a
    // level maker's, which is no level of the player's.
    s.saveToDisk = !o.headless && o.map.empty();
    if (!o.replay.empty()) {
        std::string error;
        std::map<std::string, std::string> headers;
        if (!LoadReplay(o.replay, s.taps, error, &headers)) {
            LogError("%s", error.c_str());
            return false;
        }
        TakeReplayHeaders(o, headers, s);
        recordedScreen = headers["screen"];
    }
    return true;
}

/// The replay's taps, moved to the screen the window really got (a browser's canvas or a
/// high-density display do not take the size asked for).
void GiveTaps(std::vector<ScriptedTap> taps, const std::string& recordedScreen, Game& game) {
    if (taps.empty() || !game.script()) return;
    const RenderDevice& screen = game.engine().Display();
    FitTapsToScreen(taps, recordedScreen, screen.ScreenWidth(), screen.ScreenHeight());
    for (const ScriptedTap& t : taps) {
        if (t.key >= 0) game.script()->PressKey(t.frame, static_cast<Key>(t.key));
        else game.script()->Tap(t.frame, t.x, t.y);
    }
}

/// The assets are where the program can find them; one line when they are not.
bool AssetsFound() {
    bool found = false;
    const std::string folder = FindAssetFolder(&found);
    if (!found) {
        LogError("no game assets in %s; set TAPWAY_DATA_DIR to the folder that holds levels/, art/ and sound/",
                 folder.c_str());
    }
    return found;
}

#ifndef __EMSCRIPTEN__
/// A screenshot at a frame the run never reaches is known before the run starts.
bool ScreenshotFrameIsReached(const Options& o) {
    if (o.screenshot.empty()) return true;
    if (o.atFrame < 1) {
        LogError("%s: the screenshot cannot be taken at frame %lld; frames count from 1 (--at-frame)",
                 o.screenshot.c_str(), o.atFrame);
        return false;
    }
    if (o.frames >= 0 && o.atFrame > o.frames) {
        LogError("%s: the screenshot cannot be taken at frame %lld of a run of %lld frames (--at-frame, --frames)",
                 o.screenshot.c_str(), o.atFrame, o.frames);
        return false;
    }
    return true;
}

void PaceFrame(std::chrono::steady_clock::time_point frameStart) {
    const auto target = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(FRAME_SECONDS));
    if (std::chrono::steady_clock::now() < target) std::this_thread::sleep_until(target);
}
#endif
}  // namespace

#ifdef __EMSCRIPTEN__
// The browser owns the loop: one frame per animation frame, no thread, no waiting. The game lives
// as long as the page; a replay says how it went and stays on its end.
int Run(const Options& o) {
    // The page preloads the assets there (cmake/Web.cmake).
    setenv("TAPWAY_DATA_DIR", "/assets", 0);
    if (!AssetsFound()) return EXIT_CANNOT_START;
    GameSetup setup;
    std::string recordedScreen;
    if (!SetupFor(o, setup, recordedScreen)) return EXIT_CANNOT_START;
    std::vector<ScriptedTap> taps = std::move(setup.taps);
    setup.taps.clear();
    auto* game = new Game(std::move(setup));
    if (!game->ok()) return EXIT_CANNOT_START;
    GiveTaps(std::move(taps), recordedScreen, *game);
    auto* report = o.reportScreens ? new ScreenReport : nullptr;
    auto* watch = o.replay.empty() ? nullptr : new LevelWatch;
    RunEachAnimationFrame([game, report, watch](float real) {
        Engine& engine = game->engine();
        engine.RunFrame(real);
        if (report) report->Frame(engine);
        if (watch && !watch->ended()) {
            watch->Observe(engine.Frame());
            if (watch->ended()) std::printf("%s\n", watch->Summary().c_str());
        }
        return !engine.quitRequested;
    });
    return 0;
}
#else
int Run(const Options& o) {
    if (o.headless) SetLogQuiet(true);
    if (!ScreenshotFrameIsReached(o)) return EXIT_SCREENSHOT_FAILED;
    if (!AssetsFound()) return EXIT_CANNOT_START;
    GameSetup setup;
    std::string recordedScreen;
    if (!SetupFor(o, setup, recordedScreen)) return EXIT_CANNOT_START;
    const long long lastTap = setup.taps.empty() ? 0 : setup.taps.back().frame;
    std::vector<ScriptedTap> taps = std::move(setup.taps);
    setup.taps.clear();
    Game game(std::move(setup));
    if (!game.ok()) return EXIT_CANNOT_START;
    GiveTaps(std::move(taps), recordedScreen, game);
    Engine& engine = game.engine();
    LevelWatch watch;
    bool levelNoted = false;
    long long endedAt = -1;
    std::unique_ptr<ScreenReport> report = o.reportScreens ? std::make_unique<ScreenReport>() : nullptr;

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const bool screenshot = !o.screenshot.empty();
    bool shot = false;
    long long ran = 0;
    // A screenshot asked for and not taken fails the run, whatever else it ended with (the game
    // quit, or a replay's level ended, first).
    const auto finish = [&](int code) {
        if (!screenshot || shot) return code;
        LogError("%s: the screenshot was not written: the game ended after %lld frames, before frame %lld "
                 "(--at-frame)", o.screenshot.c_str(), ran, o.atFrame);
        return EXIT_SCREENSHOT_FAILED;
    };
    const long long lastFrame = o.frames >= 0 ? o.frames : (screenshot && o.headless ? o.atFrame : -1);
    for (long long frame = 1; lastFrame < 0 || frame <= lastFrame; ++frame) {
        const auto start = Clock::now();
        const float real = std::chrono::duration<float>(start - last).count();
        last = start;
        if (screenshot && frame == o.atFrame) engine.screenshotPath = o.screenshot;
        engine.RunFrame(real);
        ran = frame;
        if (report) report->Frame(engine);
        if (screenshot && frame == o.atFrame) {
            if (!engine.screenshotOk) return EXIT_SCREENSHOT_FAILED;  // the renderer said why
            LogInfo("screenshot written to %s", o.screenshot.c_str());
            shot = true;
        }
        if (engine.quitRequested) break;
        watch.Observe(frame);
        if (RecordingInput* rec = game.recording(); rec && watch.started() && !levelNoted) {
            rec->Note("level", std::to_string(watch.level()));  // a run from the menu names it here
            levelNoted = true;
        }
        if (!o.replay.empty()) {
            if (watch.ended() && endedAt < 0) {
                endedAt = frame;
                std::printf("%s\n", watch.Summary().c_str());
                std::fflush(stdout);
            }
            if (endedAt >= 0 && (o.headless || frame - endedAt >= WATCH_END_FRAMES))
                return finish(watch.cleared() ? 0 : EXIT_NOT_CLEARED);
            if (!watch.started() && frame > lastTap + NO_LEVEL_FRAMES) {
                std::printf("%s\n", watch.Summary().c_str());
                return finish(EXIT_NOT_CLEARED);
            }
        }
        if (!o.headless) PaceFrame(start);
    }
    return finish(0);
}
#endif

}  // namespace tw
