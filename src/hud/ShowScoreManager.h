#pragma once
// The score tally of "Panel_ShowScore": the time bonus and then the attempts bonus are counted down
// on their lines while the total counts up, with coin sounds, and a record text for a new best.
#include <vector>

#include "engine/api/Core.h"

namespace tw {

class ScoreText;

class ShowScoreManager : public Component {
public:
    static constexpr float PAUSE_SECONDS = 0.5f;
    static constexpr int TIME_BONUS_LINE = 0;
    static constexpr int ATTEMPTS_BONUS_LINE = 1;
    static constexpr int TOTAL_LINE = 2;
    // Step sizes by what is left to count.
    static constexpr int LARGE_STEP = 500;
    static constexpr int LARGE_ABOVE = 1000;
    static constexpr int MEDIUM_STEP = 50;
    static constexpr int MEDIUM_ABOVE = 100;
    static constexpr int SMALL_STEP = 5;
    /// The coin sound's divisor is the amount's last digit plus this.
    static constexpr int SOUND_DIGITS_BASE = 20;

    static ShowScoreManager* Instance();

    /// Line 0 time bonus, 1 attempts bonus, 2 total.
    std::vector<Ref<ScoreText>> bonuslList;
    /// The new-record text, hidden until a record is shown.
    Ref<SceneObject> recordTxt;
    /// The size of the current counting step.
    int unitReference = 0;

    /// Fills the three lines from GameDataManager and starts the tally.
    void InitShowScore();
    /// The whole tally: pauses of 0.5 s of game time, the two bonus counts, the record.
    Routine StartCount();
    /// Counts one bonus line down, one step per frame; the first step runs when it is started.
    Routine ScoreCount(int scoreToSubtract, int scoreReference);
    void SetUnitReference(int scoreReference);

    int totalScore() const { return _totalScore; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    void ShowLine(int line, int value);

    int _countingLine = -1;  ///< the bonus line being counted, -1 between counts
    int _bonusTimeScore = 0;
    int _bonusAttempts = 0;
    int _totalScore = 0;
};

}  // namespace tw
