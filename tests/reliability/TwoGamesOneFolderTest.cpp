// Two games on one data folder would write over each other's saves (one pair in 186 tore the
// file). The game that starts second says so in one line and plays on without writing anything.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "ChildProcess.h"
#include "HeadlessGame.h"
#include "TempFolder.h"
#include "platform/files/FilePreferences.h"
#include "platform/files/FolderLock.h"

namespace tw::reliability {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A process that holds the folder as a running game does, until the write end of `release`
/// closes in the test.
pid_t HoldFolder(const fs::path& folder, const int ready[2], const int release[2]) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        FolderLock lock(folder.string());
        const char held = lock.Held() ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) ::_exit(3);
        char ignored = 0;
        while (::read(release[0], &ignored, 1) > 0) {
        }
        ::_exit(0);
    }
    return pid;
}

TEST(TwoGamesOneFolder, TheSecondGamePlaysALevelAndSavesNothing) {
    TempFolder home("tapway-two-games");
    const fs::path data = home.path() / "saves";
    fs::create_directories(data);
    { FilePreferences(data.string()).Set(GameDataManager::PREF_LEVELS_COMPLETED, 3); }
    const std::string saved = ReadText(data / FilePreferences::FILE_NAME);
    std::map<std::string, std::string> headers;
    ASSERT_FALSE(LoadTaps(ReplayPath(1), &headers).empty());
    const std::string frames = std::to_string(std::stoi(headers["panel_frame"]) + 60);

    int ready[2];
    int release[2];
    // Close-on-exec: the game under test must not keep the holder waiting.
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
    const pid_t first = HoldFolder(data, ready, release);
    ::close(ready[1]);
    ::close(release[0]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    // The level is played to its score panel, where a game that saves writes its best score.
    const ChildResult second = RunTapway({"--headless", "--data-dir", data.string(), "--level", "1", "--replay",
                                          ReplayPath(1), "--frames", frames},
                                         home.path().string());
    ::close(release[1]);
    ::close(ready[0]);
    int status = 0;
    ::waitpid(first, &status, 0);

    ASSERT_TRUE(second.exited && second.code == 0) << second.describe();
    const auto lines = second.errLines();
    ASSERT_EQ(lines.size(), 1u) << second.err;
    EXPECT_NE(lines[0].find("data folder: " + data.string() + " is in use by another game; this game plays without "
                            "saving"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(ReadText(data / FilePreferences::FILE_NAME), saved);
    EXPECT_FALSE(fs::exists(data / "analytics.jsonl"));
    EXPECT_FALSE(fs::exists(data / "prefs.txt.tmp"));

    // Once the first game has gone, the folder saves again.
    const ChildResult third = RunTapway({"--headless", "--data-dir", data.string(), "--level", "1", "--replay",
                                         ReplayPath(1), "--frames", frames},
                                        home.path().string());
    ASSERT_TRUE(third.exited && third.code == 0) << third.describe();
    EXPECT_EQ(third.err, "");
    EXPECT_NE(ReadText(data / FilePreferences::FILE_NAME).find("ScoreLevel_1="), std::string::npos);
}

}  // namespace
}  // namespace tw::reliability
