// A whole level in the real game scene, played by a fixed list of taps: the fixture "course" has a
// floor with coins, a gap, a wall, a tube above the floor with one bend, a ledge with coins, a spike
// and the goal. The script first dies on the spike, respawns, then jumps it and reaches the score
// panel. Played twice, it must give the same run and the same score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "main/Game.h"
#include "PlayerHarness.h"
#include "app/MainManager.h"

namespace tw::player_test {
namespace {

struct ScriptedTapAt {
    int framesAfterStart;  ///< frames after the one in which the character entered START_LEVEL
    bool right;            ///< the right half of the screen, else the left
};

// Found once by a run that tapped on position cues; the taps are fixed from then on.
const ScriptedTapAt SCRIPT[] = {
    {72, true},    // jump the gap
    {319, false},  // back from the wall: jump into the tube mouth
    // on the ledge, no tap: the spike injures, the character respawns
    {742, true},   // the gap again
    {989, false},  // the tube again
    {1078, false}, // jump the spike; the goal follows
};
constexpr int MAX_FRAMES = 60 * 60;
constexpr int COINS_IN_COURSE = 5;

struct RunResult {
    bool scored = false;
    int coins = 0;
    int timeBonus = 0;
    int attemptsBonus = 0;
    int finalScore = 0;
    std::vector<PlayerState> states;
    std::string errors;
};

RunResult PlayCourse() {
    ::testing::internal::CaptureStderr();
    GameSetup setup;
    setup.levelFile = FixtureMap("course");
    Game game(std::move(setup));
    Engine& engine = game.engine();
    ScriptedInput* input = game.script();
    engine.RunFrame();
    RunResult result;
    PlayerManager* player = PlayerManager::Instance();
    auto* log = player->Owner()->Add<StateLog>();
    player->PlayerEvent.Connect(log, &StateLog::Record);
    GamePlayManager* gameplay = GamePlayManager::Instance();
    GameDataManager* data = GameDataManager::Instance();
    data->SetCurrentLevel(PlayerHarness::LEVEL);
    MainManager::Instance()->SetMainState(MainState::GAME);
    bool scheduled = false;
    for (int i = 0; i < MAX_FRAMES && gameplay->currentState() != GamePlayState::SCORE_PANEL; ++i) {
        engine.RunFrame();
        if (scheduled || player->currentState != PlayerState::START_LEVEL) continue;
        const int start = static_cast<int>(engine.Frame());
        for (const ScriptedTapAt& t : SCRIPT)
            input->Tap(start + t.framesAfterStart,
                       t.right ? PlayerHarness::SCREEN_W * 0.9f : PlayerHarness::SCREEN_W * 0.1f,
                       PlayerHarness::SCREEN_H * 0.5f);
        scheduled = true;
    }
    result.scored = gameplay->currentState() == GamePlayState::SCORE_PANEL;
    result.coins = data->currentScore;
    result.timeBonus = data->timeBonus;
    result.attemptsBonus = data->attemptsBonus;
    result.finalScore = data->finalScore;
    result.states = log->states;
    result.errors = ::testing::internal::GetCapturedStderr();
    return result;
}

TEST(LevelRunTest, AScriptOfTapsPlaysTheCourseToTheScorePanelTheSameWayEachTime) {
    const RunResult first = PlayCourse();
    ASSERT_TRUE(first.scored) << first.errors;
    EXPECT_EQ(first.coins, COINS_IN_COURSE * GamePlayManager::COIN_SCORE);
    EXPECT_EQ(first.attemptsBonus, (GamePlayManager::LEVEL_ATTEMPTS - 1) * GameDataManager::TIME_BONUS_FACTOR)
        << "one respawn";
    EXPECT_GT(first.timeBonus, 0);
    EXPECT_EQ(first.finalScore, first.coins + first.timeBonus + first.attemptsBonus);
    auto count = [&first](PlayerState s) { return std::count(first.states.begin(), first.states.end(), s); };
    EXPECT_EQ(count(PlayerState::ON_TUBE_CHANGE_DIRECTION), 2) << "the tube, once per attempt";
    EXPECT_EQ(count(PlayerState::EXIT_TUBE), 2);
    EXPECT_EQ(count(PlayerState::INJURED), 1) << "the spike, the first time only";
    EXPECT_EQ(count(PlayerState::CONTINUE), 1);
    EXPECT_EQ(first.errors.find("rror"), std::string::npos) << first.errors;

    const RunResult second = PlayCourse();
    ASSERT_TRUE(second.scored);
    EXPECT_EQ(second.finalScore, first.finalScore);
    EXPECT_EQ(second.timeBonus, first.timeBonus);
    EXPECT_EQ(second.states, first.states);
    std::printf("[course] score %d = coins %d + time bonus %d + attempts bonus %d\n", first.finalScore,
                first.coins, first.timeBonus, first.attemptsBonus);
}

}  // namespace
}  // namespace tw::player_test
