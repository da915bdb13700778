/*
 * Watches one level through the singletons of the running game, looked at once per frame. Observe
 * waits for the runner to be under way, then checks for the score panel, a reload, the menu or an
 * overlong run, and End freezes the result that playSeconds and Summary read.
 */
#include "main/LevelWatch.h"

#include <cstdio>

#include "app/MainManager.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GamePlayManager.h"
#include "player/PlayerManager.h"

namespace tw {

namespace {
constexpr double FRAME_RATE = 60.0;
/// Past its time limit a level has surely ended; this many seconds more are a safe margin.
constexpr int LIMIT_MARGIN_SECONDS = 30;

bool UnderWay(PlayerState s) {
    return s != PlayerState::VOID && s != PlayerState::INIT_LEVEL_VALUES && s != PlayerState::WAIT;
}

int TotalNow() {
    const GameDataManager* d = GameDataManager::Instance();
    return d ? d->currentScore + d->timeBonus + d->attemptsBonus : 0;
}
}  // namespace

// Does nothing once the level has ended, so the first ending found is the one kept.
void LevelWatch::Observe(long long frame) {
    if (ended_) return;
    const GameDataManager* data = GameDataManager::Instance();
    const GamePlayManager* gameplay = GamePlayManager::Instance();
    const PlayerManager* player = PlayerManager::Instance();
    if (!started_) {
        if (!data || !gameplay || !player || !gameplay->IsEnabledAndShown() || !UnderWay(player->currentState)) return;
        started_ = true;
        startFrame_ = frame;
        level_ = data->CurrentLevel();
        limitSeconds_ = data->currentLevelDurationInSeconds;
        return;
    }
    const MainManager* main = MainManager::Instance();
    const GamePlayState state = gameplay ? gameplay->currentState() : GamePlayState::VOID;
    // Noted before the checks below, so a level whose panel appears without a seen IN_GOAL still
    // gets a goal frame. Zero means not reached.
    if (goalFrame_ == 0 && (state == GamePlayState::IN_GOAL || state == GamePlayState::SCORE_PANEL)) goalFrame_ = frame;
    if (state == GamePlayState::SCORE_PANEL) End(frame, true, "");
    // The time over passes within a frame; the reload of the level it asks for lasts a fade.
    else if (state == GamePlayState::TIME_OVER || (main && main->mainState == MainState::RESET_LEVEL))
        End(frame, false, "time over");
    else if (main && main->mainState == MainState::MENU) End(frame, false, "back to the menu");
    else if (frame - startFrame_ > static_cast<long long>((limitSeconds_ + LIMIT_MARGIN_SECONDS) * FRAME_RATE))
        End(frame, false, "no end in sight");
}

void LevelWatch::End(long long frame, bool cleared, const char* why) {
    ended_ = true;
    cleared_ = cleared;
    endFrame_ = frame;
    why_ = why;
    total_ = TotalNow();
}

// Needs End to have run, since endFrame_ is 0 until then. Start 100 and goal 986 give 886 / 60 =
// 14.77 s.
double LevelWatch::playSeconds() const {
    const long long end = cleared_ && goalFrame_ > 0 ? goalFrame_ : endFrame_;
    return started_ ? static_cast<double>(end - startFrame_) / FRAME_RATE : 0.0;
}

std::string LevelWatch::Summary() const {
    char line[160];
    if (!started_) return "no level started";
    std::snprintf(line, sizeof line, "level %d: %s%s%s, total %d, play time %.2f s", level_,
                  cleared_ ? "cleared" : "not cleared", why_.empty() ? "" : " (", why_.empty() ? "" : (why_ + ")").c_str(),
                  total_, playSeconds());
    return line;
}

}  // namespace tw
