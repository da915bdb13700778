/*
 * Drives one headless game a frame at a time and translates between the solver's terms and the
 * game's. Taps go into the script input stamped with a frame number, and the following Step lets
 * the engine run that frame. The queries read the game's manager singletons afresh on each call
 * and return a neutral value while a manager does not exist, so they can be called from the first
 * frame on.
 */
#include "solver/Simulation.h"

#include <cmath>

#include "engine/replay/StateHash.h"
#include "main/Game.h"
#include "platform/null/NullBackends.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "engine/api/Camera.h"
#include "engine/api/Log.h"
#include "engine/api/Ui.h"
#include "player/PlayerManager.h"

namespace tw::solver {

namespace {
// On the 960 by 640 screen the taps land at x 720 or 240, y 320: the middle of each half.
constexpr float TAP_Y = SCREEN_HEIGHT * 0.5f;
constexpr float TAP_RIGHT_X = SCREEN_WIDTH * 0.75f;
constexpr float TAP_LEFT_X = SCREEN_WIDTH * 0.25f;
}  // namespace

Simulation::Simulation(int level, const std::string& mapFile) {
    SetLogQuiet(true);
    // As a headless run of the program: online, progress in memory.
    GameSetup setup;
    setup.width = SCREEN_WIDTH;
    setup.height = SCREEN_HEIGHT;
    setup.startLevel = level;
    setup.levelFile = mapFile;
    game_ = std::make_unique<Game>(std::move(setup));
    // Both pointers are borrowed from game_, so they are good only as long as it lives.
    engine_ = &game_->engine();
    input_ = game_->script();
}

Simulation::~Simulation() = default;

void Simulation::Step() { engine_->RunFrame(); }

ScriptedTap Simulation::Tap(bool jump) {
    // The sides agree when both tests do: facing 1 with a jump gives right, facing -1 with a jump
    // gives left, facing -1 with a turn gives right. The facing is read now, so any frames of
    // delay must be stepped before this call.
    const bool right = (facing() > 0) == jump;
    // At frame 100 the tap is stamped 101, the frame the next Step runs.
    const ScriptedTap tap{static_cast<int>(frame() + 1), right ? TAP_RIGHT_X : TAP_LEFT_X, TAP_Y};
    TapAt(tap);
    return tap;
}

void Simulation::TapAt(const ScriptedTap& tap) { input_->Tap(tap.frame, tap.x, tap.y); }

bool Simulation::TapButton(const std::string& name, ScriptedTap& tap) {
    Button* found = nullptr;
    engine_->ForEachComponent([&](Component& c) {
        auto* b = dynamic_cast<Button*>(&c);
        // If several shown buttons share the name, the last one visited wins.
        if (b && b->IsEnabledAndShown() && b->Owner()->Name() == name) found = b;
    });
    const Camera* cam = Camera::Main();
    const auto* rt = found ? found->Get<UiRect>() : nullptr;
    // On failure nothing is queued and `tap` keeps its old value.
    if (!rt || !cam) return false;
    const Rect r = rt->WorldRect();
    const Vec3 screen = cam->WorldToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
    tap = ScriptedTap{static_cast<int>(frame() + 1), std::round(screen.x), std::round(screen.y)};
    TapAt(tap);
    return true;
}

bool Simulation::instructionsShown() const {
    bool shown = false;
    engine_->ForEachComponent([&](Component& c) {
        if (c.Owner()->Name() == GameDataManager::PANEL_INSTRUCTIONS && c.Owner()->IsShownInTree())
            shown = true;
    });
    return shown && gameState() == GamePlayState::WAIT;
}

bool Simulation::playerExists() const { return PlayerManager::Instance() != nullptr; }

Vec2 Simulation::playerPosition() const {
    const PlayerManager* p = PlayerManager::Instance();
    // With no player this is the origin, which a caller cannot tell from a real position there.
    return p ? p->Place().Position().XY() : Vec2{};
}

int Simulation::facing() const {
    const PlayerManager* p = PlayerManager::Instance();
    return p ? p->facing : 1;
}

PlayerState Simulation::playerState() const {
    const PlayerManager* p = PlayerManager::Instance();
    return p ? p->currentState : PlayerState::VOID;
}

GamePlayState Simulation::gameState() const {
    const GamePlayManager* g = GamePlayManager::Instance();
    return g ? g->currentState() : GamePlayState::VOID;
}

bool Simulation::started() const {
    const PlayerState s = playerState();
    // VOID also stands for a missing player, so this stays false until one exists.
    return s != PlayerState::VOID && s != PlayerState::INIT_LEVEL_VALUES && s != PlayerState::WAIT;
}

std::uint64_t Simulation::stateHash() const { return StateHash(*engine_, total()); }

int Simulation::total() const {
    const GameDataManager* d = GameDataManager::Instance();
    return d ? d->currentScore + d->timeBonus + d->attemptsBonus : 0;
}

int Simulation::coins() const {
    const GameDataManager* d = GameDataManager::Instance();
    return d ? d->currentScore : 0;
}

int Simulation::attempts() const {
    const GamePlayManager* g = GamePlayManager::Instance();
    return g ? g->LevelAttempts() : 0;
}

bool IsHurt(PlayerState s) {
    switch (s) {
        case PlayerState::ITEM_DEAD_00:
        case PlayerState::ITEM_DEAD_01:
        case PlayerState::ITEM_DEAD_02:
        case PlayerState::ITEM_DEAD_BY_TIMEOVER:
        case PlayerState::INJURED:
        case PlayerState::TIME_OVER_DEAD:
        case PlayerState::DEAD:
        case PlayerState::CONTINUE:
            return true;
        // A state not listed above counts as unhurt, and the search would play on through it.
        default:
            return false;
    }
}

}  // namespace tw::solver
