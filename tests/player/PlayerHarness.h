#pragma once
// The game as the program composes it (main/Game.h, headless: the null renderer and audio device,
// scripted taps, the start-up scene handing over to the real game scene) around the character,
// with every level scene built from one fixture map. A level is entered the way the menu enters
// it, through the main state GAME and the fade. Taps are scripted by frame; the clock is simulated
// (60 frames, 50 physics steps a second).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainManager.h"
#include "camera/CameraManager.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "main/Game.h"
#include "platform/null/NullBackends.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/LoadLevelManager.h"
#include "hud/HUDManager.h"
#include "engine/api/Camera.h"
#include "engine/api/Physics.h"
#include "engine/api/Sprites.h"
#include "engine/api/TileMap.h"
#include "engine/api/Ui.h"
#include "player/PlayerManager.h"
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
    /// Frames allowed for the level to start (the fade in, loading, goal 2 s, character 3 s).
    static constexpr int START_FRAMES = 400;

    explicit PlayerHarness(const std::string& level) : game(Setup(FixtureMap(level))), engine(game.engine()) {
        player = PlayerManager::Instance();
        gameplay = GamePlayManager::Instance();
        hud = HUDManager::Instance();
        refs.managers = MainManager::Instance()->Owner();
        refs.root = refs.managers->Parent();
        refs.camera = CameraManager::Instance()->Owner();
        refs.gameRoot = gameplay->Owner();
        refs.hudCanvas = hud->Owner();
        refs.poolRoot = ObjectPool::Instance()->Owner();
        refs.player = player->Owner();
        log = refs.managers->Add<StateLog>();
        gameLog = refs.managers->Add<GamePlayLog>();
        player->PlayerEvent.Connect(log, &StateLog::Record);
        gameplay->GamePlayEvent.Connect(gameLog, &GamePlayLog::Record);
        GameDataManager::Instance()->SetCurrentLevel(LEVEL);
        engine.RunFrame();  // BeforeFirstFrame of everything: the menu shows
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
    /// Enters the level and runs until the gameplay has started it (the character runs right).
    void StartLevel() {
        MainManager::Instance()->SetMainState(MainState::GAME);
        ASSERT_TRUE(RunUntil([this] { return gameplay->currentState() == GamePlayState::PLAYING; }, START_FRAMES))
            << "the level did not start";
        map = LoadLevelManager::Instance()->tileMap();
    }
    /// Enters the level and stops once the character waits at the spawn point, before the start.
    void LoadLevelAndWait() {
        MainManager::Instance()->SetMainState(MainState::GAME);
        ASSERT_TRUE(RunUntil([this] { return player->currentState == PlayerState::WAIT; }, START_FRAMES));
        map = LoadLevelManager::Instance()->tileMap();
    }

    /// A tap in the next frame at a screen point.
    void TapAt(float x, float y) { Input()->Tap(static_cast<int>(engine.Frame()) + 1, x, y); }
    /// A tap on the right or left half of the screen (the camera's x splits them).
    void TapRight() { TapAt(SCREEN_W * 0.9f, SCREEN_H * 0.5f); }
    void TapLeft() { TapAt(SCREEN_W * 0.1f, SCREEN_H * 0.5f); }
    void TapFacing() { player->facing == 1 ? TapRight() : TapLeft(); }
    void TapBehind() { player->facing == 1 ? TapLeft() : TapRight(); }
    /// Screen point of the centre of the HUD's button that switches the control hints, a UI
    /// element that takes taps on the right half of the screen.
    Vec2 HudButtonPoint() const {
        hud->Owner()->Get<UiCanvas>()->FollowCamera();
        const Rect r = hud->buttonsSwitchOnOffControls.front()->Get<UiRect>()->WorldRect();
        const Vec3 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f};
        return Camera::Main()->WorldToScreen(centre).XY();
    }

    // ---- reading

    Vec2 Position() const { return player->Place().Position().XY(); }
    Vec2 Velocity() const { return player->playerBody()->Velocity(); }
    /// The effect clips played so far, by name ("jump_00", "landing" ...).
    std::vector<std::string> Sounds() const { return dynamic_cast<NullAudio&>(engine.Sound()).PlayedNames(); }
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

    Game game;
    Engine& engine;
    /// The game scene's shared objects, found by their components.
    content::GameSceneRefs refs;
    PlayerManager* player = nullptr;
    GamePlayManager* gameplay = nullptr;
    HUDManager* hud = nullptr;
    TileMap* map = nullptr;
    StateLog* log = nullptr;
    GamePlayLog* gameLog = nullptr;
    ScriptedInput* Input() const { return game.script(); }
    NullApp* Services() const { return &dynamic_cast<NullApp&>(engine.Services()); }

private:
    static GameSetup Setup(const std::string& levelFile) {
        GameSetup setup;
        setup.width = SCREEN_W;
        setup.height = SCREEN_H;
        setup.levelFile = levelFile;
        return setup;
    }
};

}  // namespace tw::player_test
