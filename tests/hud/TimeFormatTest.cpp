// The fifteen time formats of the countdown and the four digit formats of the number display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "hud/ScoreText.h"
#include "hud/CountDownTimer.h"
#include "engine/api/Sprites.h"

namespace tw {
namespace {

// Checks how seconds and scores become text, comparing whole strings exactly. The table rows pair
// a format key with the text expected at 125, 65.25, 0 and 3600 seconds, and one loop runs each
// row through FloatToTime. Keys without an entry must give an empty string. The second half does
// the same for ScoreToString, then puts a ScoreText beside a TextMesh on one scene object and
// reads back what the score writes there.
struct TimeCase {
    const char* key;
    const char* at125;
    const char* at65_25;
    const char* at0;
    const char* at3600;
};

// Keys with no minutes part show seconds modulo 60, so 125 gives "05" and 3600 gives "00"; "000"
// and "0000" count total seconds instead. Fractions are cut, not rounded: 65.25 gives "05:2".
// Minutes run past 59, so an hour is "60:00". The seconds-only keys print their dot as a colon.
const std::vector<TimeCase> TIME_CASES = {
    {"000", "125", "065", "000", "3600"},
    {"0000", "0125", "0065", "0000", "3600"},
    {"00.0", "05:0", "05:2", "00:0", "00:0"},
    {"#0.0", "5:0", "5:2", "0:0", "0:0"},
    {"00.00", "05:00", "05:25", "00:00", "00:00"},
    {"00.000", "05:000", "05:250", "00:000", "00:000"},
    {"#00.000", "05:000", "05:250", "00:000", "00:000"},
    {"#0:00", "2:05", "1:05", "0:00", "60:00"},
    {"#00:00", "02:05", "01:05", "00:00", "60:00"},
    {"0:00.0", "2:05.0", "1:05.2", "0:00.0", "60:00.0"},
    {"#0:00.0", "2:05.0", "1:05.2", "0:00.0", "60:00.0"},
    {"0:00.00", "2:05.00", "1:05.25", "0:00.00", "60:00.00"},
    {"#0:00.00", "2:05.00", "1:05.25", "0:00.00", "60:00.00"},
    {"0:00.000", "2:05.000", "1:05.250", "0:00.000", "60:00.000"},
    {"#0:00.000", "2:05.000", "1:05.250", "0:00.000", "60:00.000"},
};

TEST(FloatToTime, EveryKeyAtTheFourReferenceTimes) {
    for (const TimeCase& c : TIME_CASES) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(CountDownTimer::FloatToTime(125.0f, c.key), c.at125);
        EXPECT_EQ(CountDownTimer::FloatToTime(65.25f, c.key), c.at65_25);
        EXPECT_EQ(CountDownTimer::FloatToTime(0.0f, c.key), c.at0);
        EXPECT_EQ(CountDownTimer::FloatToTime(3600.0f, c.key), c.at3600);
    }
}

TEST(FloatToTime, KeysOutsideTheTableGiveNoString) {
    // The last key is "000" with a trailing space: a key has to match as a whole, and near misses
    // get no fallback format.
    for (const char* key : {"", "00", "0:00", "#0:0", "000 "}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(CountDownTimer::FloatToTime(125.0f, key), "");
    }
}

TEST(FloatToTime, UsesTheTimersOwnFormat) {
    CountDownTimer timer;
    // The overload without a key reads this field at the call; 61 s is one minute and one second,
    // hence "1:01".
    timer.countDownFormat = "#0:00";
    EXPECT_EQ(timer.FloatToTime(61.0f), "1:01");
}

struct ScoreCase {
    const char* key;
    const char* seven;
    const char* thousand250;
};

TEST(ScoreToString, TheFourKeys) {
    // The number of zeros is a minimum width and cuts nothing off: 1250 keeps its four digits
    // under "00" and gains a zero under "00000".
    const std::vector<ScoreCase> cases = {
        {"00", "07", "1250"}, {"000", "007", "1250"}, {"0000", "0007", "1250"}, {"00000", "00007", "01250"}};
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ScoreText::ScoreToString(7, c.key), c.seven);
        EXPECT_EQ(ScoreText::ScoreToString(1250, c.key), c.thousand250);
    }
    EXPECT_EQ(ScoreText::ScoreToString(7, "0"), "");
    EXPECT_EQ(ScoreText::ScoreToString(7, ""), "");
    EXPECT_EQ(ScoreText::ScoreToString(7, "#00"), "");
}

class ScoreDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.OpenSceneNow("s", 0, [&](Scene& s) {
            SceneObject* o = s.CreateObject("Score");
            text = o->Add<TextMesh>();
            score = o->Add<ScoreText>();
        });
    }
    Engine engine{EngineConfig{}};
    TextMesh* text = nullptr;
    ScoreText* score = nullptr;
};

TEST_F(ScoreDisplayTest, UpdateScoreWritesAtLeastThePatternsDigits) {
    score->scoreFormat = "000";
    score->UpdateScore(0);
    EXPECT_EQ(text->Text(), "000");
    // The format is read at each update, so a change between two calls takes effect without any
    // further setup.
    score->scoreFormat = "00000";
    score->UpdateScore(123456);
    EXPECT_EQ(text->Text(), "123456");
}

TEST_F(ScoreDisplayTest, AnUnknownKeyLeavesOnlyTheFixedText) {
    score->scoreFormat = "0";
    score->UpdateScore(5);
    EXPECT_EQ(text->Text(), "");
    // The fixed text stays, trailing spaces included, and the number part is empty because "0" is
    // no known key.
    score->AddTextToScore("level   ", 3);
    EXPECT_EQ(text->Text(), "level   ");
    score->scoreFormat = "00";
    score->AddTextToScore("level   ", 3);
    EXPECT_EQ(text->Text(), "level   03");
}

}  // namespace
}  // namespace tw
