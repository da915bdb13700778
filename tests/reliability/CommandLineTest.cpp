// The tapway program given bad values: it stops with exit code 2 and one line that names the
// option and the value; where the game can start anyway (a data folder that cannot be written, a
// recording that cannot be written) it plays on after one line. Never a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace tw::reliability {
namespace {

namespace fs = std::filesystem;

// Differs from the 1 of a failed screenshot and from the 126 and 127 that the child helpers use
// when the program cannot be run, so a missing binary is not taken for a proper refusal.
constexpr int EXIT_CANNOT_START = 2;
// Text because it goes straight into the argument list. The screenshot cases depend on its value:
// frame 31 must lie past the end, and one expected line says "a run of 30 frames".
constexpr const char* SHORT_RUN = "30";  // frames: enough to load the menu and save once

class CommandLineTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so tests do not share this folder, but the
    // cases looped over inside one test do.
    TempFolder home{"tapway-cli"};

    // The folder also serves as the data home, which keeps the saves of these runs away from the
    // user's own.
    ChildResult Tapway(const std::vector<std::string>& args) { return RunTapway(args, home.path().string()); }
};

// Looks for each word anywhere in the single line, in no set order. A wrong line count leaves only
// this helper, so the caller carries on with its own checks; ASSERT_EQ also requires that the
// function return void.
void ExpectOneLineNaming(const ChildResult& r, const std::vector<std::string>& words) {
    const auto lines = r.errLines();
    ASSERT_EQ(lines.size(), 1u) << r.describe();
    for (const std::string& w : words) EXPECT_NE(lines[0].find(w), std::string::npos) << "'" << w << "' in: " << lines[0];
}

TEST_F(CommandLineTest, EveryOptionWithABadValueStopsWithOneLineNamingIt) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> named;  ///< words the line must contain
    };
    // Never created, so the clash between --replay and --record has to be found from the paths
    // alone.
    const fs::path sameFile = home.path() / "taps.replay";
    // Several values sit just past a limit: 18446744073709551616 is 2^64, one more than 64
    // unsigned bits hold, and 479x320 is one pixel narrower than the 480x320 its message must
    // mention.
    const Case cases[] = {
        {{"--level", "0"}, {"--level", "'0'"}},
        {{"--level", "33"}, {"--level", "'33'"}},
        {{"--level", "three"}, {"--level", "'three'"}},
        {{"--level", "1.5"}, {"--level", "'1.5'"}},
        {{"--level", "99999999999999999999"}, {"--level", "'99999999999999999999'"}},
        {{"--level", ""}, {"--level"}},
        {{"--level"}, {"--level", "needs a value"}},
        {{"--frames", "-1"}, {"--frames", "'-1'"}},
        {{"--frames", "10x"}, {"--frames", "'10x'"}},
        {{"--frames"}, {"--frames", "needs a value"}},
        {{"--at-frame", "-5"}, {"--at-frame", "'-5'"}},
        {{"--at-frame", "soon"}, {"--at-frame", "'soon'"}},
        {{"--seed", "-1"}, {"--seed", "'-1'"}},
        {{"--seed", "18446744073709551616"}, {"--seed", "'18446744073709551616'"}},
        {{"--seed", "0x10"}, {"--seed", "'0x10'"}},
        {{"--ads", "maybe"}, {"--ads", "'maybe'"}},
        {{"--ads", ""}, {"--ads"}},
        {{"--ads"}, {"--ads", "needs a value"}},
        {{"--size", "960"}, {"--size", "'960'"}},
        {{"--size", "10x10"}, {"--size", "'10x10'"}},
        {{"--size", "479x320"}, {"--size", "480x320", "'479x320'"}},
        {{"--size", "640x319"}, {"--size", "'640x319'"}},
        {{"--size", "960x"}, {"--size", "'960x'"}},
        {{"--size", "x640"}, {"--size", "'x640'"}},
        {{"--size", "99999x99999"}, {"--size", "'99999x99999'"}},
        {{"--size", "960x640x2"}, {"--size", "'960x640x2'"}},
        {{"--size", "-960x640"}, {"--size", "'-960x640'"}},
        {{"--replay", ""}, {"--replay"}},
        {{"--replay"}, {"--replay", "needs a value"}},
        {{"--record", ""}, {"--record"}},
        {{"--screenshot", ""}, {"--screenshot"}},
        {{"--data-dir", ""}, {"--data-dir"}},
        {{"--data-dir"}, {"--data-dir", "needs a value"}},
        {{"--map"}, {"--map", "needs a value"}},
        {{"--map", ""}, {"--map", "needs a map file"}},
        {{"--check-map", ""}, {"--check-map", "needs a map file"}},
        {{"--solve"}, {"--solve", "--check-map"}},
        {{"--levle", "3"}, {"'--levle'"}},
        {{"-x"}, {"'-x'"}},
        {{"level"}, {"'level'"}},
        {{"--replay", sameFile.string(), "--record", sameFile.string()}, {"--replay", "--record", sameFile.string()}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        // The bad option comes after good ones, so the parser cannot stop early by luck.
        std::vector<std::string> args = {"--headless", "--frames", "1"};
        // Going last also leaves an option without its value truly at the end, as in --headless
        // --frames 1 --level. For the --frames rows it means a good value comes first and the
        // repeated, bad one must still be refused.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ChildResult r = Tapway(args);
        ASSERT_TRUE(r.exited) << r.describe();
        EXPECT_EQ(r.code, EXIT_CANNOT_START) << r.describe();
        ExpectOneLineNaming(r, c.named);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CommandLineTest, ReplayFilesThatCannotBeUsedStopWithOneLineNamingFileAndLine) {
    struct Case {
        const char* name;
        const char* text;  ///< nullptr: no file at all
        std::vector<std::string> named;
    };
    // The line number counts the header: in "frames going back" the # line is 1, frame 50 is on 2
    // and frame 40 on 3, hence :3:.
    const Case cases[] = {
        {"missing", nullptr, {"cannot open"}},
        {"not taps", "hello world\n", {":1:", "frame x y"}},
        {"frames going back", "# screen=960x640\n50 1 1\n40 1 1\n", {":3:", "frame 40"}},
        {"not a number", "12 480 nan\n", {":1:", "position"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = home.path() / (std::string(c.name) + ".replay");
        if (c.text) std::ofstream(file) << c.text;
        const ChildResult r = Tapway({"--headless", "--frames", "1", "--replay", file.string()});
        ASSERT_TRUE(r.exited) << r.describe();
        EXPECT_EQ(r.code, EXIT_CANNOT_START) << r.describe();
        std::vector<std::string> named = c.named;
        named.push_back(file.string());
        ExpectOneLineNaming(r, named);
    }
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(CommandLineTest, AReplayMustBeARegularFileOfAtMostSixteenMegabytes) {
    const fs::path folder = home.path() / "taps";
    fs::create_directory(folder);
    const fs::path pipe = home.path() / "pipe.replay";
    // Nothing ever opens the writing end, so a program that opened this pipe for plain reading
    // would block until the child's alarm killed it, and the exited check would fail.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path huge = home.path() / "huge.replay";
    std::ofstream(huge) << "1 2 3\n";
    // Grows the file with zero bytes to 16 * 1048576 + 1 = 16777217, one byte over the limit and
    // the number the message must show. The file still begins with a well-formed tap.
    fs::resize_file(huge, (16u << 20) + 1);
    struct Case {
        fs::path file;
        std::vector<std::string> named;
    };
    // /dev/zero has no end, so it has to be refused by its type before anything tries to read it
    // whole.
    const Case cases[] = {
        {folder, {"not a replay file (a folder)"}},
        {"/dev/zero", {"not a replay file (a device or pipe)"}},
        {pipe, {"not a replay file (a device or pipe)"}},
        {huge, {"16777217 bytes; replays are at most 16 MB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        const ChildResult r = Tapway({"--headless", "--frames", "1", "--replay", c.file.string()});
        ASSERT_TRUE(r.exited) << r.describe();
        EXPECT_EQ(r.code, EXIT_CANNOT_START) << r.describe();
        std::vector<std::string> named = c.named;
        named.push_back(c.file.string());
        ExpectOneLineNaming(r, named);
    }
}

TEST_F(CommandLineTest, ARecordingNeverWritesOverTheReplayItPlays) {
    const fs::path replay = home.path() / "taps.replay";
    const std::string taps = "# screen=960x640\n10 100 100\n";
    std::ofstream(replay) << taps;
    fs::create_symlink(replay, home.path() / "link.replay");
    // A hard link is a second name for the same file, with nothing in its path to resolve, so
    // comparing cleaned-up paths would miss it where it would catch the symbolic link.
    fs::create_hard_link(replay, home.path() / "hard.replay");
    // Has to exist for taps/../taps.replay to resolve when the system looks it up.
    fs::create_directory(home.path() / "taps");
    const std::string spellings[] = {
        (home.path() / "." / "taps.replay").string(),
        (home.path() / "taps" / ".." / "taps.replay").string(),
        (home.path() / "link.replay").string(),
        (home.path() / "hard.replay").string(),
    };
    for (const std::string& record : spellings) {
        SCOPED_TRACE(record);
        const ChildResult r = Tapway({"--headless", "--frames", "30", "--replay", replay.string(), "--record", record});
        ASSERT_TRUE(r.exited) << r.describe();
        EXPECT_EQ(r.code, EXIT_CANNOT_START) << r.describe();
        ExpectOneLineNaming(r, {"--record '" + record + "'", "--replay '" + replay.string() + "'"});
        // The exit code alone would not show a replay emptied by opening the recording before the
        // check.
        EXPECT_EQ(ReadText(replay), taps);
    }
}

TEST_F(CommandLineTest, OutputsThatCannotBeWrittenCostOneLineAndThePlayGoesOn) {
    const fs::path nowhere = home.path() / "no such folder";
    // An ordinary file in a folder's place blocks writing even for root, whom permission bits
    // would not stop.
    const fs::path aFile = home.path() / "a file";
    std::ofstream(aFile) << "not a folder";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::vector<std::string> named;
    };
    // Frames count from 1 here, so 0 and 31 fall just outside a run of 30, while 2 is reached and
    // the fault lies in the path. Writing to /dev/full fails with the system's out-of-space error,
    // the text expected in parentheses.
    const Case cases[] = {
        {"recording into a missing folder", {"--record", (nowhere / "taps.replay").string()}, 0,
         {(nowhere / "taps.replay").string(), "recording"}},
        {"data folder where a file is", {"--data-dir", aFile.string()}, 0, {aFile.string(), "--data-dir"}},
        {"data folder below a file", {"--data-dir", (aFile / "saves").string()}, 0, {(aFile / "saves").string()}},
        {"screenshot into a missing folder", {"--screenshot", (nowhere / "shot.png").string(), "--at-frame", "2"}, 1,
         {(nowhere / "shot.png").string(), "screenshot"}},
        // A screenshot asked for and not written is a failed run.
        {"screenshot onto a full disk", {"--screenshot", "/dev/full", "--at-frame", "2"}, 1,
         {"/dev/full", "cannot write the screenshot (No space left on device)"}},
        {"screenshot at frame 0", {"--screenshot", (home.path() / "shot.png").string(), "--at-frame", "0"}, 1,
         {(home.path() / "shot.png").string(), "screenshot", "frame 0"}},
        {"screenshot after the last frame", {"--screenshot", (home.path() / "shot.png").string(), "--at-frame", "31"}, 1,
         {(home.path() / "shot.png").string(), "screenshot", "frame 31 of a run of 30 frames"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--headless", "--frames", SHORT_RUN};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ChildResult r = Tapway(args);
        ASSERT_TRUE(r.exited) << r.describe();
        EXPECT_EQ(r.code, c.code) << r.describe();
        ExpectOneLineNaming(r, c.named);
    }
}

TEST_F(CommandLineTest, NoDisplayStopsWithOneLineSayingWhatToDo) {
    // The callback runs after RunTapway has set the dummy video driver and replaces it with a name
    // SDL does not know. --headless is left out, so the program has to try for a display.
    const ChildResult r = RunTapway({"--frames", "1"}, home.path().string(), [] {
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    });
    ASSERT_TRUE(r.exited) << r.describe();
    EXPECT_EQ(r.code, EXIT_CANNOT_START) << r.describe();
    ExpectOneLineNaming(r, {"display", "--headless"});
}

TEST_F(CommandLineTest, HelpIsTrueToTheOptionsItLists) {
    const ChildResult r = Tapway({"--help"});
    ASSERT_TRUE(r.exited) << r.describe();
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    // Every option the help lists is accepted with its example value.
    const std::vector<std::vector<std::string>> listed = {
        {"--level", "3"}, {"--frames", "2"}, {"--at-frame", "1"}, {"--offline"}, {"--ads", "fail"},
        {"--mute"}, {"--size", "480x320"}, {"--seed", "7"}, {"--data-dir", (home.path() / "saves").string()},
    };
    for (const auto& option : listed) {
        SCOPED_TRACE(option[0]);
        // This goes from the table to the help text only: an option added to the help needs its
        // own row here to be tried.
        EXPECT_NE(r.out.find(option[0]), std::string::npos);
        std::vector<std::string> args = {"--headless", "--frames", "2"};
        args.insert(args.end(), option.begin(), option.end());
        const ChildResult run = Tapway(args);
        ASSERT_TRUE(run.exited) << run.describe();
        EXPECT_EQ(run.code, 0) << run.describe();
    }
}

}  // namespace
}  // namespace tw::reliability
