#pragma once
// The whole game in this process, as `tapway --headless --level N --replay FILE` builds it: null
// renderer and audio, scripted taps, the real scenes, physics and tile maps, a simulated clock.
// Optionally with the real SDL renderer (hidden window) and OpenAL device, and another assets
// folder. Used by the reliability tests, the soak and the game benchmarks.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "platform/openal/OpenALAudio.h"
#include "engine/replay/ReplayFile.h"
#include "platform/sdl/Sdl.h"
#include "platform/desktop/HouseAds.h"
#include "gameplay/GameDataManager.h"
#include "engine/api/Core.h"
#include "engine/api/Log.h"
#include "engine/api/Preferences.h"

namespace tw::reliability {

constexpr int SCREEN_WIDTH = 960;
constexpr int SCREEN_HEIGHT = 640;
constexpr long long FRAMES_AFTER_LAST_TAP = 60 * 60;  // a minute of play to reach the goal

struct PlayResult {
    bool scored = false;  ///< the level ended at the score panel
    int score = 0;        ///< the level's saved score
    long long frames = 0;
};

inline std::string ReplayPath(int level) {
    return std::string(TAPWAY_ASSET_DIR) + "/replays/TileMap_" + std::to_string(level) + ".replay";
}

inline std::string LevelPath(int level) {
    return std::string(TAPWAY_ASSET_DIR) + "/levels/TileMap_" + std::to_string(level) + ".tmx";
}

struct GameSetup {
    std::string assets;         ///< empty: the game's own assets folder
    int width = SCREEN_WIDTH;
    int height = SCREEN_HEIGHT;
    bool sdlRenderer = false;   ///< a hidden window drawn by SDL's software renderer, every frame
    bool openalAudio = false;   ///< the OpenAL device (the null driver on a machine without sound)
};

/// One game: an engine with the headless program's backends, started in `level`.
class HeadlessGame {
public:
    HeadlessGame(int level, std::vector<ScriptedTap> taps,
                 std::unique_ptr<PreferencesStore> prefs = std::make_unique<MemoryPreferences>(),
                 const GameSetup& setup = {})
        : level_(level), engine_(Config(setup)) {
        lastTap_ = taps.empty() ? 0 : taps.back().frame;
        std::unique_ptr<RenderDevice> renderer;
        if (setup.sdlRenderer) {
            SdlOptions sdl;
            sdl.width = setup.width;
            sdl.height = setup.height;
            sdl.hidden = true;
            sdl.software = true;
            sdl.vsync = false;
            renderer = CreateSdlRenderer(sdl);
            engine_.renderEnabled = renderer != nullptr;
        }
        if (!renderer) renderer = std::make_unique<NullRenderer>(setup.width, setup.height);
        engine_.SetRenderer(std::move(renderer));
        if (setup.openalAudio) {
            bool silent = false;
            engine_.SetAudio(CreateOpenALAudio(silent));
        }
        engine_.SetInput(std::make_unique<ScriptedInput>(std::move(taps)));
        auto app = std::make_unique<NullApp>();
        app->network = NetworkState::LocalNetwork;
        engine_.SetApp(std::move(app));
        engine_.SetPreferences(std::move(prefs));
        engine_.SetAds(CreateHouseAds(HouseAdsMode::Ok, [this] { return engine_.app().Network(); }));
        content::LaunchOptions launch;
        launch.startLevel = level;
        content::SetLaunchOptions(launch);
        content::RegisterScenes();
        engine_.ReplaceScene(0);
    }

    Engine& engine() { return engine_; }
    void RunFrame() { engine_.RunFrame(0.0f); }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) RunFrame();
    }
    /// Whether the level's scene is open (the game is in the level, not back at the menu).
    bool InLevel() const { return FindObject("TileMap_" + std::to_string(level_)) != nullptr; }

    /// Runs frames until the level's score is saved, or a minute after the last tap.
    PlayResult PlayToTheEnd() {
        const std::string key = GameDataManager::PREF_SCORE_LEVEL + std::to_string(level_);
        PlayResult result;
        while (engine_.frameCount() < lastTap_ + FRAMES_AFTER_LAST_TAP) {
            RunFrame();
            if (Preferences::Contains(key)) {
                result.scored = true;
                result.score = Preferences::Read(key);
                break;
            }
        }
        result.frames = engine_.frameCount();
        return result;
    }

private:
    static EngineConfig Config(const GameSetup& setup) {
        EngineConfig config;
        config.headless = true;
        config.seed = 1;
        config.dataPath = setup.assets;
        return config;
    }

    int level_;
    int lastTap_ = 0;
    Engine engine_;
};

/// The taps of a replay file; empty (with one line on stderr) when it cannot be read.
inline std::vector<ScriptedTap> LoadTaps(const std::string& path, std::map<std::string, std::string>* headers = nullptr) {
    std::vector<ScriptedTap> taps;
    std::string error;
    if (!LoadReplay(path, taps, error, headers)) LogError("%s", error.c_str());
    return taps;
}

}  // namespace tw::reliability
