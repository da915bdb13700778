#pragma once
// A small game scene for the application-flow and gameplay suites: the managers, the four state
// roots with the fade overlay, a HUD with the six panels, a settings drawer, the pools of the real
// content, a camera, and an inert character (its PlayerManager is disabled, so the tests place it
// and speak for it through PlayerEvent). Level scenes "TileMap_N" come from the fixture maps.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EventTestAccess.h"
#include "../ui_support/UiTestSupport.h"
#include "app/BasicState.h"
#include "app/FadeAnimation.h"
#include "app/MainManager.h"
#include "camera/CameraManager.h"
#include "content/Content.h"
#include "engine/box2d/PhysicsWorld.h"
#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/LoadLevelManager.h"
#include "hud/HUDManager.h"
#include "hud/HUD_LevelData.h"
#include "hud/ShowScoreManager.h"
#include "hud/ScoreText.h"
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
#include "util/SpriteSwitch.h"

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
    std::vector<bool> mapEvents;  ///< true: a map arrived, false: destroyed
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

/// Runs a call from inside the next frame's Update, where the game's own calls happen (there a
/// destroyed object lives until the end of the frame and a requested scene arrives after it).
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
    /// Level number -> fixture map; any other level uses `defaultLevelFile`.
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
    GameplayLog* log = nullptr;
    InFrame* inFrame = nullptr;

    void RegisterLevels(Engine& engine) {
        engine.RegisterSceneResolver([this](const std::string& name) -> SceneBuilder {
            const std::string prefix = LoadLevelManager::LEVEL_SCENE_PREFIX;
            if (name.rfind(prefix, 0) != 0) return {};
            const int level = std::stoi(name.substr(prefix.size()));
            auto found = levelFiles.find(level);
            const std::string file = Fixture(found == levelFiles.end() ? defaultLevelFile : found->second);
            return [name, file](Scene& s) { content::BuildLevelScene(s, name, file); };
        });
    }

    void Build(Scene& s) {
        SceneObject* managers = s.CreateObject("Managers");
        main = managers->Add<MainManager>();
        data = managers->Add<GameDataManager>();
        loader = managers->Add<LoadLevelManager>();
        testing_ui::AddSoundManager(s);
        log = s.CreateObject("Log")->Add<GameplayLog>();
        inFrame = s.CreateObject("InFrame")->Add<InFrame>();

        content::GameSceneRefs refs;
        refs.poolRoot = s.CreateObject("Pools");
        content::BuildPools(s, refs);
        pooler = refs.poolRoot->Get<ObjectPool>();

        SceneObject* cameraObject = s.CreateObject("Camera");
        cameraObject->Add<Camera>()->primary = true;
        camera = cameraObject->Add<CameraManager>();

        BuildUi(s);
        gameRoot = StateRoot(s, "GameRoot", nullptr, MainState::GAME, MainState::MENU);
        gameplay = gameRoot->Add<GamePlayManager>();
        BuildHud(s, gameRoot);
        BuildCharacter(s, gameRoot);
        camera->player = character;
        if (withFade) BuildFade(s);
    }

    /// Subscribes the log to the gameplay's events (after the first frame: GamePlayManager exists).
    void Listen() {
        gameplay->GamePlayEvent.Connect(log, &GameplayLog::OnState);
        gameplay->TileIdEvent.Connect(log, &GameplayLog::OnTile);
        loader->OnLoadTileMap.Connect(log, &GameplayLog::OnMap);
    }

    NullApp& app() { return dynamic_cast<NullApp&>(Engine::Get().app()); }
    NullAds& ads() { return dynamic_cast<NullAds&>(Engine::Get().ads()); }
    MemoryPreferences& prefs() { return dynamic_cast<MemoryPreferences&>(Engine::Get().preferences()); }
    NullAnalytics& analytics() { return dynamic_cast<NullAnalytics&>(Engine::Get().analytics()); }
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
    static SceneObject* StateRoot(Scene& s, const char* name, SceneObject* parent, MainState state,
                                 MainState next) {
        SceneObject* root = s.CreateObject(name, parent);
        auto* basic = root->Add<BasicState>();
        basic->state = state;
        basic->nextState = next;
        return root;
    }

    void BuildUi(Scene& s) {
        SceneObject* canvas = s.CreateObject("UICanvas");
        canvas->Add<UiCanvas>();
        menuRoot = StateRoot(s, "MenuRoot", canvas, MainState::MENU, MainState::GAME);
        settingsRoot = StateRoot(s, "SettingsRoot", canvas, MainState::SETTINGS, MainState::SETTINGS);
        SceneObject* toggle = s.CreateObject("Toggle", settingsRoot);
        toggle->Add<UiRect>();
        toggle->Add<UiImage>();
        auto* button = toggle->Add<Button>();
        toggle->Add<SpriteSwitch>();
        settings = settingsRoot->Add<SettingMenuManager>();
        settings->buttonOnOff = button;
    }

    SceneObject* HudPanel(Scene& s, SceneObject* parent, const char* name) {
        SceneObject* panel = s.CreateObject(name, parent);
        panel->Add<UiRect>()->SetSize({200.0f, 100.0f});
        hud->panelList.emplace_back(panel);
        return panel;
    }

    static ScoreText* Score(Scene& s, SceneObject* parent, const char* name, const char* format) {
        SceneObject* o = s.CreateObject(name, parent);
        o->Add<TextMesh>();
        auto* score = o->Add<ScoreText>();
        score->scoreFormat = format;
        return score;
    }

    void BuildHud(Scene& s, SceneObject* parent) {
        SceneObject* canvas = s.CreateObject("HUD", parent);
        canvas->Add<UiCanvas>();
        hud = canvas->Add<HUDManager>();
        SceneObject* ring = s.CreateObject("Ring", canvas);
        ring->Add<UiRect>();
        ring->Add<UiImage>();
        hud->hudSlot = s.CreateObject("Slot", canvas);
        hud->hudDock = s.CreateObject("Dock", canvas);
        for (const char* name : {GameDataManager::ITEM_X2, GameDataManager::ITEM_MAGNET}) {
            SceneObject* item = s.CreateObject(name, canvas);
            item->Add<Sprite>();
            hud->itemsList.emplace_back(item);
        }
        SceneObject* levelData = HudPanel(s, canvas, GameDataManager::PANEL_LEVELDATA);
        auto* lines = levelData->Add<HUD_LevelData>();
        lines->level = Score(s, levelData, "Level", "00");
        lines->score = Score(s, levelData, "Best", "00000");
        SceneObject* controls = HudPanel(s, canvas, GameDataManager::PANEL_CONTROLS);
        SceneObject* hint = s.CreateObject("Hint", controls);
        hint->Add<UiRect>();
        hint->Add<UiImage>();
        HudPanel(s, canvas, GameDataManager::PANEL_INSTRUCTIONS);
        HudPanel(s, canvas, GameDataManager::PANEL_TIME_OVER);
        SceneObject* scorePanel = HudPanel(s, canvas, GameDataManager::PANEL_SHOW_SCORE);
        auto* tally = scorePanel->Add<ShowScoreManager>();
        for (const char* name : {"TimeBonus", "AttemptsBonus", "Total"})
            tally->bonuslList.emplace_back(Score(s, scorePanel, name, "00000"));
        SceneObject* adFail = HudPanel(s, canvas, GameDataManager::PANEL_SHOW_AD_FAIL);
        adTitle = s.CreateObject("Title", adFail)->Add<TextMesh>();
        adText = s.CreateObject("Text", adFail)->Add<TextMesh>();
        main->AdFailTitle = adTitle;
        main->AdFailText = adText;
        hud->score = Score(s, canvas, "Score", "0000");
        SceneObject* countDown = s.CreateObject("CountDown", canvas);
        countDown->Add<TextMesh>();
        timer = countDown->Add<CountDownTimer>();
        timer->countDownFormat = "000";
        hud->countDownTimer = timer;
    }

    // The character keeps still where a test puts it: no gravity, and its own logic switched off.
    void BuildCharacter(Scene& s, SceneObject* parent) {
        character = s.CreateObject("Player", parent);
        auto* body = character->Add<Body>();
        body->SetGravityScale(0.0f);
        body->SetType(BodyType::Kinematic);
        character->Add<BoxShape>();
        character->Add<Sprite>();
        character->Add<SpriteAnimator>();
        player = character->Add<PlayerManager>();
        player->SetEnabled(false);
        character->Place().SetPosition(CellCentre(1, 1));
    }

    void BuildFade(Scene& s) {
        SceneObject* canvas = s.CreateObject("FadeCanvas");
        canvas->Add<UiCanvas>()->sortingOrder = 100;
        fadeRoot = StateRoot(s, "FadeRoot", canvas, MainState::FADE_TRANSITION, MainState::NULL_STATE);
        fadeRoot->Add<UiRect>();
        overlay = fadeRoot->Add<UiImage>();
        fade = fadeRoot->Add<FadeAnimation>();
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
        InstallBox2DPhysics(engine);
        scene.RegisterLevels(engine);
        engine.LoadSceneNow("Game", 1, [&](Scene& s) { scene.Build(s); });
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

    Engine engine{EngineConfig{}};
    GameplayScene scene;
};

}  // namespace tw::testing_gameplay
