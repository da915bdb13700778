// The state machine of a level: lifecycle, UpdateState and its handlers, the timed waits and the
// reactions to the loader, the player, the countdown and the settings drawer.
#include "gameplay/GamePlayManager.h"

#include <array>

#include "app/MainManager.h"
#include "audio/SoundManager.h"
#include "camera/CameraManager.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/LoadLevelManager.h"
#include "hud/HUDManager.h"
#include "hud/CountDownTimer.h"
#include "menus/SettingMenuManager.h"
#include "engine/api/TileMap.h"
#include "player/PlayerManager.h"
#include "util/ObjectPool.h"

namespace tw {

namespace {
using Handler = void (GamePlayManager::*)();
// The handler table is sized by END_LEVEL, so a state with a handler must not have a higher value:
// the table is filled through an unchecked index.
constexpr int STATE_COUNT = static_cast<int>(GamePlayState::END_LEVEL) + 1;

void SetCameraTarget(CameraTarget target) { CameraManager::Instance()->SetCameraTarget(target); }
void SwitchPanel(const char* panel, bool open) { HUDManager::Instance()->SwitchPanel(panel, open); }
}  // namespace

// ---------------------------------------------------------------- lifecycle

void GamePlayManager::OnCreate() {
    _layer = PROBE_LAYER;
    if (PlayerManager* player = PlayerManager::Instance()) _playerTransform = &player->Place();
    // These are row offsets, despite the name. CheckPassThroughPlatform pairs entry i with a
    // platform in row tileY + i - 1, so for a character in row 10 a platform in row 9, 10 or 11
    // gives target row 9, 12 or 13.
    _xAxisCoordsToCheckForPassThroughPlatform[0] = -1;
    _xAxisCoordsToCheckForPassThroughPlatform[1] = 2;
    _xAxisCoordsToCheckForPassThroughPlatform[2] = 3;
}

void GamePlayManager::OnEnabled() {
    // The probe stays off until StartLevel installs GetTileId, so no tile is acted on while the
    // goal and the player are being shown.
    InstallFunction(&GamePlayManager::VoidFunction);
    HUDManager::Instance()->Owner()->Show();
    SubscribeAll();
}

void GamePlayManager::OnDisabled() {
    mainFunction = nullptr;
    if (HUDManager* hud = HUDManager::Instance()) hud->Owner()->Hide();
    if (ObjectPool* pooler = ObjectPool::Instance()) pooler->ResetObjectPooler();
    StopAllRoutines();
}

// The HUD, loader, player and countdown must exist before this component is enabled, since they
// are used unchecked. The settings drawer alone may be absent.
void GamePlayManager::SubscribeAll() {
    HUDManager::Instance()->HUD_Event.Connect(this, &GamePlayManager::HUD_Event);
    LoadLevelManager::Instance()->OnLoadTileMap.Connect(this, &GamePlayManager::OnLoadMap);
    PlayerManager::Instance()->PlayerEvent.Connect(this, &GamePlayManager::PlayerEvent);
    CountDownTimer::Instance()->CountDownEvent.Connect(this, &GamePlayManager::CountDownEvent);
    if (SettingMenuManager* settings = SettingMenuManager::Instance())
        settings->OnSwitchOptions.Connect(this, &GamePlayManager::OnSwitchOptions);
}

void GamePlayManager::EveryPhysicsStep() {
    if (mainFunction) (this->*mainFunction)();
}

// The change counts from the next physics step. When the probe itself reaches the goal, InGoal
// swaps the function, yet the GetTileId call in progress still runs on and publishes its tile.
void GamePlayManager::InstallFunction(MainFunction function) { mainFunction = function; }

// ---------------------------------------------------------------- the state machine

void GamePlayManager::UpdateState(GamePlayState nextState) {
    if (_currentState == nextState) return;
    // One step of history is kept. UpdateScore relies on it: from PLAYING it enters UPDATE_SCORE
    // and returns to _lastState, after which _lastState is UPDATE_SCORE.
    _lastState = _currentState;
    _currentState = nextState;
    GamePlayEvent.Publish(nextState);
    // A listener may have moved the state on; the handler belongs to the state now current.
    RunHandler(_currentState);
}

void GamePlayManager::RunHandler(GamePlayState state) {
    // The table is built once, on the first call. States left out of it, such as PLAYING, WAIT and
    // UPDATE_SCORE, keep a null entry and are just published.
    static const std::array<Handler, STATE_COUNT> handlers = [] {
        std::array<Handler, STATE_COUNT> table{};
        auto set = [&table](GamePlayState s, Handler h) { table[static_cast<std::size_t>(s)] = h; };
        set(GamePlayState::MAP_LOADED, &GamePlayManager::MapLoaded);
        set(GamePlayState::SHOW_GOAL, &GamePlayManager::ShowGoal);
        set(GamePlayState::SHOW_PLAYER, &GamePlayManager::ShowPlayer);
        set(GamePlayState::SHOW_INSTRUCTIONS, &GamePlayManager::ShowInstructions);
        set(GamePlayState::INIT_LEVEL_VALUES, &GamePlayManager::InitValues);
        set(GamePlayState::START_LEVEL, &GamePlayManager::StartLevel);
        set(GamePlayState::RE_START_LEVEL, &GamePlayManager::ReStartLevel);
        set(GamePlayState::CONTINUE, &GamePlayManager::Continue);
        set(GamePlayState::PAUSE_IN, &GamePlayManager::PauseIn);
        set(GamePlayState::PAUSE_OUT, &GamePlayManager::PauseOut);
        set(GamePlayState::INJURIED, &GamePlayManager::PlayerInjuried);
        set(GamePlayState::DEAD, &GamePlayManager::PlayerDead);
        set(GamePlayState::IN_GOAL, &GamePlayManager::InGoal);
        set(GamePlayState::SCORE_PANEL, &GamePlayManager::ScorePanel);
        set(GamePlayState::TIME_OVER, &GamePlayManager::TimeOver);
        set(GamePlayState::END_LEVEL, &GamePlayManager::EndLevel);
        return table;
    }();
    // A negative state would turn into a huge unsigned index, so the one upper-bound test below
    // rejects both ends.
    const auto index = static_cast<std::size_t>(state);
    if (index < handlers.size() && handlers[index]) (this->*handlers[index])();
}

void GamePlayManager::MapLoaded() {
    SwitchPanel(GameDataManager::PANEL_LEVELDATA, true);
    // The chain runs nested inside this call: by the time it returns, SHOW_GOAL has normally been
    // entered and its wait started.
    UpdateState(GamePlayState::INIT_LEVEL_VALUES);
}

void GamePlayManager::ShowGoal() {
    SetCameraTarget(CameraTarget::GOAL);
    // After 2 seconds OnWaitEnded moves on to SHOW_PLAYER, which waits 3 more; outside level 1
    // play therefore begins about 5 game seconds after the map arrives.
    StartRoutine("WaitTime", WaitTime(SHOW_GOAL_SECONDS));
}

void GamePlayManager::ShowPlayer() {
    SetCameraTarget(CameraTarget::PLAYER);
    StartRoutine("WaitTime", WaitTime(SHOW_PLAYER_SECONDS));
}

void GamePlayManager::ShowInstructions() {
    SwitchPanel(GameDataManager::PANEL_INSTRUCTIONS, true);
    // WAIT has no handler and no timer, so the level rests here until ExitInstructions is called.
    UpdateState(GamePlayState::WAIT);
}

void GamePlayManager::InitValues() { UpdateState(GamePlayState::SHOW_GOAL); }

void GamePlayManager::StartLevel() {
    // The probe goes in before PLAYING is published; installed afterwards, it would overwrite a
    // VoidFunction set by a state that a listener had moved on to.
    InstallFunction(&GamePlayManager::GetTileId);
    UpdateState(GamePlayState::PLAYING);
}

void GamePlayManager::ReStartLevel() {
    // The count starts at LEVEL_ATTEMPTS with each map and stops at 0. A restart does not pass
    // through OnLoadMap, so collected tiles stay collected.
    if (_levelAttempts > 0) --_levelAttempts;
    InstallFunction(&GamePlayManager::GetTileId);
    UpdateState(GamePlayState::PLAYING);
}

void GamePlayManager::Continue() { StartRoutine("WaitTime", WaitTime(CONTINUE_SECONDS)); }

// The state is saved apart because _lastState will be PAUSE_IN by the time PAUSE_OUT runs, and
// returning to that would pause again.
void GamePlayManager::PauseIn() { _stateBeforePause = _lastState; }

void GamePlayManager::PauseOut() { UpdateState(_stateBeforePause); }

// The probe stays off through the player's CONTINUE report and the 3-second wait, until
// ReStartLevel puts it back.
void GamePlayManager::PlayerInjuried() { InstallFunction(&GamePlayManager::VoidFunction); }

void GamePlayManager::PlayerDead() {
    if (_currentItem.empty()) return;
    // The coins in flight are parked while the item's name is still known. Clearing _currentItem
    // afterwards also ends the loop of ItemMagnetInit at its next check.
    if (_currentItem == GameDataManager::ITEM_MAGNET) DeleteItemMagneticList_All();
    HUDManager::Instance()->DeleteItem();
    _currentItem.clear();
}

void GamePlayManager::InGoal() {
    // Both flags are set before the wait, so during that second neither a time-out nor the
    // settings drawer can change the state.
    _goalReached = true;
    _levelOver = true;
    InstallFunction(&GamePlayManager::VoidFunction);
    StartRoutine("WaitTime", WaitTime(IN_GOAL_SECONDS));
}

// SCORE_PANEL comes back after a late score change: the tally is opened once per level.
void GamePlayManager::ScorePanel() {
    if (_scorePanelShown) return;
    _scorePanelShown = true;
    HUDManager* hud = HUDManager::Instance();
    hud->DeleteItem();
    hud->ShowScorePanel();
}

void GamePlayManager::TimeOver() {
    SwitchPanel(GameDataManager::PANEL_TIME_OVER, true);
    SoundManager::Instance()->PlaySingle(SoundAssets::OUCH_00);
    UpdateState(GamePlayState::WAIT);
}

// END_LEVEL comes back after a score change (UPDATE_SCORE returns to the state before it), and a
// second request would reload the level twice.
void GamePlayManager::EndLevel() {
    _levelOver = true;
    if (_levelEndRequested) return;
    _levelEndRequested = true;
    MainManager::Instance()->ResetLevel();
}

// A wait acts on the state current when it ends, not on the state that started it.
Routine GamePlayManager::WaitTime(float waitInterval) {
    co_await GameSeconds(waitInterval);
    OnWaitEnded();
}

void GamePlayManager::OnWaitEnded() {
    switch (_currentState) {
        case GamePlayState::SHOW_GOAL: UpdateState(GamePlayState::SHOW_PLAYER); break;
        case GamePlayState::SHOW_PLAYER:
            // For START_LEVEL this call runs through to PLAYING before the panels below are
            // switched.
            UpdateState(GameDataManager::Instance()->CurrentLevel() == 1 ? GamePlayState::SHOW_INSTRUCTIONS
                                                                           : GamePlayState::START_LEVEL);
            SwitchPanel(GameDataManager::PANEL_CONTROLS, true);
            SwitchPanel(GameDataManager::PANEL_LEVELDATA, false);
            break;
        case GamePlayState::CONTINUE: UpdateState(GamePlayState::RE_START_LEVEL); break;
        case GamePlayState::IN_GOAL:
            UpdateState(GamePlayState::SCORE_PANEL);
            SwitchPanel(GameDataManager::PANEL_CONTROLS, false);
            break;
        // A wait that ends in another state, such as PAUSE_IN, does nothing; resuming runs the
        // saved state's handler again, which starts a new wait.
        default: break;
    }
}

// No state is published here. The two flags do the lasting work: _levelOver makes OnSwitchOptions
// return early and _playStopped makes HUD_Event refuse new items, both until OnLoadMap resets
// them.
void GamePlayManager::StopPlay() {
    _levelOver = true;
    _playStopped = true;
    InstallFunction(&GamePlayManager::VoidFunction);
    StopAllRoutines();
    if (CountDownTimer* timer = CountDownTimer::Instance()) timer->StopCountDown();
    if (PlayerManager* player = PlayerManager::Instance()) player->HoldStill();
}

void GamePlayManager::ExitInstructions() {
    SwitchPanel(GameDataManager::PANEL_INSTRUCTIONS, false);
    UpdateState(GamePlayState::START_LEVEL);
}

// ---------------------------------------------------------------- listeners

void GamePlayManager::OnLoadMap(TileMap* tileMap) {
    // A null map is the loader's notice that the level is gone.
    if (!tileMap) {
        MapDestroyed();
        return;
    }
    // This drops the pointers without parking the sprites; returning them to the pool's position
    // is the work of MapDestroyed.
    _itemCoinEffectList.clear();
    _itemCoinEffectGoalList.clear();
    _itemMagneticList.clear();
    SetTileMap(tileMap);
    _levelAttempts = LEVEL_ATTEMPTS;
    _goalReached = false;
    _levelEndRequested = false;
    _levelOver = false;
    _scorePanelShown = false;
    _playStopped = false;
    // This comes last because listeners and the chain up to SHOW_GOAL run inside it and must find
    // the new map and the reset flags.
    UpdateState(GamePlayState::MAP_LOADED);
}

void GamePlayManager::SetTileMap(TileMap* tileMap) {
    _tileMap = tileMap;
    // The origin is stored negated so that TileCoords can add it: with an origin x of -5, a cell
    // at x = -3 is reported as 2.
    _tileOrigin = tileMap->TileOrigin() * -1.0f;
}

void GamePlayManager::MapDestroyed() {
    _levelOver = true;
    InstallFunction(&GamePlayManager::VoidFunction);
    // Routines end before the lists are emptied, so no wait, magnet scan or coin effect resumes
    // for a level that is going away.
    StopAllRoutines();
    HUDManager* hud = HUDManager::Instance();
    hud->ResetPanels();
    hud->DeleteItem();
    DeleteItemMagneticList_All();
    DeleteItemCoinEffectList_All();
    UpdateState(GamePlayState::MAP_DESTROYED);
}

void GamePlayManager::PlayerEvent(PlayerState playerState) {
    // The state is recorded even when the event is otherwise ignored, because the probe takes tube
    // coins only while this is ON_TUBE.
    _currentPlayerState = playerState;
    // During PAUSE_OUT the character reports the state it resumes; the gameplay resumes its own, so
    // a resumed CONTINUE or TIME_OVER_DEAD does not act a second time.
    if (_currentState == GamePlayState::PAUSE_OUT) return;
    switch (playerState) {
        case PlayerState::CONTINUE: UpdateState(GamePlayState::CONTINUE); break;
        case PlayerState::INJURED: UpdateState(GamePlayState::INJURIED); break;
        case PlayerState::TIME_OVER_DEAD: UpdateState(GamePlayState::END_LEVEL); break;
        case PlayerState::DEAD: UpdateState(GamePlayState::DEAD); break;
        default: break;
    }
}

// Once the goal is reached the level is won: a time-out after it is too late to count.
void GamePlayManager::CountDownEvent() {
    if (_goalReached) return;
    UpdateState(GamePlayState::TIME_OVER);
}

void GamePlayManager::OnSwitchOptions(bool isOpen) {
    if (_levelOver) return;
    if (isOpen) {
        UpdateState(GamePlayState::PAUSE_IN);
        return;
    }
    // The probe is installed before the state resumes so that the resumed handler has the last
    // word: after a pause in INJURIED, PlayerInjuried switches it off again.
    InstallFunction(&GamePlayManager::GetTileId);
    UpdateState(GamePlayState::PAUSE_OUT);
}

}  // namespace tw
