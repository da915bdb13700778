// The whole game on a data folder it cannot write: a level is played to its score panel, the
// score is kept for the rest of the run, and the only sign is one warning line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BrokenFolders.h"
#include "ChildProcess.h"
#include "HeadlessGame.h"
#include "TempFolder.h"
#include "platform/files/FilePreferences.h"

namespace tw::reliability {
namespace {

namespace fs = std::filesystem;

// Exit code by which the child says the folder could not be broken, kept apart from 0 so the
// parent can pass over that case.
constexpr int CANNOT_BREAK_HERE = 77;

TEST(UnwritableFolderGame, ALevelIsPlayedToItsScoreWithOneWarningLine) {
    const int level = 1;
    const std::vector<ScriptedTap> taps = LoadTaps(ReplayPath(level));
    ASSERT_FALSE(taps.empty()) << ReplayPath(level);
    struct Case {
        const char* name;
        bool (*breakFolder)(const fs::path&);
        const char* reason;
    };
    // Each reason is a piece of the system's error text that the warning must contain. The
    // full-disk lambda fills the disk only once it is mounted, and the comma makes it return true
    // then.
    const Case cases[] = {
        {"read-only folder", MakeReadOnlyForThisProcess, "Permission denied"},
        {"full disk", [](const fs::path& f) { return MountTinyDisk(f) && (FillDisk(f), true); }, "No space left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("tapway-game-saves");
        const fs::path file = folder.path() / FilePreferences::FILE_NAME;
        const ChildResult r = RunChild([&] {
            if (!c.breakFolder(folder.path())) {
                std::printf("the folder cannot be broken on this machine\n");
                // _exit does not flush stdio buffers, so without this the printed line would never
                // reach r.out.
                std::fflush(stdout);
                ::_exit(CANNOT_BREAK_HERE);
            }
            SetLogQuiet(true);
            HeadlessGame game(level, taps, std::make_unique<FilePreferences>(folder.path().string()));
            const PlayResult result = game.PlayToTheEnd();
            std::printf("scored=%d score=%d frames=%lld\n", result.scored, result.score, result.frames);
            std::fflush(stdout);
            ::_exit(0);
        });
        std::printf("%s: %s", c.name, r.out.c_str());
        if (r.exited && r.code == CANNOT_BREAK_HERE) continue;
        ASSERT_TRUE(r.exited && r.code == 0) << r.describe();
        // The child prints, say, "scored=1 score=250 frames=900": the first search wants the score
        // panel reached, the second refuses a score of zero.
        EXPECT_NE(r.out.find("scored=1 score="), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("score=0 "), std::string::npos) << r.out;
        const auto lines = r.errLines();
        // Exactly one line: a warning repeated on a later save, or other output on stderr, fails
        // the case too.
        ASSERT_EQ(lines.size(), 1u) << r.err;
        EXPECT_NE(lines[0].find("cannot save " + file.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
}

}  // namespace
}  // namespace tw::reliability
