#pragma once
// The one place where a game is composed: the engine, the devices of a desktop or a headless run,
// the game's scenes, scene 0 open. Used by the program, the tests, the benchmarks and the solver.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/replay/RecordingInput.h"
#include "platform/desktop/HouseAds.h"
#include "platform/files/FolderLock.h"
#include "platform/null/ScriptedInput.h"

namespace tw {

/// What a run is made of. The defaults are a headless run as `tapway --headless` makes it:
/// simulated clock, no window, no sound, online, progress in memory, the house adverts.
struct GameSetup {
    bool simulatedClock = true;   ///< every frame lasts exactly 1/60 s
    int width = 960;              ///< the screen (or window) in pixels
    int height = 640;
    std::uint64_t seed = 1;
    int startLevel = 0;           ///< 0: the menu
    std::string assets;           ///< the assets folder; empty: the game's own

    bool window = false;          ///< an SDL window; hidden and software-drawn while simulated,
                                  ///< unless showWindow
    bool showWindow = false;      ///< show the window and draw every frame even on a simulated
                                  ///< clock (a replay or a recording watched in real time)
    bool drawEveryFrame = false;  ///< draw into a simulated run's hidden window every frame
                                  ///< (otherwise only the frame of a screenshot)
    bool fullscreen = false;
    bool liveInput = false;       ///< keyboard, mouse and touch from the window
    bool sound = false;           ///< the OpenAL device (silent, after one line, without one)
    bool mute = false;
    bool recordSounds = true;     ///< the null device keeps a record of what was played
    bool desktopServices = false; ///< the machine's network and browser instead of the null twin
                                  ///< (in the web build: the page's, and saves kept in the
                                  ///< browser's storage)
    bool offline = false;
    HouseAdsMode ads = HouseAdsMode::Ok;
    bool houseAds = true;         ///< false: the null advert service, which records its calls

    /// Scripted taps, used when there is no live input.
    std::vector<ScriptedTap> taps;
    /// Where a recording of the run's taps goes; empty: none. Its header names the build's
    /// version, the seed and the start level (or the menu).
    std::string record;
    /// A data folder for progress and analytics; empty: progress in memory (unless saveToDisk).
    std::string dataDir;
    /// Save under the user's data folder even when dataDir is empty (a desktop run).
    bool saveToDisk = false;
    /// A preferences store of the caller's (tests); wins over the two above.
    std::unique_ptr<PreferencesStore> preferences;

    /// Every level scene is built from this .tmx instead of the game's own (test fixtures).
    std::string levelFile;
    /// The .tmx of level N, asked each time its scene is loaded; an empty answer falls back to
    /// levelFile, then to the game's own (fixtures that give some levels maps of their own).
    std::function<std::string(int level)> levelFileOf;
    /// Open scene 0 at once (the start-up scene, which opens the game scene).
    bool openStartScene = true;
    /// The pieces of the game scene (tests leave some out).
    content::GameSceneOptions scene;
};

/// A composed game. `ok()` is false when a device the setup asked for could not be made (the
/// reason was logged in one line); the engine then exists with null twins in its place.
class Game {
public:
    explicit Game(GameSetup setup);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool ok() const { return ok_; }
    Engine& engine() { return engine_; }
    /// The scripted input, when the run has no live input; taps can be added during the run.
    ScriptedInput* script() const { return script_; }
    /// The recording, when the setup asked for one.
    RecordingInput* recording() const { return recording_; }
    void RunFrame(float realSeconds = 0.0f) { engine_.RunFrame(realSeconds); }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) RunFrame();
    }

private:
    static EngineConfig ConfigOf(const GameSetup& setup);
    bool InstallDevices(GameSetup& setup);
    void InstallStore(GameSetup& setup);

    std::unique_ptr<FolderLock> folderLock_;  ///< outlives the engine and its last save
    Engine engine_;
    ScriptedInput* script_ = nullptr;
    RecordingInput* recording_ = nullptr;
    bool ok_ = true;
};

}  // namespace tw
