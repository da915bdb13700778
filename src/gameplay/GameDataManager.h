#pragma once
// Progress and level data that outlive a single state of play: the level being played, the
// unlocked levels, the loaded level's spawn points and goal, the score and the bonuses.
//
// Saved in the preferences store: "LevelsCompleted" (only while the device is online) and
// "ScoreLevel_<n>" (the best total of level n). GameDataManager is enabled from the start of the
// game scene, so it hears OnLoadTileMap before GamePlayManager and copies a level's data before the
// gameplay starts that level inside the same event.
#include <string>
#include <vector>

#include "gameplay/GameTypes.h"
#include "engine/api/Core.h"

namespace tw {

class Button;
class TileMap;

class GameDataManager : public Component {
public:
    // Panel names (HUD content).
    static constexpr const char* PANEL_LEVELDATA = "Panel_LevelData";
    static constexpr const char* PANEL_CONTROLS = "Panel_Controls";
    static constexpr const char* PANEL_INSTRUCTIONS = "Panel_Instructions";
    static constexpr const char* PANEL_TIME_OVER = "Panel_TimeOver";
    static constexpr const char* PANEL_SHOW_SCORE = "Panel_ShowScore";
    static constexpr const char* PANEL_SHOW_AD_FAIL = "Panel_ShowAdFail";
    // Tile info strings and item names.
    static constexpr const char* COIN_NORMAL = "CoinNormal";
    static constexpr const char* COIN_TUBE = "CoinTube";
    static constexpr const char* COIN_EXTRA = "CoinExtra";
    static constexpr const char* ITEM_DEAD_00 = "ItemDead_00";
    static constexpr const char* ITEM_DEAD_01 = "ItemDead_01";
    static constexpr const char* ITEM_DEAD_02 = "ItemDead_02";
    static constexpr const char* ITEM_DEAD_BY_TIMEOVER = "ItemDeadByTimeOver";
    static constexpr const char* TUBE_IN_OUT = "TubeInOut";
    static constexpr const char* TUBE_EXIT = "TubeExit";
    static constexpr const char* TUBE_CHANGE_DIRECTION = "TubeChangeDirection";
    static constexpr const char* PASS_THROUGH_PLATFORM = "PassThroughPlatform";
    static constexpr const char* ITEM_STAR = "ItemStar";
    static constexpr const char* ITEM_X2 = "ItemX2";
    static constexpr const char* ITEM_MAGNET = "ItemMagnet";
    static constexpr const char* GOAL = "Goal";
    static constexpr const char* WAVE = "Wave";
    static constexpr const char* LAVA = "Lava";

    // Preferences keys and the analytics event.
    static constexpr const char* PREF_LEVELS_COMPLETED = "LevelsCompleted";
    static constexpr const char* PREF_SCORE_LEVEL = "ScoreLevel_";
    static constexpr const char* ANALYTICS_GAME_PROGRESS = "GameProgress";
    /// Path and query key of the app store's details page.
    static constexpr const char* STORE_DETAILS_PATH = "/store/apps/details";
    static constexpr const char* STORE_ID_KEY = "id";
    /// Shown instead of the store pages by a build that has no store address (the desktop one).
    static constexpr const char* RATE_ELSEWHERE = "Rate Tapway in your phone's app store";
    static constexpr const char* BUY_ELSEWHERE = "Get the full edition in your phone's app store";

    static constexpr int LEVELS_PER_STAGE = 16;
    static constexpr int STAGE_COUNT = 2;
    /// Points per second left and per attempt left.
    static constexpr int TIME_BONUS_FACTOR = 25;

    static GameDataManager* Instance() { return SingletonInstance<GameDataManager>(); }

    // Public fields (the readers named in the comment).
    std::vector<int> levelAmountArray;            ///< levels per stage; one grid page each
    std::vector<Button*> buttonList;              ///< playable level buttons, index 0 = level 1
    int currentLevelDurationInSeconds = 0;        ///< loaded into the countdown by the HUD
    Vec2 levelDefaultSpawnPosition;
    Vec2 temporalSpawnPosition;                ///< the last star reached (written by the HUD)
    Vec2 levelCurrentSpawnPosition;            ///< where the character starts and respawns
    Vec2 levelGoalPosition;                    ///< shown by the camera at the level start
    int currentScore = 0;                         ///< coin points of the current level
    int timeBonus = 0;
    int attemptsBonus = 0;
    int finalScore = 0;                           ///< total of the last level that set a best
    bool newRecord = false;                       ///< the last score panel's total beat the level's best
    bool endGame = false;                         ///< the last level has been finished

    /// Build settings for the store links; empty until the scene sets them.
    std::string storeHost;
    std::string fullEditionId;
    std::string freeEditionId;

    /// The level chosen or being played (0 until one is chosen).
    int CurrentLevel() const { return _currentLevel; }
    /// Ignored when above the number of levels; there is no lower bound.
    void SetCurrentLevel(int level);
    /// One level on, stopping at the last.
    void NextLevel();
    int levelsCompleted() const { return _levelsCompleted; }
    int totalLevels() const { return _totalLevels; }

    /// Shows the button after the current level and hides every button past the unlocked count.
    void CheckLevelsCompleted();
    /// GET IT NOW and RATE: the store page of the full or the free edition, or, without a store
    /// address, a line on screen saying where the edition can be bought or rated.
    void OpenAndroidPlayStore();
    void RateApp();

    /// Listener of LoadLevelManager::OnLoadTileMap; nullptr means the level was removed.
    void OnLoadMap(TileMap* tileMap);
    /// Listener of GamePlayManager::GamePlayEvent; saves at the first SCORE_PANEL of a level, before
    /// the tally opens.
    void DataManager(GamePlayState currentState);

    void OnCreate() override;
    void BeforeFirstFrame() override;
    void OnEnabled() override;

private:
    void SaveData();
    void OpenStorePage(const std::string& packageId, const char* elsewhere);
    static bool IsOnline();

    int _currentLevel = 0;
    int _levelsCompleted = 0;
    int _totalLevels = 0;
    int _timeBonusFactor = 0;
    bool _levelSaved = false;  ///< this level's SCORE_PANEL has saved
};

}  // namespace tw
