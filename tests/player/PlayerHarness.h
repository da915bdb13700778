#pragma once
// A reduced game scene around the character for headless tests: the real GamePlayManager,
// GameDataManager, LoadLevelManager, HUD, camera follower, sound manager and effect pools, the
// character from content::BuildPlayer, and a level scene "TileMap_2" built from a fixture map.
// Taps are scripted by frame; the clock is simulated (60 frames, 50 physics steps a second).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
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
#include "engine/api/Camera.h"
#include "engine/api/Physics.h"
#include "engine/api/Sprites.h"
#include "engine/api/TileMap.h"
#include "engine/api/Ui.h"
#include "player/PlayerManager.h"
#include "util/EffectAnimation.h"
#include "util/ObjectPool.h"

namespace tw::player_test {

inline std::string FixtureMap(const std::string& name) {
    return std::string(TAPWAY_FIXTURE_DIR) + "/player/" + name + ".tmx";
}

/// Records every state the character publishes.
class StateLog : public Component {
public:
    std::vector<PlayerState> states;
    void Record(PlayerState s) { states.push_back(s); }
    int Count(PlayerState s) const { return static_cast<int>(std::count(states.begin(), states.end(), s)); }
};

/// Records every gameplay state published.
class GamePlayLog : public Component {
public:
    std::vector<GamePlayState> states;
    void Record(GamePlayState s) { states.push_back(s); }
};

class PlayerHarness {
public:
    static constexpr int LEVEL = 2;  // not 1: level 1 stops for the instructions panel
    static constexpr int SCREEN_W = 960;
    static constexpr int SCREEN_H = 640;
    /// Frames allowed for the level to start (goal 2 s + character 3 s + loading).
    static constexpr int START_FRAMES = 400;

    explicit PlayerHarness(const std::string& level) : levelPath_(FixtureMap(level)) {
        auto input = std::make_unique<ScriptedInput>();
        input_ = input.get();
        engine.SetInput(std::move(input));
        auto audio = std::make_unique<NullAudio>();
        audio_ = audio.get();
        engine.SetAudio(std::move(audio));
        auto app = std::make_unique<NullApp>();
        app_ = app.get();
        engine.SetApp(std::move(app));
        InstallBox2DPhysics(engine);
        const std::string path = levelPath_;
        engine.RegisterSceneResolver([path](const std::string& name) -> SceneBuilder {
            if (name != "TileMap_" + std::to_string(LEVEL)) return {};
            return [name, path](Scene& s) { content::BuildLevelScene(s, name, path); };
        });
        engine.OpenSceneNow("Game", 1, [this](Scene& s) { Build(s); });
        log = refs.managers->Add<StateLog>();
        gameLog = refs.managers->Add<GamePlayLog>();
        player->PlayerEvent.Connect(log, &StateLog::Record);
        gameplay->GamePlayEvent.Connect(gameLog, &GamePlayLog::Record);
        GameDataManager::Instance()->SetCurrentLevel(LEVEL);
        engine.RunFrame();  // BeforeFirstFrame of everything (pools, HUD panels)
    }

    // ---- driving

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
    /// Runs frames until pred holds (checked after each frame); false after maxFrames.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            engine.RunFrame();
            if (pred()) return true;
        }
        return false;
    }
    /// Loads the level and runs until the gameplay has started it (the character runs right).
    void StartLevel() {
        LoadLevelManager::Instance()->LoadMap();
        ASSERT_TRUE(RunUntil([this] { return gameplay->currentState() == GamePlayState::PLAYING; }, START_FRAMES))
            << "the level did not start";
        map = LoadLevelManager::Instance()->tileMap();
    }
    /// Loads the level and stops once the character waits at the spawn point, before the start.
    void LoadLevelAndWait() {
        LoadLevelManager::Instance()->LoadMap();
        ASSERT_TRUE(RunUntil([this] { return player->currentState == PlayerState::WAIT; }, START_FRAMES));
        map = LoadLevelManager::Instance()->tileMap();
    }

    /// A tap in the next frame at a screen point.
    void TapAt(float x, float y) { input_->Tap(static_cast<int>(engine.Frame()) + 1, x, y); }
    /// A tap on the right or left half of the screen (the camera's x splits them).
    void TapRight() { TapAt(SCREEN_W * 0.9f, SCREEN_H * 0.5f); }
    void TapLeft() { TapAt(SCREEN_W * 0.1f, SCREEN_H * 0.5f); }
    void TapFacing() { player->facing == 1 ? TapRight() : TapLeft(); }
    void TapBehind() { player->facing == 1 ? TapLeft() : TapRight(); }
    /// Screen point of the HUD's pause button (a UI element that takes taps).
    Vec2 PauseButtonPoint() const { return {SCREEN_W - 40.0f, SCREEN_H - 40.0f}; }

    // ---- reading

    Vec2 Position() const { return player->Place().Position().XY(); }
    Vec2 Velocity() const { return player->playerBody()->Velocity(); }
    /// The effect clips played so far, by name ("jump_00", "landing" ...).
    std::vector<std::string> Sounds() const { return audio_->PlayedNames(); }
    int SoundCount(const std::string& name) const {
        const auto all = Sounds();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
    /// Pooled effect objects of a pool that are shown now.
    std::vector<SceneObject*> ShownEffects(const std::string& pool) const {
        std::vector<SceneObject*> out;
        for (SceneObject* g : ObjectPool::Instance()->Pool(pool))
            if (g->IsShownInTree()) out.push_back(g);
        return out;
    }
    std::string CurrentClip() const {
        const SpriteAnimationClip* clip = player->animator->CurrentClip();
        return clip ? clip->name : std::string();
    }
    /// World centre of a cell of the level.
    Vec2 CellCentre(int x, int y) const {
        return (map->GetTilePosition(x, y) - map->TileOrigin()).XY();
    }

    Engine engine{EngineConfig{}};
    content::GameSceneRefs refs;
    PlayerManager* player = nullptr;
    GamePlayManager* gameplay = nullptr;
    HUDManager* hud = nullptr;
    TileMap* map = nullptr;
    StateLog* log = nullptr;
    GamePlayLog* gameLog = nullptr;
    ScriptedInput* Input() const { return input_; }
    NullApp* Services() const { return app_; }

private:
    void Build(Scene& s) {
        refs.root = s.CreateObject("Game");
        refs.managers = s.CreateObject("Managers", refs.root);
        refs.managers->Add<GameDataManager>();
        refs.managers->Add<LoadLevelManager>();
        BuildSound(s);
        refs.poolRoot = s.CreateObject("Pools", refs.root);
        BuildPools(s);
        refs.camera = s.CreateObject("ViewCamera", refs.root);
        refs.camera->Add<Camera>()->primary = true;
        auto* follower = refs.camera->Add<CameraManager>();
        SceneObject* events = s.CreateObject("UiInput", refs.root);
        events->Add<UiInput>();
        refs.gameRoot = s.CreateObject("GameRoot", refs.root);
        gameplay = refs.gameRoot->Add<GamePlayManager>();
        BuildHud(s);
        content::BuildPlayer(s, refs);
        player = refs.player->Get<PlayerManager>();
        follower->player = refs.player;
    }

    void BuildSound(Scene& s) {
        SceneObject* sound = s.CreateObject("SoundManager", refs.managers);
        auto* manager = sound->Add<SoundManager>();
        manager->musicSource = s.CreateObject("Music", sound)->Add<SoundSource>();
        manager->efxSource = s.CreateObject("Efx", sound)->Add<SoundSource>();
        const std::vector<std::pair<SoundClipRef*, const char*>> clips = {
            {&manager->coin_00, "coin_00"}, {&manager->coin_01, "coin_01"}, {&manager->step_00, "step_00"},
            {&manager->landing, "landing"}, {&manager->explosion, "explosion"},
            {&manager->jump_00, "jump_00"}, {&manager->jump_01, "jump_01"}, {&manager->snap, "snap"},
            {&manager->bubble, "bubble"}, {&manager->fanfare_00, "fanfare_00"},
            {&manager->ventolin, "ventolin"}, {&manager->init_Countdown_beep_00, "init_Countdown_beep_00"},
            {&manager->init_Countdown_beep_01, "init_Countdown_beep_01"},
            {&manager->splash_00, "splash_00"}, {&manager->spike, "spike"}, {&manager->ouch_00, "ouch_00"},
            {&manager->magic_00, "magic_00"}, {&manager->drift_00, "drift_00"},
        };
        for (const auto& [slot, name] : clips) *slot = SoundClip::Load(std::string("sound/") + name + ".wav");
    }

    void BuildPools(Scene& s) {
        auto* pooler = refs.poolRoot->Add<ObjectPool>();
        for (const char* name : {"StepOnDust", "Landing", "Explosion", "CoinNormal", "CoinExtra"}) {
            SceneObject* t = s.CreateObject(name, refs.poolRoot);
            auto* sprite = t->Add<Sprite>();
            sprite->atlas = "effects";
            sprite->frame = std::string(name) + "_0";
            auto* animator = t->Add<SpriteAnimator>();
            animator->library.push_back({name, {std::string(name) + "_0", std::string(name) + "_1"}, 12.0f,
                                         WrapMode::Once});
            t->Add<EffectAnimation>();
            t->Hide();
            pooler->pooledObjectsType.push_back(t);
            pooler->pooledAmount.push_back(3);
        }
    }

    SceneObject* Panel(Scene& s, SceneObject* parent, const char* name) {
        SceneObject* p = s.CreateObject(name, parent);
        p->Add<UiRect>()->SetSize({SCREEN_W, SCREEN_H});
        hud->panelList.emplace_back(p);
        return p;
    }
    ScoreText* Score(Scene& s, SceneObject* parent, const char* name) {
        SceneObject* g = s.CreateObject(name, parent);
        g->Add<UiRect>();
        g->Add<TextMesh>();
        return g->Add<ScoreText>();
    }

    void BuildHud(Scene& s) {
        refs.hudCanvas = s.CreateObject("HUDCanvas", refs.gameRoot);
        refs.hudCanvas->Add<UiCanvas>();
        SceneObject* hudObject = s.CreateObject("HUD", refs.hudCanvas);
        hudObject->Add<UiRect>()->SetSize({SCREEN_W, SCREEN_H});
        hud = hudObject->Add<HUDManager>();
        SceneObject* clock = s.CreateObject("CountDown", hudObject);
        clock->Add<UiRect>();
        clock->Add<TextMesh>();
        hud->countDownTimer = clock->Add<CountDownTimer>();
        hud->score = Score(s, hudObject, "Score");
        hud->hudDock = s.CreateObject("Dock", hudObject);
        hud->hudSlot = s.CreateObject("Slot", hudObject);
        Panel(s, hudObject, GameDataManager::PANEL_CONTROLS);
        SceneObject* levelData = Panel(s, hudObject, GameDataManager::PANEL_LEVELDATA);
        auto* data = levelData->Add<HUD_LevelData>();
        data->level = Score(s, levelData, "Level");
        data->score = Score(s, levelData, "Best");
        Panel(s, hudObject, GameDataManager::PANEL_INSTRUCTIONS);
        Panel(s, hudObject, GameDataManager::PANEL_TIME_OVER);
        SceneObject* showScore = Panel(s, hudObject, GameDataManager::PANEL_SHOW_SCORE);
        auto* tally = showScore->Add<ShowScoreManager>();
        for (const char* line : {"TimeBonus", "AttemptsBonus", "Total"}) tally->bonuslList.emplace_back(Score(s, showScore, line));
        tally->recordTxt = s.CreateObject("Record", showScore);
        // A HUD button in the top-right corner: taps on it belong to the UI.
        SceneObject* pause = s.CreateObject("PauseButton", hudObject);
        auto* rect = pause->Add<UiRect>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {1.0f, 1.0f};
        rect->SetSize({80.0f, 80.0f});
        pause->Add<UiImage>();
        pause->Add<Button>();
    }

    std::string levelPath_;
    ScriptedInput* input_ = nullptr;
    NullAudio* audio_ = nullptr;
    NullApp* app_ = nullptr;
};

}  // namespace tw::player_test
