#include "main/Game.h"

#include <optional>

#include "app/ResolutionManager.h"
#include "content/Content.h"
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
#include "engine/api/Sprites.h"

namespace tw {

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
    if (!setup.levelFile.empty()) {
        // Registered first, so it wins over the game's own level files.
        engine_.RegisterSceneResolver([file = setup.levelFile](const std::string& name) -> SceneBuilder {
            if (name.rfind(LoadLevelManager::LEVEL_SCENE_PREFIX, 0) != 0) return {};
            return [name, file](Scene& s) { content::BuildLevelScene(s, name, file); };
        });
    }
    content::LaunchOptions launch;
    launch.startLevel = setup.startLevel;
    content::SetLaunchOptions(launch);
    content::RegisterScenes();
    if (setup.openStartScene) engine_.ReplaceScene(0);
}

bool Game::InstallDevices(GameSetup& s) {
    // The audio device opens meanwhile: both take long to start.
    std::optional<OpenALAudioOpening> audioOpening;
    if (s.sound) audioOpening.emplace(s.mute);
    std::unique_ptr<InputDevice> live;
    if (s.window) {
        SdlOptions sdl;
        sdl.width = s.width;
        sdl.height = s.height;
        sdl.fullscreen = s.fullscreen;
        sdl.hidden = s.simulatedClock;
        sdl.software = s.simulatedClock;
        sdl.vsync = !s.simulatedClock;
        // The art set follows from the window's pixels; the menu's images decode meanwhile.
        sdl.firstFrameImages = [](int width, int height) {
            SpriteToolkit::SetArtSet(ResolutionManager::VariantFor(width, height));
            std::vector<int> ids;
            const content::ArtNames art = content::FirstFrameArt();
            for (const std::string& name : art.atlases)
                if (const SpriteAtlas* atlas = SpriteAtlas::Get(name)) ids.push_back(atlas->Id());
            for (const std::string& name : art.fonts)
                if (const BitmapFont* font = BitmapFont::Get(name)) ids.push_back(font->atlasId());
            return ids;
        };
        auto renderer = CreateSdlRenderer(sdl);
        if (!renderer) return false;  // the renderer said why, in one line
        if (s.liveInput) live = CreateSdlInput(*renderer);
        engine_.SetRenderer(std::move(renderer));
        engine_.renderEnabled = s.drawEveryFrame || !s.simulatedClock;
    } else {
        engine_.SetRenderer(std::make_unique<NullRenderer>(s.width, s.height));
    }

    std::unique_ptr<InputDevice> input = std::move(live);
    if (!input) {
        auto scripted = std::make_unique<ScriptedInput>(std::move(s.taps));
        script_ = scripted.get();
        input = std::move(scripted);
    }
    if (!s.record.empty()) {
        const int w = engine_.Display().ScreenWidth();
        const int h = engine_.Display().ScreenHeight();
        input = std::make_unique<RecordingInput>(std::move(input), s.record, w, h);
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
        engine_.SetApp(std::make_unique<RealApp>(PlatformId::DesktopLinux, s.offline));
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
    engine_.SetPreferences(std::make_unique<FilePreferences>(folder));
    engine_.SetAnalytics(std::make_unique<JsonLinesAnalytics>(folder));
}

}  // namespace tw
