#include "hud/HUD_LevelData.h"

#include "gameplay/GameDataManager.h"
#include "hud/ScoreText.h"
#include "engine/api/Preferences.h"

namespace tw {

void HUD_LevelData::CheckLevelData() {
    const int n = GameDataManager::Instance()->CurrentLevel();
    _number = n;
    _string = LEVEL_PREFIX;
    level->AddTextToScore(_string, _number);

    _number = Preferences::Read(GameDataManager::PREF_SCORE_LEVEL + std::to_string(n));
    _string = BEST_PREFIX;
    score->AddTextToScore(_string, _number);
}

}  // namespace tw
