// The level maker's and the sharer's commands of the program itself: --check-map on good and
// broken maps (one line per fault, exit 0 or 1), --solve, --map playing a map as a level, and
// --headless --replay stopping at the end of the replay's level with its exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "HeadlessGame.h"
#include "TempFolder.h"

namespace tw::reliability {
namespace {

namespace fs = std::filesystem;

std::string Map(const std::string& name) { return std::string(TAPWAY_FIXTURE_DIR) + "/maps/" + name; }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class MapAndReplayCommandTest : public ::testing::Test {
protected:
    ChildResult Tapway(const std::vector<std::string>& args) { return RunTapway(args, home.path().string()); }
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path file = home.path() / name;
        std::ofstream(file) << text;
        return file.string();
    }
    TempFolder home{"tapway-maps"};
};

TEST_F(MapAndReplayCommandTest, CheckMapNamesEachFaultOnALineOfItsOwn) {
    const struct {
        const char* file;
        std::vector<std::string> faults;  ///< a phrase of each fault line, in order
    } cases[] = {
        {"no_points.tmx", {"no object named 'Spawn'", "no object named 'Goal'"}},
        {"spawn_over_pit.tmx", {"Spawn point at cell (2, 3) is not above ground"}},
        {"unknown_class.tmx", {"the class 'CoinGold', which the game does not know"}},
        {"bad_limit.tmx", {"'durationInSeconds' is '0'"}},
        {"no_such_map.tmx", {"cannot be opened"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = Map(c.file);
        const ChildResult r = Tapway({"--check-map", path});
        ASSERT_TRUE(r.exited) << r.describe();
        EXPECT_EQ(r.code, 1) << r.describe();
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), c.faults.size() + 1) << r.out;  // and the count
        for (std::size_t i = 0; i < c.faults.size(); ++i) {
            EXPECT_EQ(lines[i].rfind(path + ": ", 0), 0u) << lines[i];
            EXPECT_NE(lines[i].find(c.faults[i]), std::string::npos) << lines[i];
        }
    }
}

TEST_F(MapAndReplayCommandTest, AGoodMapPassesAndTheSolverWinsIt) {
    const std::string path = Map("good.tmx");
    const ChildResult check = Tapway({"--check-map", path});
    ASSERT_TRUE(check.exited) << check.describe();
    EXPECT_EQ(check.code, 0) << check.describe();
    EXPECT_EQ(Lines(check.out), std::vector<std::string>{path + ": plays as a level (time limit 20 s)"});

    const ChildResult solved = Tapway({"--check-map", path, "--solve"});
    ASSERT_TRUE(solved.exited) << solved.describe();
    EXPECT_EQ(solved.code, 0) << solved.describe();
    EXPECT_NE(solved.out.find(": can be won in 1.27 s of its 20 s limit"), std::string::npos) << solved.out;

    const ChildResult walled = Tapway({"--check-map", Map("walled.tmx"), "--solve"});
    ASSERT_TRUE(walled.exited) << walled.describe();
    EXPECT_EQ(walled.code, 1) << walled.describe();
    EXPECT_NE(walled.out.find("no win found"), std::string::npos) << walled.out;
}

/// The line a cleared run of a level's stored replay prints: its header's total and play time.
std::string ClearedLine(int level) {
    std::map<std::string, std::string> headers;
    LoadTaps(ReplayPath(level), &headers);
    return "level " + std::to_string(level) + ": cleared, total " + headers["total"] + ", play time " +
           headers["seconds"] + " s";
}

TEST_F(MapAndReplayCommandTest, MapPlaysTheMapAsALevelOrSaysWhyNot) {
    // No taps: the runner runs into the goal by itself, so the replay ends cleared.
    const std::string none = Write("none.replay", "# no taps at all\n");
    const ChildResult played = Tapway({"--headless", "--map", Map("good.tmx"), "--replay", none});
    ASSERT_TRUE(played.exited) << played.describe();
    EXPECT_EQ(played.code, 0) << played.describe();
    EXPECT_EQ(Lines(played.out), std::vector<std::string>{"level 2: cleared, total 2960, play time 1.27 s"});

    const ChildResult broken = Tapway({"--headless", "--frames", "10", "--map", Map("no_points.tmx")});
    ASSERT_TRUE(broken.exited) << broken.describe();
    EXPECT_EQ(broken.code, 2) << broken.describe();
    const std::vector<std::string> lines = Lines(broken.err);
    ASSERT_EQ(lines.size(), 2u) << broken.err;
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("tapway: error: Level " + Map("no_points.tmx") + ": no object named", 0), 0u) << line;
}

TEST_F(MapAndReplayCommandTest, AHeadlessReplayStopsAtTheEndOfItsLevelWithItsExitCode) {
    // The level's own winning replay: cleared, exit 0, long before a run of --frames would end.
    const ChildResult won = Tapway({"--headless", "--replay", ReplayPath(1)});
    ASSERT_TRUE(won.exited) << won.describe();
    EXPECT_EQ(won.code, 0) << won.describe();
    EXPECT_EQ(Lines(won.out), std::vector<std::string>{ClearedLine(1)});

    // Only the tap on GO: the runner falls into the pit ahead and the clock runs out.
    const std::vector<ScriptedTap> taps = LoadTaps(ReplayPath(1));
    const std::string lost = Write("lost.replay", "# level=1\n" + FormatReplayLine(taps.front()) + "\n");
    const ChildResult r = Tapway({"--headless", "--replay", lost});
    ASSERT_TRUE(r.exited) << r.describe();
    EXPECT_EQ(r.code, 1) << r.describe();
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0].rfind("level 1: not cleared (time over), total ", 0), 0u) << lines[0];
}

TEST_F(MapAndReplayCommandTest, AScreenshotAReplayEndsBeforeFailsTheRunEvenWhenItIsCleared) {
    const fs::path shot = home.path() / "shot.png";
    const ChildResult taken = Tapway({"--headless", "--replay", ReplayPath(1), "--screenshot", shot.string(),
                                      "--at-frame", "10"});
    ASSERT_TRUE(taken.exited) << taken.describe();
    EXPECT_EQ(taken.code, 0) << taken.describe();
    EXPECT_TRUE(fs::exists(shot));
    fs::remove(shot);

    // The level ends long before frame 100000: cleared, and still no screenshot.
    const ChildResult late = Tapway({"--headless", "--replay", ReplayPath(1), "--screenshot", shot.string(),
                                     "--at-frame", "100000"});
    ASSERT_TRUE(late.exited) << late.describe();
    EXPECT_EQ(late.code, 1) << late.describe();
    EXPECT_EQ(Lines(late.out), std::vector<std::string>{ClearedLine(1)});
    const std::vector<std::string> lines = Lines(late.err);
    ASSERT_EQ(lines.size(), 1u) << late.err;
    EXPECT_NE(lines[0].find(shot.string() + ": the screenshot was not written"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("before frame 100000"), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(shot));
}

TEST_F(MapAndReplayCommandTest, ARecordingNamesItsLevelAndVersionAndReplaysToTheSameEnd) {
    // Recorded from the level's winning taps (a headless run records too), then replayed from the
    // recording alone: its header says which level to start.
    const std::string recording = (home.path() / "mine.replay").string();
    const ChildResult rec = Tapway({"--headless", "--level", "1", "--replay", ReplayPath(1), "--record", recording});
    ASSERT_TRUE(rec.exited) << rec.describe();
    EXPECT_EQ(rec.code, 0) << rec.describe();
    std::vector<ScriptedTap> taps;
    std::map<std::string, std::string> headers;
    std::string error;
    ASSERT_TRUE(LoadReplay(recording, taps, error, &headers)) << error;
    EXPECT_EQ(headers["level"], "1");
    EXPECT_EQ(headers["version"], TAPWAY_VERSION);
    EXPECT_EQ(taps.size(), LoadTaps(ReplayPath(1)).size());
    const ChildResult again = Tapway({"--headless", "--replay", recording});
    ASSERT_TRUE(again.exited) << again.describe();
    EXPECT_EQ(again.code, 0) << again.describe();
    EXPECT_EQ(Lines(again.out), std::vector<std::string>{ClearedLine(1)});
}

TEST_F(MapAndReplayCommandTest, ARunFromTheMenuByKeysRecordsItsLevelWhenItStarts) {
    // Down shows the focus on PLAY, Press opens the level select, Press starts level 1, a Press
    // once its instructions show is GO; then nothing more, so the clock runs out.
    const std::string keys = Write("keys.replay", "# start=menu\n3 down\n4 press\n150 press\n700 press\n");
    const std::string recording = (home.path() / "from-menu.replay").string();
    const ChildResult rec = Tapway({"--headless", "--replay", keys, "--record", recording});
    ASSERT_TRUE(rec.exited) << rec.describe();
    EXPECT_EQ(rec.code, 1) << rec.describe();
    const std::vector<std::string> lines = Lines(rec.out);
    ASSERT_EQ(lines.size(), 1u) << rec.out;
    EXPECT_EQ(lines[0].rfind("level 1: not cleared (time over), total 0, play time ", 0), 0u) << lines[0];

    std::vector<ScriptedTap> taps;
    std::map<std::string, std::string> headers;
    std::string error;
    ASSERT_TRUE(LoadReplay(recording, taps, error, &headers)) << error;
    EXPECT_EQ(headers["start"], "menu");
    EXPECT_EQ(headers["level"], "1") << "noted once the level started";
    ASSERT_EQ(taps.size(), 4u);
    EXPECT_EQ(taps[0].key, static_cast<int>(Key::Down));
    const ChildResult again = Tapway({"--headless", "--replay", recording});
    ASSERT_TRUE(again.exited) << again.describe();
    EXPECT_EQ(again.code, 1) << again.describe();
    EXPECT_EQ(again.out, rec.out) << "the recording plays the same run";
}

}  // namespace
}  // namespace tw::reliability
