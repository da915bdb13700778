#pragma once
// The two lines of "Panel_LevelData": the current level and that level's best score.
#include <string>

#include "engine/api/Core.h"

namespace tw {

class ScoreText;

class HUD_LevelData : public Component {
public:
    static constexpr const char* LEVEL_PREFIX = "level   ";
    static constexpr const char* BEST_PREFIX = "best ... ";

    Ref<ScoreText> level;
    Ref<ScoreText> score;

    /// Refreshes both lines from GameDataManager's current level and the stored best score.
    void CheckLevelData();

private:
    int _number = 0;
    std::string _string;
};

}  // namespace tw
