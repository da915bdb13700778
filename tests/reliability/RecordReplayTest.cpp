// A run recorded with --record plays back, from its file, to the same end.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/replay/RecordingInput.h"
#include "HeadlessGame.h"

namespace tw::reliability {
namespace {

TEST(RecordReplay, ARecordedRunReplaysToTheSameScore) {
    constexpr int LEVEL = 3;
    const std::vector<ScriptedTap> taps = LoadTaps(ReplayPath(LEVEL));
    ASSERT_FALSE(taps.empty());
    const auto file = std::filesystem::temp_directory_path() / "tapway_record_replay_test.replay";

    PlayResult recorded;
    {
        HeadlessGame game(LEVEL, taps);
        game.engine().SetInput(std::make_unique<RecordingInput>(std::make_unique<ScriptedInput>(taps),
                                                                file.string(), SCREEN_WIDTH, SCREEN_HEIGHT));
        recorded = game.PlayToTheEnd();
    }
    ASSERT_TRUE(recorded.scored);

    const std::vector<ScriptedTap> played = LoadTaps(file.string());
    ASSERT_EQ(played.size(), taps.size());
    HeadlessGame replay(LEVEL, played);
    const PlayResult again = replay.PlayToTheEnd();
    std::filesystem::remove(file);
    EXPECT_TRUE(again.scored);
    EXPECT_EQ(again.score, recorded.score);
    EXPECT_EQ(again.frames, recorded.frames);
}

}  // namespace
}  // namespace tw::reliability
