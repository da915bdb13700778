#pragma once
// The state machine of one level, from the arrival of its tile map to its destruction, plus the
// tile probe that reads the tile under the character, scoring, the magnet and the coin effects.
//
// Contract of UpdateState (it is re-entered by listeners and handlers):
//   1. a request for the current state is ignored;
//   2. _lastState and _currentState are written;
//   3. GamePlayEvent is published (every listener runs to its end, in subscription order);
//   4. the handler of _currentState as it is *after* the listeners (they may have moved it on) runs.
// So a chain MAP_LOADED -> INIT_LEVEL_VALUES -> SHOW_GOAL is published in that order in one call.
//
// mainFunction runs once per physics step: GetTileId while the character is in play, VoidFunction
// otherwise. Everything runs on the main thread.
#include <map>
#include <string>
#include <vector>

#include "gameplay/GameTypes.h"
#include "engine/api/Core.h"
#include "engine/api/Event.h"

namespace tw {

class TileMap;

class GamePlayManager : public Component {
public:
    using MainFunction = void (GamePlayManager::*)();

    static constexpr int LEVEL_ATTEMPTS = 100;
    static constexpr int PROBE_LAYER = 1;
    static constexpr int COIN_SCORE = 10;
    static constexpr int COIN_EXTRA_SCORE = 100;
    static constexpr int COLLECTED_STAR_TILE = 76;
    static constexpr float SHOW_GOAL_SECONDS = 2.0f;
    static constexpr float SHOW_PLAYER_SECONDS = 3.0f;
    static constexpr float CONTINUE_SECONDS = 3.0f;
    static constexpr float IN_GOAL_SECONDS = 1.0f;
    /// Coin effects and magnet coins move this far per physics step at time scale 1.
    static constexpr float COIN_STEP_UNITS = 10.0f;
    /// A coin effect ends this many tile heights above its cell (less half a tile).
    static constexpr float COIN_EFFECT_RISE_TILES = 3.0f;
    static constexpr int MAGNET_WINDOW = 7;
    static constexpr int MAGNET_OFFSET = 3;

    static GamePlayManager* Instance() { return SingletonInstance<GamePlayManager>(); }

    /// State changes: the new state, after it is written and before its handler runs.
    Event<GamePlayManager, GamePlayState> GamePlayEvent;
    /// New tile under the character: info string (empty: none), cell position, tube direction.
    Event<GamePlayManager, std::string, Vec2, Vec2> TileIdEvent;
    MainFunction mainFunction = nullptr;

    // The cell of the latest lookup (probe, pass-through query, coin effect, magnet).
    int tileX = 0;
    int tileY = 0;

    int LevelAttempts() const { return _levelAttempts; }
    /// Whether the drawer may pause play now: a level is loaded and has not reached its end
    /// (the goal, END_LEVEL) or its destruction.
    bool CanPause() const { return _tileMap && !_levelOver; }
    GamePlayState currentState() const { return _currentState; }
    GamePlayState lastState() const { return _lastState; }
    const std::string& currentItem() const { return _currentItem; }
    const std::vector<SceneObject*>& itemCoinEffectList() const { return _itemCoinEffectList; }
    const std::vector<SceneObject*>& itemMagneticList() const { return _itemMagneticList; }
    Vec2 tubeDirection() const { return _tubeDirection; }

    /// The button of "Panel_Instructions": closes the panel and starts the level.
    void ExitInstructions();
    /// The level is being left for the menu (the drawer's Menu option): play stops at once and stays
    /// stopped under the fade until the level is destroyed. No tile probe, countdown, magnet, coin
    /// effects or item switching on, the character held where it is; the drawer's closing does not
    /// resume it.
    void StopPlay();
    /// Where a pass-through jump puts the character, or (0, 0) when no such platform is next to
    /// it. Called by the player when it jumps; the argument is not used.
    Vec2 CheckPassThroughPlatform(int playeDirection);

    // Listeners (subscribed while enabled). Each runs inside its publisher's call.
    void OnLoadMap(TileMap* tileMap);
    void PlayerEvent(PlayerState playerState);
    void CountDownEvent();
    /// Ignored once the level is over: nothing pauses or resumes it then (the probe stays off).
    void OnSwitchOptions(bool isOpen);
    void HUD_Event(std::string newItem, bool switchItem);

    /// Scores a coin and plays its sound.
    void CoinScore(int score);
    /// Adds to the level score (doubled under ItemX2) and passes through UPDATE_SCORE and back.
    void UpdateScore(int addScore);

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void EveryPhysicsStep() override;

private:
    // State machine (GamePlayManager.cpp).
    void UpdateState(GamePlayState nextState);
    void RunHandler(GamePlayState state);
    void InstallFunction(MainFunction function);
    void VoidFunction() {}
    Routine WaitTime(float waitInterval);
    void OnWaitEnded();
    void MapLoaded();
    void ShowGoal();
    void ShowPlayer();
    void ShowInstructions();
    void InitValues();
    void StartLevel();
    void ReStartLevel();
    void Continue();
    void PauseIn();
    void PauseOut();
    void PlayerInjuried();
    void PlayerDead();
    void InGoal();
    void ScorePanel();
    void TimeOver();
    void EndLevel();
    void MapDestroyed();
    void SetTileMap(TileMap* tileMap);
    void SubscribeAll();

    // Tile probe (GamePlayManager_TileProbe.cpp).
    void GetTileId();
    void RunTileAction(int action);
    void SetTubeDirection();
    void ClearCurrentCell();
    bool CellHasName(int x, int y, int layerIndex, const char* name) const;
    Vec2 TileCoords() const;
    bool ReadPlayerCell();
    static const std::map<std::string, int>& TileNameTable();

    // Scoring, magnet and coin effects (GamePlayManager_Scoring.cpp).
    void InitItemCoinEffect(const std::string& coinType);
    Routine ItemCoinEffectUpdate();
    Routine ItemMagnetInit();
    Routine ItemMagnetUpdate();
    void ItemMagnetCheck(int currentInitColumnCheckPosition, int currentInitRowCheckPosition,
                         int currentRangeX, int currentRangeY);
    void ScanMagnetStrip(int lastX, int lastY);
    void DeleteItemCoinEffectList_Object(int currentIndex);
    void DeleteItemCoinEffectList_All();
    void DeleteItemMagneticList_Object(int currentIndex);
    void DeleteItemMagneticList_All();
    SceneObject* TakeCoinSprite(const std::string& coinType, Vec3 position);
    void ParkPooled(SceneObject* pooled);
    int ClampColumn(int x) const;
    int ClampRow(int y) const;
    float StepUnits() const;

    int _layer = 0;
    Placement* _playerTransform = nullptr;
    PlayerState _currentPlayerState = PlayerState::VOID;
    Ref<TileMap> _tileMap;
    int _currentTile = 0;
    std::string _tileNameData;
    int _lastTile = 0;
    Vec3 _tileOrigin;
    Vec2 _tubeDirection;
    int _xAxisCoordsToCheckForPassThroughPlatform[3] = {0, 0, 0};
    std::string _currentItem;  ///< the power in the HUD slot ("ItemX2", "ItemMagnet") or empty; never the star
    bool _isItemMagnetCheckRunning = false;
    int _levelAttempts = 0;
    bool _goalReached = false;  ///< this level's goal has been reached (from IN_GOAL to the next map)
    GamePlayState _currentState = GamePlayState::VOID;
    GamePlayState _lastState = GamePlayState::VOID;
    GamePlayState _stateBeforePause = GamePlayState::VOID;
    /// END_LEVEL has asked for the level's end; a state re-entered later must not ask again.
    bool _levelEndRequested = false;
    /// From IN_GOAL, END_LEVEL or the destruction of the level until the next map arrives.
    bool _levelOver = true;
    /// SCORE_PANEL's tally has been opened for this level.
    bool _scorePanelShown = false;
    /// StopPlay: the level is being left.
    bool _playStopped = false;
    std::vector<SceneObject*> _itemCoinEffectList;
    std::vector<float> _itemCoinEffectGoalList;
    std::vector<SceneObject*> _itemMagneticList;
};

}  // namespace tw
