/*
 * Counts two bonuses into a total on three ScoreText lines. InitShowScore copies the figures from
 * GameDataManager and starts StartCount, which awaits one ScoreCount per bonus line, so the two
 * never add to _totalScore at the same time. SetUnitReference picks the step before each
 * subtraction.
 */
#include "hud/ShowScoreManager.h"

#include "audio/SoundManager.h"
#include "gameplay/GameDataManager.h"
#include "hud/ScoreText.h"

namespace tw {

namespace {
void Play(SoundAssets sound) {
    if (SoundManager* manager = SoundManager::Instance()) manager->PlaySingle(sound);
}
}  // namespace

ShowScoreManager* ShowScoreManager::Instance() { return SingletonInstance<ShowScoreManager>(); }

void ShowScoreManager::OnEnabled() {
    if (recordTxt) recordTxt->Hide();
}

void ShowScoreManager::OnDisabled() {
    // Stopping the routines midway skips StartCount's own reset, so the marker is cleared here.
    _countingLine = -1;
    StopAllRoutines();
}

void ShowScoreManager::InitShowScore() {
    const GameDataManager* data = GameDataManager::Instance();
    _bonusTimeScore = data->timeBonus;
    ShowLine(TIME_BONUS_LINE, _bonusTimeScore);
    _bonusAttempts = data->attemptsBonus;
    ShowLine(ATTEMPTS_BONUS_LINE, _bonusAttempts);
    _totalScore = data->currentScore;
    ShowLine(TOTAL_LINE, _totalScore);
    StartRoutine(StartCount());
}

Routine ShowScoreManager::StartCount() {
    co_await GameSeconds(PAUSE_SECONDS);
    _countingLine = TIME_BONUS_LINE;
    co_await ScoreCount(TIME_BONUS_LINE, _bonusTimeScore);
    co_await GameSeconds(PAUSE_SECONDS);
    _countingLine = ATTEMPTS_BONUS_LINE;
    co_await ScoreCount(ATTEMPTS_BONUS_LINE, _bonusAttempts);
    _countingLine = -1;
    // A tie with the saved best is no record (and finalScore may hold an earlier level's record).
    if (GameDataManager::Instance()->newRecord) {
        if (recordTxt) recordTxt->Show();
        Play(SoundAssets::FANFARE_00);
    }
}

Routine ShowScoreManager::ScoreCount(int scoreToSubtract, int scoreReference) {
    // Fixed for the whole count. From 300 the divisor is 0 + 20: the steps of 50 sound at 200 and
    // 100, then the steps of 5 at 80, 60, 40, 20 and 0.
    const int soundDigitsReference = scoreReference % 10 + SOUND_DIGITS_BASE;
    while (scoreReference > 0) {
        SetUnitReference(scoreReference);
        scoreReference -= unitReference;
        ShowLine(scoreToSubtract, scoreReference);
        _totalScore += unitReference;
        ShowLine(TOTAL_LINE, _totalScore);
        if (scoreReference % soundDigitsReference == 0) Play(SoundAssets::COIN_00);
        co_await NextFrame();
    }
}

void ShowScoreManager::SetUnitReference(int scoreReference) {
    // Both limits are exclusive. From 1200, one step of 500 leaves 700, twelve of 50 leave 100,
    // and twenty of 5 finish: 33 frames.
    if (scoreReference > LARGE_ABOVE) {
        unitReference = LARGE_STEP;
    } else if (scoreReference > MEDIUM_ABOVE) {
        unitReference = MEDIUM_STEP;
    } else {
        unitReference = SMALL_STEP;
    }
}

void ShowScoreManager::ShowLine(int line, int value) {
    bonuslList[static_cast<std::size_t>(line)]->UpdateScore(value);
}

}  // namespace tw
