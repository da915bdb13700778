/*
 * Reads level progress from the preferences with out-of-range values clamped, and collects what a
 * finished level changes in one map so that it goes out in a single write.
 */
#include "gameplay/SavedProgress.h"

#include <algorithm>
#include <map>
#include <string>

#include "gameplay/GameDataManager.h"
#include "engine/api/Preferences.h"

namespace tw::SavedProgress {

namespace {
constexpr int FIRST_LEVEL = 1;
std::string ScoreKey(int level) { return GameDataManager::PREF_SCORE_LEVEL + std::to_string(level); }
}  // namespace

int LevelsCompleted(int totalLevels) {
    const int saved = Preferences::Read(GameDataManager::PREF_LEVELS_COMPLETED);
    // The upper bound is kept at 1 or more because std::clamp needs low <= high, even when
    // totalLevels is 0.
    return std::clamp(saved, FIRST_LEVEL, std::max(totalLevels, FIRST_LEVEL));
}

int BestScore(int level) { return std::max(Preferences::Read(ScoreKey(level)), 0); }

LevelResult SaveLevelResult(int level, int total, int unlockedCount, int totalLevels, bool online) {
    LevelResult result;
    std::map<std::string, int> changes;
    if (unlockedCount > 0 && unlockedCount >= LevelsCompleted(totalLevels)) {
        result.unlocked = true;
        // Compared with the raw value, not the clamped one: a stored 0 counts as 1 above, yet an
        // unlocked count of 1 still differs from it and is written.
        if (online && unlockedCount != Preferences::Read(GameDataManager::PREF_LEVELS_COMPLETED))
            changes[GameDataManager::PREF_LEVELS_COMPLETED] = unlockedCount;
    }
    if (total > BestScore(level)) {
        result.newBest = true;
        changes[ScoreKey(level)] = total;
    }
    Preferences::WriteAll(changes);
    return result;
}

}  // namespace tw::SavedProgress
