/*
 * Keeps the state of the level being played and turns a finished level into a saved result.
 * OnCreate must run before BeforeFirstFrame, since the level total it computes is used there to
 * read the saved count. After OnEnabled two events drive the rest: a loaded map sets the time,
 * spawn points and goal, and play states reset the counters or lead to SaveData.
 */
#include "gameplay/GameDataManager.h"

#include <algorithm>
#include <numeric>

#include "app/MainManager.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/LevelData.h"
#include "gameplay/LoadLevelManager.h"
#include "gameplay/SavedProgress.h"
#include "hud/CountDownTimer.h"
#include "engine/api/Analytics.h"
#include "engine/api/App.h"
#include "engine/api/Log.h"
#include "engine/api/Preferences.h"
#include "engine/api/TileMap.h"
#include "engine/api/Ui.h"

namespace tw {

bool GameDataManager::IsOnline() {
    return App::Network() != NetworkState::None;
}

void GameDataManager::OnCreate() {
    // 2 stages of 16 levels give 32 in total.
    levelAmountArray = std::vector<int>(STAGE_COUNT, LEVELS_PER_STAGE);
    _totalLevels = std::accumulate(levelAmountArray.begin(), levelAmountArray.end(), 0);
}

void GameDataManager::BeforeFirstFrame() {
    endGame = false;
    buttonList.clear();
    // Nothing saved yet, or a value that would lock every level.
    if (Preferences::Read(PREF_LEVELS_COMPLETED) < 1) Preferences::Write(PREF_LEVELS_COMPLETED, 1);
    _levelsCompleted = SavedProgress::LevelsCompleted(_totalLevels);
    _timeBonusFactor = TIME_BONUS_FACTOR;
    Analytics::Record(ANALYTICS_GAME_PROGRESS, {{PREF_LEVELS_COMPLETED, _levelsCompleted}});
}

void GameDataManager::OnEnabled() {
    LoadLevelManager::Instance()->OnLoadTileMap.Connect(this, &GameDataManager::OnLoadMap);
    GamePlayManager::Instance()->GamePlayEvent.Connect(this, &GameDataManager::DataManager);
}

void GameDataManager::SetCurrentLevel(int level) {
    if (level > _totalLevels) return;
    _currentLevel = level;
}

void GameDataManager::NextLevel() {
    if (_currentLevel + 1 <= _totalLevels) ++_currentLevel;
}

void GameDataManager::OnLoadMap(TileMap* tileMap) {
    // When a level is removed, the last level's values stay until the next one loads.
    if (!tileMap) return;
    const LevelData* data = tileMap->FindAbove<LevelData>();
    if (!data) {
        LogError("level \"%s\" has no LevelData on its root or a parent; the level scene is broken",
                 tileMap->Owner()->Name().c_str());
        return;
    }
    currentLevelDurationInSeconds = data->durationInSeconds;
    levelDefaultSpawnPosition = data->defaultSpawn;
    temporalSpawnPosition = data->defaultSpawn;
    levelCurrentSpawnPosition = data->defaultSpawn;
    levelGoalPosition = data->goalPosition;
}

// SCORE_PANEL is published again after a late score change; the level is saved once.
void GameDataManager::DataManager(GamePlayState currentState) {
    if (currentState == GamePlayState::SCORE_PANEL) {
        if (_levelSaved) return;
        _levelSaved = true;
        SaveData();
    } else if (currentState == GamePlayState::MAP_LOADED) {
        // Allows the next SCORE_PANEL to save again; without it only the first level would be
        // saved.
        _levelSaved = false;
        attemptsBonus = 0;
        currentScore = 0;
        timeBonus = 0;
        newRecord = false;
    }
}

void GameDataManager::SaveData() {
    int unlocked = 0;  // the last level opens none
    // With 10 levels unlocked, finishing level 3 keeps 10, while finishing level 10 makes it 11.
    if (_currentLevel < _totalLevels) {
        // Replaying an older level keeps what this run has unlocked (offline it is not saved).
        _levelsCompleted = std::max(_levelsCompleted, _currentLevel + 1);
        unlocked = _levelsCompleted;
    } else {
        endGame = true;
    }
    // With 300 coin points, 40 seconds and 2 attempts left: 300 + 50 + 1000 = 1350.
    timeBonus = CountDownTimer::Instance()->CurrentSeconds() * _timeBonusFactor;
    attemptsBonus = GamePlayManager::Instance()->LevelAttempts() * _timeBonusFactor;
    const int total = currentScore + attemptsBonus + timeBonus;
    // The unlock and the best score in one write.
    const SavedProgress::LevelResult saved =
        SavedProgress::SaveLevelResult(_currentLevel, total, unlocked, _totalLevels, IsOnline());
    newRecord = saved.newBest;
    // Without a new best, finalScore keeps the total of an earlier level.
    if (newRecord) finalScore = total;
    if (saved.unlocked) CheckLevelsCompleted();
}

void GameDataManager::CheckLevelsCompleted() {
    // Offline the saved count can lag behind this run, so the count in memory is used.
    const int count = IsOnline() ? SavedProgress::LevelsCompleted(_totalLevels) : _levelsCompleted;
    const int buttons = static_cast<int>(buttonList.size());
    // Levels count from 1 and the list from 0, so this index is the next level's button: after
    // level 3, index 3 is level 4. Past the last button nothing is shown.
    if (_currentLevel >= 0 && _currentLevel < buttons)
        buttonList[static_cast<std::size_t>(_currentLevel)]->Owner()->Show();
    // A count of 5 hides index 5 (level 6) and up. Buttons below the count are left as they are.
    for (int i = count < 0 ? 0 : count; i < buttons; ++i)
        buttonList[static_cast<std::size_t>(i)]->Owner()->Hide();
}

void GameDataManager::OpenAndroidPlayStore() { OpenStorePage(fullEditionId, BUY_ELSEWHERE); }

void GameDataManager::RateApp() { OpenStorePage(freeEditionId, RATE_ELSEWHERE); }

void GameDataManager::OpenStorePage(const std::string& packageId, const char* elsewhere) {
    if (storeHost.empty() || packageId.empty()) {
        // Without a MainManager the request ends silently.
        if (MainManager* main = MainManager::Instance()) main->ShowMessage(elsewhere);
        return;
    }
    App::OpenLink("https://" + storeHost + STORE_DETAILS_PATH + "?" + STORE_ID_KEY + "=" + packageId);
}

}  // namespace tw
