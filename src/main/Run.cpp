#include "main/Run.h"

#include <chrono>
#include <thread>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "platform/openal/OpenALAudio.h"
#include "engine/replay/RecordingInput.h"
#include "engine/replay/ReplayFile.h"
#include "platform/sdl/Sdl.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FilePreferences.h"
#include "platform/desktop/HouseAds.h"
#include "platform/files/JsonLinesAnalytics.h"
#include "platform/desktop/RealApp.h"
#include "engine/api/Log.h"

namespace tw {

namespace {
constexpr int EXIT_CANNOT_START = 2;
constexpr int EXIT_SCREENSHOT_FAILED = 1;
constexpr double FRAME_SECONDS = 1.0 / 60.0;

HouseAdsMode AdsMode(const std::string& name) {
    if (name == "skip") return HouseAdsMode::Skip;
    if (name == "fail") return HouseAdsMode::Fail;
    if (name == "none") return HouseAdsMode::None;
    return HouseAdsMode::Ok;
}

/// The window is needed to play and to take a screenshot; a headless run without a screenshot
/// draws nothing.
bool NeedsWindow(const Options& o) { return !o.headless || !o.screenshot.empty(); }

bool InstallInput(Engine& engine, const Options& o, std::unique_ptr<InputDevice> live) {
    std::unique_ptr<InputDevice> input;
    if (!o.replay.empty()) {
        std::vector<ScriptedTap> taps;
        std::string error;
        if (!LoadReplay(o.replay, taps, error)) {
            LogError("%s", error.c_str());
            return false;
        }
        input = std::make_unique<ScriptedInput>(std::move(taps));
    } else if (live) {
        input = std::move(live);
    } else {
        input = std::make_unique<ScriptedInput>();
    }
    if (!o.record.empty()) {
        const int w = engine.renderer().ScreenWidth();
        const int h = engine.renderer().ScreenHeight();
        input = std::make_unique<RecordingInput>(std::move(input), o.record, w, h);
    }
    engine.SetInput(std::move(input));
    return true;
}

bool InstallBackends(Engine& engine, const Options& o) {
    std::unique_ptr<InputDevice> live;
    if (NeedsWindow(o)) {
        SdlOptions sdl;
        sdl.width = o.width;
        sdl.height = o.height;
        sdl.fullscreen = o.fullscreen;
        sdl.hidden = o.headless;
        sdl.software = o.headless;
        sdl.vsync = !o.headless;
        auto renderer = CreateSdlRenderer(sdl);
        if (!renderer) return false;  // the renderer said why, in one line
        if (!o.headless) live = CreateSdlInput(*renderer);
        engine.SetRenderer(std::move(renderer));
    } else {
        engine.SetRenderer(std::make_unique<NullRenderer>(o.width, o.height));
    }
    if (!InstallInput(engine, o, std::move(live))) return false;

    if (!o.headless) {
        bool silent = false;
        engine.SetAudio(CreateOpenALAudio(silent));
        engine.SetApp(std::make_unique<RealApp>(PlatformId::DesktopLinux, o.offline));
    } else {
        auto audio = std::make_unique<NullAudio>();
        audio->keepRecords = false;
        engine.SetAudio(std::move(audio));
        // Headless runs do not depend on the machine's network, so replays repeat anywhere.
        auto app = std::make_unique<NullApp>();
        app->network = o.offline ? NetworkState::None
                                 : NetworkState::LocalNetwork;
        engine.SetApp(std::move(app));
    }
    // Headless runs keep progress in memory unless a data folder is named.
    if (o.headless && o.dataDir.empty()) {
        engine.SetPreferences(std::make_unique<MemoryPreferences>());
    } else {
        const std::string folder = DataFolder::Resolve(o.dataDir);
        // An empty folder was already reported by Resolve; the store then stays in memory.
        if (folder.empty()) {
            engine.SetPreferences(std::make_unique<MemoryPreferences>());
        } else {
            engine.SetPreferences(std::make_unique<FilePreferences>(folder));
            engine.SetAnalytics(std::make_unique<JsonLinesAnalytics>(folder));
        }
    }
    engine.SetAds(CreateHouseAds(AdsMode(o.ads)));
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
    EngineConfig config;
    config.headless = o.headless;
    config.seed = o.seed;
    config.persistentPath = o.dataDir;
    Engine engine(config);
    if (!InstallBackends(engine, o)) return EXIT_CANNOT_START;
    engine.renderEnabled = !o.headless;

    content::LaunchOptions launch;
    launch.startLevel = o.level;
    // The game's own sound switch, not the device: the drawer can turn the sound on again.
    launch.mute = o.mute;
    content::SetLaunchOptions(launch);
    content::RegisterScenes();
    engine.ReplaceScene(0);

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
