#include "main/Game.h"

#include <cstdlib>
#include <optional>

#include "app/ResolutionManager.h"
#include "content/Content.h"
#include "engine/api/Log.h"
#include "engine/api/Sprites.h"
#include "engine/render/BitmapFont.h"
#include "engine/replay/RecordingInput.h"
#include "gameplay/LoadLevelManager.h"
#include "platform/desktop/RealApp.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FilePreferences.h"
#include "platform/files/JsonLinesAnalytics.h"
#include "platform/null/NullBackends.h"
#include "platform/openal/OpenALAudio.h"
#include "platform/sdl/Sdl.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Page.h"
#include "platform/web/WebApp.h"
#include "platform/web/WebSaves.h"
#endif

#ifndef TAPWAY_VERSION
#define TAPWAY_VERSION "unknown"
#endif

namespace tw {

namespace {

/// Scripted taps for the game, and from the window only what ends the run (its close button,
/// Escape) and the fullscreen keys, which the window handles itself: a replay watched in a window
/// plays exactly as it was recorded.
class WatchedScript : public InputDevice {
public:
    WatchedScript(std::unique_ptr<InputDevice> window, std::unique_ptr<ScriptedInput> script)
        : window_(std::move(window)), script_(std::move(script)) {}
    ScriptedInput* script() const { return script_.get(); }
    void Poll(int frame, InputFrame& out) override {
        InputFrame live;
        window_->Poll(frame, live);
        script_->Poll(frame, out);
        out.escapeDown = out.escapeDown || live.escapeDown;
        out.quit = out.quit || live.quit;
    }

private:
    std::unique_ptr<InputDevice> window_;
    std::unique_ptr<ScriptedInput> script_;
};

}  // namespace

EngineConfig Game::ConfigOf(const GameSetup& setup) {
    EngineConfig config;
    config.headless = setup.simulatedClock;
    config.seed = setup.seed;
    config.dataPath = setup.assets;
    config.persistentPath = setup.dataDir;
    return config;
}

Game::Game(GameSetup setup) : engine_(ConfigOf(setup)) {
    ok_ = InstallDevices(setup);
    if (!ok_) return;
    if (!setup.levelFile.empty() || setup.levelFileOf) {
        // Registered first, so it wins over the game's own level files.
        engine_.RegisterSceneResolver([file = setup.levelFile, fileOf = setup.levelFileOf](
                                          const std::string& name) -> SceneBuilder {
            const std::string prefix = LoadLevelManager::LEVEL_SCENE_PREFIX;
            if (name.rfind(prefix, 0) != 0) return {};
            std::string path = fileOf ? fileOf(std::atoi(name.c_str() + prefix.size())) : std::string();
            if (path.empty()) path = file;
            if (path.empty()) return {};
            return [name, path](Scene& s) { content::BuildLevelScene(s, name, path); };
        });
    }
    content::LaunchOptions launch;
    launch.startLevel = setup.startLevel;
    // The game's own sound switch, not the device: the drawer can turn the sound on again.
    launch.mute = setup.mute;
    launch.scene = setup.scene;
    content::SetLaunchOptions(launch);
    content::RegisterScenes();
    if (setup.openStartScene) engine_.ReplaceScene(0);
}

bool Game::InstallDevices(GameSetup& s) {
    // The audio device opens, and reads the game's clips, while the renderer starts: both take long.
    std::optional<OpenALAudioOpening> audioOpening;
    const auto openAudio = [&] {
        if (!s.sound) return;
        std::vector<std::string> clips;
        for (const std::string& file : content::SoundFiles()) clips.push_back(engine_.Config().dataPath + "/" + file);
        audioOpening.emplace(false, std::move(clips));
    };
    std::unique_ptr<InputDevice> live;
    if (s.window) {
        SdlOptions sdl;
        sdl.width = s.width;
        sdl.height = s.height;
        sdl.fullscreen = s.fullscreen;
        const bool offscreen = s.simulatedClock && !s.showWindow;
        sdl.hidden = offscreen;
        sdl.software = offscreen;
        sdl.vsync = !s.simulatedClock;
        sdl.windowOpened = openAudio;
        // The art set follows from the window's pixels; the menu's images decode meanwhile.
        sdl.firstFrameImages = [startLevel = s.startLevel](int width, int height) {
            SpriteToolkit::SetArtSet(ResolutionManager::VariantFor(width, height));
            std::vector<int> ids;
            const content::ArtNames art = content::FirstFrameArt(startLevel);
            for (const std::string& name : art.atlases)
                if (const SpriteAtlas* atlas = SpriteAtlas::Get(name)) ids.push_back(atlas->Id());
            for (const std::string& name : art.fonts)
                if (const BitmapFont* font = BitmapFont::Get(name)) ids.push_back(font->atlasId());
            return ids;
        };
        auto renderer = CreateSdlRenderer(sdl);
        if (!renderer) return false;  // the renderer said why, in one line
        if (s.liveInput || s.showWindow) live = CreateSdlInput(*renderer);
        engine_.SetRenderer(std::move(renderer));
        engine_.renderEnabled = s.drawEveryFrame || !offscreen;
    } else {
        engine_.SetRenderer(std::make_unique<NullRenderer>(s.width, s.height));
        openAudio();
    }

    std::unique_ptr<InputDevice> input;
    if (s.liveInput) {
        input = std::move(live);
    } else {
        auto scripted = std::make_unique<ScriptedInput>(std::move(s.taps));
        script_ = scripted.get();
        if (live) input = std::make_unique<WatchedScript>(std::move(live), std::move(scripted));
        else input = std::move(scripted);
    }
    if (!s.record.empty()) {
        const int w = engine_.Display().ScreenWidth();
        const int h = engine_.Display().ScreenHeight();
        auto recording = std::make_unique<RecordingInput>(std::move(input), s.record, w, h);
        recording->Note("version", TAPWAY_VERSION);
        recording->Note("seed", std::to_string(s.seed));
        // A run from the menu names its level once one starts (see Run.cpp).
        if (s.startLevel > 0) recording->Note("level", std::to_string(s.startLevel));
        else recording->Note("start", "menu");
        recording_ = recording.get();
        input = std::move(recording);
    }
    engine_.SetInput(std::move(input));

    if (audioOpening) {
        bool silent = false;
        engine_.SetAudio(audioOpening->Finish(silent));
    } else {
        auto audio = std::make_unique<NullAudio>();
        audio->keepRecords = s.recordSounds;
        engine_.SetAudio(std::move(audio));
    }
    if (s.desktopServices) {
#ifdef __EMSCRIPTEN__
        engine_.SetApp(std::make_unique<WebApp>(BrowserPage(), s.offline));
#else
        engine_.SetApp(std::make_unique<RealApp>(PlatformId::DesktopLinux, s.offline));
#endif
    } else {
        // A run without the machine's network repeats anywhere: online unless told otherwise.
        auto app = std::make_unique<NullApp>();
        app->network = s.offline ? NetworkState::None : NetworkState::LocalNetwork;
        engine_.SetApp(std::move(app));
    }
    InstallStore(s);
    if (s.houseAds) engine_.SetAds(CreateHouseAds(s.ads, [this] { return engine_.Services().Network(); }));
    return true;
}

void Game::InstallStore(GameSetup& s) {
    if (s.preferences) {
        engine_.SetPreferences(std::move(s.preferences));
        return;
    }
    if (s.dataDir.empty() && !s.saveToDisk) {
        engine_.SetPreferences(std::make_unique<MemoryPreferences>());
        return;
    }
    const std::string folder = DataFolder::Resolve(s.dataDir);
    // An empty folder was already reported by Resolve; the store then stays in memory.
    if (folder.empty()) {
        engine_.SetPreferences(std::make_unique<MemoryPreferences>());
        return;
    }
    // A second game on the folder would write over the first one's saves.
    folderLock_ = std::make_unique<FolderLock>(folder);
    if (folderLock_->InUse()) {
        LogWarning("data folder: %s is in use by another game; this game plays without saving (close the other "
                   "one to keep progress)", folder.c_str());
        engine_.SetPreferences(std::make_unique<FilePreferences>(folder, FilePreferences::ReadOnly{}));
        return;
    }
    std::unique_ptr<PreferencesStore> store = std::make_unique<FilePreferences>(folder);
    std::unique_ptr<AnalyticsSink> analytics = std::make_unique<JsonLinesAnalytics>(folder);
#ifdef __EMSCRIPTEN__
    // The save folder lives in the page's memory until it is copied to the browser's storage.
    if (s.desktopServices) {
        const PageHooks page = BrowserPage();
        store = std::make_unique<PersistedPreferences>(std::move(store), page.persist);
        analytics = std::make_unique<PersistedAnalytics>(std::move(analytics), page.persist);
    }
#endif
    engine_.SetPreferences(std::move(store));
    engine_.SetAnalytics(std::move(analytics));
}

}  // namespace tw
