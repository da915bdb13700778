#pragma once
// One headless run of the game, set up the way `tapway --headless --level N` sets it up, that a
// search can drive frame by frame and tap into.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "main/Game.h"
#include "gameplay/GameTypes.h"
#include "engine/api/Math.h"

namespace tw::solver {

/// The screen of the replays: the game's default window size.
inline constexpr int SCREEN_WIDTH = 960;
inline constexpr int SCREEN_HEIGHT = 640;

class Simulation {
public:
    /// Builds the engine and starts the game straight into `level`; with `mapFile`, every level
    /// is that map (as `tapway --map` plays it).
    explicit Simulation(int level, const std::string& mapFile = "");
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    /// Runs one frame; a tap queued by Tap() is read in it.
    void Step();
    /// Queues a tap for the next frame: on the half the character faces (a jump) or the other
    /// half (a turn). Returns the tap as a replay writes it.
    ScriptedTap Tap(bool jump);
    /// Queues a tap exactly as a replay gives it.
    void TapAt(const ScriptedTap& tap);
    /// Queues a tap on the centre of the shown UI button named `name`; false if none shows.
    bool TapButton(const std::string& name, ScriptedTap& tap);
    /// True while level 1's instructions wait for their button.
    bool instructionsShown() const;

    long long frame() const { return engine_->Frame(); }
    bool playerExists() const;
    Vec2 playerPosition() const;
    int facing() const;
    PlayerState playerState() const;
    GamePlayState gameState() const;
    /// True from the moment the level is under the player's control (START_LEVEL onwards).
    bool started() const;
    /// The score the game stores at the score panel: coins plus both bonuses.
    int total() const;
    /// The end-state fingerprint that replay files store (bodies and total).
    std::uint64_t stateHash() const;
    int coins() const;
    int attempts() const;

private:
    std::unique_ptr<Game> game_;
    Engine* engine_ = nullptr;
    ScriptedInput* input_ = nullptr;
};

/// True for the player states of an injury or a death.
bool IsHurt(PlayerState s);

}  // namespace tw::solver
