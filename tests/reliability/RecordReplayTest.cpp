// A run recorded with --record plays back, from its file, to the same end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/replay/RecordingInput.h"
#include "HeadlessGame.h"
#include "TempFolder.h"

namespace tw::reliability {
namespace {

// Plays the level's stored taps once through a RecordingInput wrapped round the scripted input,
// then feeds the taps read back from the file to a fresh game. Equal frame counts as well as
// scores show that the timing survived too.
TEST(RecordReplay, ARecordedRunReplaysToTheSameScore) {
    constexpr int LEVEL = 3;
    const std::vector<ScriptedTap> taps = LoadTaps(ReplayPath(LEVEL));
    ASSERT_FALSE(taps.empty());
    const auto file = std::filesystem::temp_directory_path() / "tapway_record_replay_test.replay";

    // Declared outside the block so the result outlives the game. Leaving the block destroys the
    // game and the recorder handed to its engine, and a recording reaches its file only when the
    // recorder ends.
    PlayResult recorded;
    {
        HeadlessGame game(LEVEL, taps);
        game.engine().SetInput(std::make_unique<RecordingInput>(std::make_unique<ScriptedInput>(taps),
                                                                file.string(), SCREEN_WIDTH, SCREEN_HEIGHT));
        recorded = game.PlayToTheEnd();
    }
    // Two runs that both failed to score could also compare equal, so the first must have scored.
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

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RecordReplay, ARecordingReplacesItsFileOnlyWhenItEnds) {
    TempFolder folder("tapway-record");
    const auto file = folder.path() / "taps.replay";
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // ReadText takes its copy.
    std::ofstream(file) << "# an older recording\n5 1 1\n";
    const std::string before = ReadText(file);
    {
        // One tap at frame 2, inside the three frames polled below, so exactly one is written.
        RecordingInput recorder(std::make_unique<ScriptedInput>(std::vector<ScriptedTap>{{2, 5.0f, 6.0f}}),
                                file.string());
        ASSERT_TRUE(recorder.recording());
        for (int frame = 1; frame <= 3; ++frame) {
            InputFrame in;
            recorder.Poll(frame, in);
        }
        EXPECT_EQ(recorder.tapsWritten(), 1);
        EXPECT_EQ(ReadText(file), before) << "a kill now would lose the older recording";
    }
    EXPECT_FALSE(std::filesystem::exists(RecordingInput::TempPathFor(file.string())));
    const std::vector<ScriptedTap> taps = LoadTaps(file.string());
    ASSERT_EQ(taps.size(), 1u);
    // Frame 2 is the new tap; the older recording's was at frame 5.
    EXPECT_EQ(taps[0].frame, 2);
}

TEST(RecordReplay, ARecordingIntoADeviceOrAFolderIsRefusedInOneLine) {
    TempFolder folder("tapway-record");
    for (const std::string& target : {std::string("/dev/null"), folder.path().string()}) {
        SCOPED_TRACE(target);
        testing::internal::CaptureStderr();
        {
            // Built, polled and destroyed while stderr is captured, so a second message from any
            // of these steps would break the one-line count.
            RecordingInput recorder(std::make_unique<ScriptedInput>(std::vector<ScriptedTap>{{1, 5.0f, 6.0f}}), target);
            EXPECT_FALSE(recorder.recording());
            InputFrame in;
            recorder.Poll(1, in);
            // Refusing to record must not cost the player input: the wrapped tap still comes
            // through.
            EXPECT_TRUE(in.mouseDown[0]);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(target + ": cannot write the recording there (not a regular file)"), std::string::npos)
            << err;
    }
    EXPECT_TRUE(std::filesystem::exists("/dev/null"));
}

}  // namespace
}  // namespace tw::reliability
