// Replay files: parsing with errors that name the file and line, and a recording that reads back
// as the same taps.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/null/ScriptedInput.h"
#include "engine/replay/RecordingInput.h"
#include "engine/replay/ReplayFile.h"
#include "ScratchFolder.h"

namespace tw {
namespace {

// The unnamed stream is destroyed at the end of its statement, so the text is flushed and closed
// before the caller opens the path. Writing the same name again replaces the old text.
std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = TempPath(name);
    std::ofstream(path) << text;
    return path;
}

TEST(ReplayFile, ReadsTapsCommentsAndHeaders) {
    // Besides taps, the text mixes in a blank line, a CRLF ending, spaces around the fields and
    // two taps in one frame. None of these may be an error or shift a value.
    const std::string path = WriteFile("good.txt",
                                       "# total=1234 screen=960x640\n"
                                       "\n"
                                       "12 480 320\r\n"
                                       "  12 10.5 0\n"
                                       "# a comment between taps\n"
                                       "300 959 639\n"
                                       "301 left\n"
                                       "# level=4\n"
                                       "301  press \n");
    std::vector<ScriptedTap> taps;
    std::string error;
    std::map<std::string, std::string> headers;
    ASSERT_TRUE(LoadReplay(path, taps, error, &headers)) << error;
    ASSERT_EQ(taps.size(), 5u);
    // A key of -1 marks a tap with a position; a key line stores its Key value there instead.
    EXPECT_EQ(taps[2].key, -1);
    EXPECT_EQ(taps[3].key, static_cast<int>(Key::Left));
    EXPECT_EQ(taps[4].frame, 301);
    EXPECT_EQ(taps[4].key, static_cast<int>(Key::Press));
    EXPECT_EQ(headers["level"], "4");  // a header further down counts too
    EXPECT_EQ(taps[0].frame, 12);
    EXPECT_EQ(taps[1].x, 10.5f);
    EXPECT_EQ(taps[2].frame, 300);
    EXPECT_EQ(taps[2].y, 639.0f);
    EXPECT_EQ(headers["total"], "1234");
    EXPECT_EQ(headers["screen"], "960x640");
}

TEST(ReplayFile, TapsMoveToTheSamePlacesOnAnotherScreenAndStayOnTheirOwn) {
    const std::vector<ScriptedTap> recorded{
        {336, 480.0f, 204.0f}, {337, 240.0f, 320.0f}, {400, 0.1f, 639.9f}, {410, 0.0f, 0.0f, static_cast<int>(Key::Press)}};
    struct Case {
        const char* header;
        int width, height;
        bool moved;
        ScriptedTap second;  ///< where the second tap lands
    };
    // Each axis scales by its own ratio, so the shape of the screen need not match: on 2532x1170
    // the tap at 240, 320 lands at 240 * 2532 / 960 = 633 and 320 * 1170 / 640 = 585. An empty,
    // incomplete, zero or malformed header gives no ratio, so the taps stay put and the result is
    // false.
    const Case cases[] = {
        {"960x640", 960, 640, false, {337, 240.0f, 320.0f}},
        {"960x640", 1920, 1280, true, {337, 480.0f, 640.0f}},
        {"960x640", 2532, 1170, true, {337, 633.0f, 585.0f}},
        {"960x640", 480, 320, true, {337, 120.0f, 160.0f}},
        {"", 1920, 1280, false, {337, 240.0f, 320.0f}},
        {"960", 1920, 1280, false, {337, 240.0f, 320.0f}},
        {"0x640", 1920, 1280, false, {337, 240.0f, 320.0f}},
        {"960x640x2", 1920, 1280, false, {337, 240.0f, 320.0f}},
        {"wide", 1920, 1280, false, {337, 240.0f, 320.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " on " + std::to_string(c.width) + "x" + std::to_string(c.height));
        std::vector<ScriptedTap> taps = recorded;
        EXPECT_EQ(FitTapsToScreen(taps, c.header, c.width, c.height), c.moved);
        ASSERT_EQ(taps.size(), recorded.size());
        EXPECT_EQ(taps[1].frame, c.second.frame);
        EXPECT_FLOAT_EQ(taps[1].x, c.second.x);
        EXPECT_FLOAT_EQ(taps[1].y, c.second.y);
        // Frames never move, and on its own screen size a replay is untouched to the bit.
        for (std::size_t i = 0; i < taps.size(); ++i) EXPECT_EQ(taps[i].frame, recorded[i].frame);
        // Compared exactly, not as near floats: scaling by a ratio of 1 must not be able to
        // disturb a recorded position.
        if (!c.moved) {
            EXPECT_EQ(taps[2].x, recorded[2].x);
        }
        EXPECT_EQ(taps[3].key, recorded[3].key);  // a key has no place to move
        EXPECT_EQ(taps[3].x, 0.0f);
    }
}

TEST(ReplayFile, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;  ///< after "<path>:"
    };
    const Case cases[] = {
        {"1 2\n", "1: expected 'frame x y' or 'frame KEY' (KEY one of press, up, down, left, right, pause, back)"},
        {"# ok\n1 2 3 4\n", "2: expected 'frame x y' or 'frame KEY' (KEY one of press, up, down, left, right, pause, back)"},
        {"7 jump\n", "1: expected 'frame x y' or 'frame KEY' (KEY one of press, up, down, left, right, pause, back)"},
        {"7 escape\n", "1: expected 'frame x y' or 'frame KEY' (KEY one of press, up, down, left, right, pause, back)"},
        {"x press\n", "1: frame 'x' is not a whole number >= 0"},
        {"x 2 3\n", "1: frame 'x' is not a whole number >= 0"},
        {"-1 2 3\n", "1: frame '-1' is not a whole number >= 0"},
        {"1.5 2 3\n", "1: frame '1.5' is not a whole number >= 0"},
        {"99999999999 2 3\n", "1: frame '99999999999' is not a whole number >= 0"},
        {"1 2 nan\n", "1: position '2 nan' is not two numbers"},
        {"1 2px 3\n", "1: position '2px 3' is not two numbers"},
        {"10 1 1\n\n5 1 1\n", "3: frame 5 comes after frame 10"},
    };
    for (const Case& c : cases) {
        const std::string path = WriteFile("bad.txt", c.text);
        // The list starts with one tap so that the emptiness check below proves a failed load
        // clears what the caller passed in.
        std::vector<ScriptedTap> taps{{1, 1.0f, 1.0f}};
        std::string error;
        EXPECT_FALSE(LoadReplay(path, taps, error)) << c.text;
        EXPECT_EQ(error, path + ":" + c.error) << c.text;
        EXPECT_TRUE(taps.empty());
    }
}

TEST(ReplayFile, WrittenLinesReadBackTheSameTapsAndKeys) {
    std::vector<ScriptedTap> written = {{3, 0.1f, 639.99997f}};
    // All seven keys share frame 7, which is allowed because frames need only not decrease. Key
    // lines carry no position, so x and y are written as 0 and must read back as 0.
    for (Key k : {Key::Press, Key::Up, Key::Down, Key::Left, Key::Right, Key::Pause, Key::Back})
        written.push_back({7, 0.0f, 0.0f, static_cast<int>(k)});
    std::string text;
    for (const ScriptedTap& t : written) text += FormatReplayLine(t) + "\n";
    const std::string path = WriteFile("roundtrip.txt", text);
    std::vector<ScriptedTap> read;
    std::string error;
    ASSERT_TRUE(LoadReplay(path, read, error)) << error << "\n" << text;
    ASSERT_EQ(read.size(), written.size()) << text;
    // Positions are compared with EXPECT_EQ, so the text must hold enough digits to parse back to
    // the very same float.
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].frame, written[i].frame) << i;
        EXPECT_EQ(read[i].key, written[i].key) << i;
        EXPECT_EQ(read[i].x, written[i].x) << i;
        EXPECT_EQ(read[i].y, written[i].y) << i;
    }
    // Escape ends a run; a recording never keeps it.
    EXPECT_EQ(ReplayKeyName(Key::Escape), "");
}

TEST(ReplayFile, MissingFileSaysSo) {
    std::vector<ScriptedTap> taps;
    std::string error;
    const std::string path = TempPath("does-not-exist.txt");
    // A file left by an earlier run would make the load succeed; remove does nothing harmful when
    // there is none.
    std::filesystem::remove(path);
    EXPECT_FALSE(LoadReplay(path, taps, error));
    // rfind from position 0 finds the text only at the very start, so whatever follows the message
    // is left open.
    EXPECT_EQ(error.rfind(path + ": cannot open replay file", 0), 0u) << error;
}

TEST(ReplayFile, RecordingReadsBackAsTheSameTaps) {
    const std::vector<ScriptedTap> played = {{3, 100.25f, 200.0f}, {3, 1.0f, 1.0f}, {40, 0.1f, 639.9f}, {41, 7.0f, 8.0f}};
    auto script = std::make_unique<ScriptedInput>(played);
    // Plays the script as mouse presses; the touch path has its own test below.
    script->asTouches = false;
    const std::string path = TempPath("recorded.txt");
    {
        // The recorder lives in its own block so that it is finished with the file before
        // LoadReplay opens it.
        RecordingInput recorder(std::move(script), path, 960, 640);
        ASSERT_TRUE(recorder.recording());
        // Polling runs on past the last tap in frame 41, so the "frames" header of 50 shows the
        // length of the run and not the frame of the last tap.
        for (int frame = 1; frame <= 50; ++frame) {
            InputFrame in;
            recorder.Poll(frame, in);
        }
        EXPECT_EQ(recorder.tapsWritten(), 3);  // two taps in frame 3 make one press
    }
    std::vector<ScriptedTap> read;
    std::string error;
    std::map<std::string, std::string> headers;
    ASSERT_TRUE(LoadReplay(path, read, error, &headers)) << error;
    // Four scripted taps come back as three: the pair in frame 3 is one, while frames 40 and 41
    // stay separate presses although they are adjacent.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].frame, 3);
    EXPECT_EQ(read[0].x, 1.0f);  // the frame's last position, as the game saw it
    EXPECT_EQ(read[1].x, 0.1f);
    EXPECT_EQ(read[1].y, 639.9f);
    EXPECT_EQ(read[2].frame, 41);
    EXPECT_EQ(headers["screen"], "960x640");
    EXPECT_EQ(headers["frames"], "50");
}

TEST(ReplayFile, RecordingTouchesToo) {
    auto script = std::make_unique<ScriptedInput>(std::vector<ScriptedTap>{{2, 5.0f, 6.0f}});
    // The same recorder must turn a touch into an ordinary position line, with its frame and place
    // kept. Here it is built without a screen size.
    script->asTouches = true;
    const std::string path = TempPath("touches.txt");
    {
        RecordingInput recorder(std::move(script), path);
        for (int frame = 1; frame <= 3; ++frame) {
            InputFrame in;
            recorder.Poll(frame, in);
        }
    }
    std::vector<ScriptedTap> read;
    std::string error;
    ASSERT_TRUE(LoadReplay(path, read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].frame, 2);
    EXPECT_EQ(read[0].y, 6.0f);
}

TEST(ReplayFile, UnwritableRecordingPassesInputThrough) {
    auto script = std::make_unique<ScriptedInput>(std::vector<ScriptedTap>{{1, 5.0f, 6.0f}});
    // The folder does not exist, so the file cannot be created. The constructor must not fail over
    // that: recording() turns false and Poll still hands on the script's input, so the game stays
    // playable.
    RecordingInput recorder(std::move(script), "/nonexistent-folder/taps.txt");
    EXPECT_FALSE(recorder.recording());
    // One poll of frame 1 is enough, as the script's only tap falls there and must show as a press
    // of mouse button 0.
    InputFrame in;
    recorder.Poll(1, in);
    EXPECT_TRUE(in.mouseDown[0]);
}

}  // namespace
}  // namespace tw
