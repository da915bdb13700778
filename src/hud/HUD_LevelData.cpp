/*
 * Fills two ScoreText lines, the current level and then its best score, passing both through the
 * same _number and _string, which end up holding the best score.
 */
#include "hud/HUD_LevelData.h"

#include "gameplay/GameDataManager.h"
#include "gameplay/SavedProgress.h"
#include "hud/ScoreText.h"

namespace tw {

void HUD_LevelData::CheckLevelData() {
    const int n = GameDataManager::Instance()->CurrentLevel();
    _number = n;
    _string = LEVEL_PREFIX;
    level->AddTextToScore(_string, _number);

    _number = SavedProgress::BestScore(n);
    _string = BEST_PREFIX;
    score->AddTextToScore(_string, _number);
}

}  // namespace tw
