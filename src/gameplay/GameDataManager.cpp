#include "gameplay/GameDataManager.h"

#include <numeric>

#include "gameplay/GamePlayManager.h"
#include "gameplay/LevelData.h"
#include "gameplay/LoadLevelManager.h"
#include "hud/TK2_Timer_DigitalCountDown.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/TileMap.h"
#include "platform/UI.h"

namespace tw {

bool GameDataManager::IsOnline() {
    return Application::internetReachability() != NetworkReachability::NotReachable;
}

void GameDataManager::Awake() {
    levelAmountArray = std::vector<int>(STAGE_COUNT, LEVELS_PER_STAGE);
    _totalLevels = std::accumulate(levelAmountArray.begin(), levelAmountArray.end(), 0);
}

void GameDataManager::Start() {
    endGame = false;
    buttonList.clear();
    _levelsCompleted = PlayerPrefs::GetInt(PREF_LEVELS_COMPLETED);
    if (_levelsCompleted == 0) {
        PlayerPrefs::SetInt(PREF_LEVELS_COMPLETED, 1);
        _levelsCompleted = PlayerPrefs::GetInt(PREF_LEVELS_COMPLETED);
    }
    _timeBonusFactor = TIME_BONUS_FACTOR;
    Analytics::CustomEvent(ANALYTICS_GAME_PROGRESS, {{PREF_LEVELS_COMPLETED, _levelsCompleted}});
}

void GameDataManager::OnEnable() {
    LoadLevelManager::Instance()->OnLoadTileMap.Subscribe(this, &GameDataManager::OnLoadMap);
    GamePlayManager::Instance()->GamePlayEvent.Subscribe(this, &GameDataManager::DataManager);
}

void GameDataManager::OnDisable() {
    if (LoadLevelManager* loader = LoadLevelManager::Instance())
        loader->OnLoadTileMap.Unsubscribe(this, &GameDataManager::OnLoadMap);
    if (GamePlayManager* gameplay = GamePlayManager::Instance())
        gameplay->GamePlayEvent.Unsubscribe(this, &GameDataManager::DataManager);
}

void GameDataManager::SetCurrentLevel(int level) {
    if (level > _totalLevels) return;
    _currentLevel = level;
}

void GameDataManager::NextLevel() {
    if (_currentLevel + 1 <= _totalLevels) ++_currentLevel;
}

void GameDataManager::OnLoadMap(TileMap* tileMap) {
    if (!tileMap) return;
    const LevelData* data = tileMap->GetComponentInParent<LevelData>();
    if (!data) {
        LogError("level \"%s\" has no LevelData on its root or a parent; the level scene is broken",
                 tileMap->gameObject()->name().c_str());
        return;
    }
    currentLevelDurationInSeconds = data->durationInSeconds;
    levelDefaultSpawnPosition = data->defaultSpawn;
    temporalSpawnPosition = data->defaultSpawn;
    levelCurrentSpawnPosition = data->defaultSpawn;
    levelGoalPosition = data->goalPosition;
}

void GameDataManager::DataManager(GamePlayState currentState) {
    if (currentState == GamePlayState::SCORE_PANEL) {
        SaveData();
    } else if (currentState == GamePlayState::MAP_LOADED) {
        attemptsBonus = 0;
        currentScore = 0;
        timeBonus = 0;
    }
}

void GameDataManager::SaveData() {
    if (_currentLevel < _totalLevels) {
        _levelsCompleted = _currentLevel + 1;
        if (_levelsCompleted >= PlayerPrefs::GetInt(PREF_LEVELS_COMPLETED)) {
            if (IsOnline()) PlayerPrefs::SetInt(PREF_LEVELS_COMPLETED, _levelsCompleted);
            CheckLevelsCompleted();
        }
    } else {
        endGame = true;
    }
    timeBonus = TK2_Timer_DigitalCountDown::Instance()->CurrentSeconds() * _timeBonusFactor;
    attemptsBonus = GamePlayManager::Instance()->LevelAttempts() * _timeBonusFactor;
    const int total = currentScore + attemptsBonus + timeBonus;
    const std::string key = PREF_SCORE_LEVEL + std::to_string(_currentLevel);
    if (total > PlayerPrefs::GetInt(key)) {
        finalScore = total;
        PlayerPrefs::SetInt(key, total);
    }
}

void GameDataManager::CheckLevelsCompleted() {
    const int count = IsOnline() ? PlayerPrefs::GetInt(PREF_LEVELS_COMPLETED) : _levelsCompleted;
    const int buttons = static_cast<int>(buttonList.size());
    if (_currentLevel >= 0 && _currentLevel < buttons)
        buttonList[static_cast<std::size_t>(_currentLevel)]->gameObject()->SetActive(true);
    for (int i = count < 0 ? 0 : count; i < buttons; ++i)
        buttonList[static_cast<std::size_t>(i)]->gameObject()->SetActive(false);
}

void GameDataManager::OpenAndroidPlayStore() { OpenStorePage(fullEditionId); }

void GameDataManager::RateApp() { OpenStorePage(freeEditionId); }

void GameDataManager::OpenStorePage(const std::string& packageId) {
    if (storeHost.empty() || packageId.empty()) {
        LogWarning("store link not configured (store host or package id is empty); nothing opened");
        return;
    }
    Application::OpenURL("https://" + storeHost + STORE_DETAILS_PATH + "?" + STORE_ID_KEY + "=" + packageId);
}

}  // namespace tw
