#pragma once
// The game as the program composes it (main/Game.h, headless, on the null devices: the start-up
// scene hands over to the real game scene) for the application-flow and gameplay suites. Two
// things differ from a run: the level scenes "TileMap_N" come from the fixture maps, and the
// character is inert (its PlayerManager is off, its body kinematic without gravity), so the tests
// place it and speak for it through PlayerEvent.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EventTestAccess.h"
#include "../ui_support/UiTestSupport.h"
#include "app/FadeAnimation.h"
#include "app/MainManager.h"
#include "camera/CameraManager.h"
#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/LoadLevelManager.h"
#include "main/Game.h"
#include "hud/HUDManager.h"
#include "hud/CountDownTimer.h"
#include "menus/SettingMenuManager.h"
#include "engine/api/Camera.h"
#include "engine/api/Physics.h"
#include "engine/api/Sprites.h"
#include "engine/api/TileMap.h"
#include "engine/api/Clock.h"
#include "engine/api/Ui.h"
#include "player/PlayerManager.h"
#include "util/ObjectPool.h"

namespace tw::testing_gameplay {

inline std::string Fixture(const std::string& name) {
    return std::string(TAPWAY_FIXTURE_DIR) + "/gameplay/" + name;
}

constexpr float TILE = 24.0f;
/// World position of the centre of cell (x, y) of a level scene (its root sits at (12, 12)).
inline Vec3 CellCentre(int x, int y) {
    return {TILE * static_cast<float>(x) + TILE * 0.5f, TILE * static_cast<float>(y) + TILE * 0.5f, 0.0f};
}

/// Records what the gameplay publishes.
class GameplayLog : public Component {
public:
    struct Tile {
        std::string name;
        Vec2 coords;
        Vec2 tube;
        GamePlayState stateAtEvent;  ///< the gameplay state while the event is published
    };
    std::vector<GamePlayState> states;
    std::vector<int> stateFrames;  ///< the frame in which each state was published
    std::vector<Tile> tiles;
    std::vector<bool> mapEvents;  ///< true: a map arrived, false: removed
    void OnState(GamePlayState s) {
        states.push_back(s);
        stateFrames.push_back(GameClock().Frame());
    }
    /// The frame of the last publication of `s`, or -1.
    int LastFrame(GamePlayState s) const {
        for (std::size_t i = states.size(); i-- > 0;)
            if (states[i] == s) return stateFrames[i];
        return -1;
    }
    void OnTile(std::string name, Vec2 coords, Vec2 tube) {
        tiles.push_back({name, coords, tube, GamePlayManager::Instance()->currentState()});
    }
    void OnMap(TileMap* map) { mapEvents.push_back(map != nullptr); }
    int Count(GamePlayState s) const {
        int n = 0;
        for (GamePlayState v : states) n += v == s;
        return n;
    }
};

/// Runs a call from inside the next frame's EveryFrame, where the game's own calls happen (there a
/// removed object lives until the end of the frame and a requested scene arrives after it).
class InFrame : public Component {
public:
    std::function<void()> call;
    void EveryFrame() override {
        if (!call) return;
        auto f = std::move(call);
        call = nullptr;
        f();
    }
};

struct GameplayScene {
    /// Level number -> fixture map; any other level uses `defaultLevelFile`. Read each time a
    /// level scene is built, so a test may change it before it enters a level.
    std::map<int, std::string> levelFiles;
    std::string defaultLevelFile = "flow.tmx";
    /// False builds a broken scene without the fade's state root.
    bool withFade = true;

    MainManager* main = nullptr;
    GameDataManager* data = nullptr;
    LoadLevelManager* loader = nullptr;
    GamePlayManager* gameplay = nullptr;
    HUDManager* hud = nullptr;
    CountDownTimer* timer = nullptr;
    SettingMenuManager* settings = nullptr;
    CameraManager* camera = nullptr;
    PlayerManager* player = nullptr;
    ObjectPool* pooler = nullptr;
    FadeAnimation* fade = nullptr;
    UiImage* overlay = nullptr;
    SceneObject* character = nullptr;
    SceneObject* menuRoot = nullptr;
    SceneObject* settingsRoot = nullptr;
    SceneObject* gameRoot = nullptr;
    SceneObject* fadeRoot = nullptr;
    TextMesh* adTitle = nullptr;
    TextMesh* adText = nullptr;
    TextMesh* messageText = nullptr;
    GameplayLog* log = nullptr;
    InFrame* inFrame = nullptr;

    /// The program's headless composition, with the null advert service (the tests pick its
    /// results) and the level scenes taken from the fixture maps.
    GameSetup Setup() {
        GameSetup setup;
        setup.houseAds = false;
        setup.scene.fade = withFade;
        setup.levelFileOf = [this](int level) {
            const auto found = levelFiles.find(level);
            return Fixture(found == levelFiles.end() ? defaultLevelFile : found->second);
        };
        return setup;
    }

    /// Finds the game scene's parts (the start-up scene has handed over to it inside the Game's
    /// construction, before any frame), makes the character inert and adds the test's helpers.
    void Find(Engine& engine) {
        main = MainManager::Instance();
        ASSERT_NE(main, nullptr) << "the game scene is not open";
        data = GameDataManager::Instance();
        loader = LoadLevelManager::Instance();
        gameplay = GamePlayManager::Instance();
        hud = HUDManager::Instance();
        timer = hud->countDownTimer.get();
        settings = SettingMenuManager::Instance();
        camera = CameraManager::Instance();
        player = PlayerManager::Instance();
        pooler = ObjectPool::Instance();
        menuRoot = main->StateRoot(MainState::MENU);
        settingsRoot = main->StateRoot(MainState::SETTINGS);
        gameRoot = main->StateRoot(MainState::GAME);
        fadeRoot = main->StateRoot(MainState::FADE_TRANSITION);
        fade = fadeRoot ? fadeRoot->Get<FadeAnimation>() : nullptr;
        overlay = fadeRoot ? fadeRoot->Get<UiImage>() : nullptr;
        adTitle = main->AdFailTitle;
        adText = main->AdFailText;
        messageText = main->messageText;
        character = player->Owner();
        MakeCharacterInert();

        Scene* scene = engine.OpenScenes().front();
        log = scene->CreateObject("Log")->Add<GameplayLog>();
        inFrame = scene->CreateObject("InFrame")->Add<InFrame>();
    }

    /// Subscribes the log to the gameplay's events (after the first frame: GamePlayManager exists).
    void Listen() {
        gameplay->GamePlayEvent.Connect(log, &GameplayLog::OnState);
        gameplay->TileIdEvent.Connect(log, &GameplayLog::OnTile);
        loader->OnLoadTileMap.Connect(log, &GameplayLog::OnMap);
    }

    NullApp& Services() { return dynamic_cast<NullApp&>(Engine::Get().Services()); }
    NullAds& Ads() { return dynamic_cast<NullAds&>(Engine::Get().Ads()); }
    MemoryPreferences& prefs() { return dynamic_cast<MemoryPreferences&>(Engine::Get().Prefs()); }
    NullAnalytics& Tracker() { return dynamic_cast<NullAnalytics&>(Engine::Get().Tracker()); }
    UiRect* Panel(const char* name) const { return hud->panel(name); }
    /// Scene objects named `name` in all open scenes (a level's root is named like its scene).
    int CountNamed(const std::string& name) const {
        int count = 0;
        for (Scene* open : Engine::Get().OpenScenes())
            open->Walk([&](SceneObject& o) { count += o.Name() == name; });
        return count;
    }
    bool PanelOpen(const char* name) const { return Panel(name)->Owner()->IsShown(); }
    TileMap* map() const { return loader->tileMap(); }
    void PlaceCharacter(int x, int y) { character->Place().SetPosition(CellCentre(x, y)); }
    int Cell(int x, int y) const { return map()->GetTile(x, y, GamePlayManager::PROBE_LAYER); }

private:
    // The character keeps still where a test puts it: no gravity, and its own logic switched off
    // before it was ever enabled (it sits under the game screen, hidden until a level).
    void MakeCharacterInert() {
        player->SetEnabled(false);
        auto* body = character->Get<Body>();
        body->SetGravityScale(0.0f);
        body->SetType(BodyType::Kinematic);
        character->Place().SetPosition(CellCentre(1, 1));
    }
};

/// Runs frames until `done` holds or `maxFrames` have run; returns whether it held.
inline bool RunUntil(Engine& engine, const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine.RunFrame();
    }
    return done();
}

/// Runs the frames that cover `seconds` of game time at 60 frames per second.
inline void RunSeconds(Engine& engine, float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) engine.RunFrame();
}

/// The test fixture most suites use: the scene built and started (MainManager opened the menu).
class GameplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(scene.Find(engine));
        engine.RunFrame();
        scene.Listen();
    }

    /// Chooses `level` and asks for the game screen; returns once the level has reached SHOW_GOAL.
    void EnterLevel(int level) {
        scene.data->SetCurrentLevel(level);
        scene.main->SetMainState(MainState::GAME);
        ASSERT_TRUE(RunUntil(engine, [&] { return scene.gameplay->currentState() == GamePlayState::SHOW_GOAL; }))
            << "level " << level << " never reached SHOW_GOAL";
    }

    /// Lets the fade that brought the level in end (it would swallow a new request).
    void WaitForFadeEnd() {
        ASSERT_TRUE(RunUntil(engine, [&] { return !scene.fadeRoot->IsShown(); }));
    }

    /// From SHOW_GOAL to PLAYING on a level other than 1 (2 s goal, 3 s character).
    void RunToPlaying() {
        ASSERT_TRUE(RunUntil(engine, [&] { return scene.gameplay->currentState() == GamePlayState::PLAYING; }));
    }

    /// Plays `level` of flow.tmx to its score panel: the character is put on the goal tile.
    void ReachScorePanel(int level) {
        EnterLevel(level);
        RunToPlaying();
        scene.PlaceCharacter(FLOW_GOAL_X, FLOW_GOAL_Y);
        ASSERT_TRUE(RunUntil(engine, [&] { return scene.gameplay->currentState() == GamePlayState::SCORE_PANEL; }));
    }

    void Report(PlayerState state) { EventTestAccess::Publish(scene.player->PlayerEvent, state); }

    static constexpr int FLOW_GOAL_X = 16;
    static constexpr int FLOW_GOAL_Y = 1;

    GameplayScene scene;  // before the game: its setup asks the scene for level files
    Game game{scene.Setup()};
    Engine& engine = game.engine();
};

}  // namespace tw::testing_gameplay
