// The score tally: step sizes, coin sounds, totals and the record text.
#include <gtest/gtest.h>

#include "HudTestScene.h"

namespace tw {
namespace {

class ScoreTallyTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Open(engine);
        engine.RunFrame();
        scene.hud->SwitchPanel(GameDataManager::PANEL_SHOW_SCORE, true);
    }
    /// `record`: the saved data found the total above the level's best.
    void Tally(int coins, int timeBonus, int attemptsBonus, bool record = false) {
        scene.data->currentScore = coins;
        scene.data->timeBonus = timeBonus;
        scene.data->attemptsBonus = attemptsBonus;
        scene.data->newRecord = record;
        scene.tally->InitShowScore();
    }
    /// The values a line shows, one entry per change, until the tally has run for `frames`.
    std::vector<std::string> Watch(int line, int frames) {
        std::vector<std::string> seen{scene.tallyLines[static_cast<std::size_t>(line)]->Text()};
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame();
            const std::string& now = scene.tallyLines[static_cast<std::size_t>(line)]->Text();
            if (now != seen.back()) seen.push_back(now);
        }
        return seen;
    }

    Engine engine{EngineConfig{}};
    testing_ui::HudScene scene;
};

TEST_F(ScoreTallyTest, WorkedExampleOf150CountsByFiftyThenFiveWithCoinSoundsEveryTwenty) {
    Tally(40, 150, 0);
    EXPECT_EQ(scene.tallyLines[0]->Text(), "00150");
    testing_ui::RunFrames(engine, 29);  // the half-second pause
    EXPECT_EQ(scene.tallyLines[0]->Text(), "00150");
    std::vector<std::string> expected{"00150"};
    for (int v = 100; v >= 0; v -= 5) expected.push_back(ScoreText::ScoreToString(v, "00000"));
    EXPECT_EQ(Watch(0, 60), expected);
    EXPECT_EQ(testing_ui::CountPlayed("coin_00"), 6);  // at 100, 80, 60, 40, 20 and 0
    EXPECT_EQ(scene.tally->totalScore(), 190);
}

TEST_F(ScoreTallyTest, StepSizesAre500Above1000Then50Above100Then5) {
    Tally(0, 2450, 0);
    const std::vector<std::string> seen = Watch(0, 200);
    std::vector<int> steps;
    for (std::size_t i = 1; i < seen.size(); ++i) steps.push_back(std::stoi(seen[i - 1]) - std::stoi(seen[i]));
    std::vector<int> expected{500, 500, 500};          // 2450 -> 950
    expected.insert(expected.end(), 17, 50);            // 950 -> 100
    expected.insert(expected.end(), 20, 5);             // 100 -> 0
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(scene.tallyLines[2]->Text(), "02450");
}

TEST_F(ScoreTallyTest, BothBonusesAddUpAndANewBestShowsTheRecordWithAFanfare) {
    // The worked example of a finished level: 40 coin points, 1300 + 2450 bonus.
    Tally(40, 1300, 2450, true);
    EXPECT_FALSE(scene.record->IsShown());
    testing_ui::RunFrames(engine, 400);
    EXPECT_EQ(scene.tallyLines[0]->Text(), "00000");
    EXPECT_EQ(scene.tallyLines[1]->Text(), "00000");
    EXPECT_EQ(scene.tallyLines[2]->Text(), "03790");
    EXPECT_TRUE(scene.record->IsShown());
    EXPECT_EQ(testing_ui::CountPlayed("fanfare_00"), 1);
}

// The last record of any level may equal this total; only the saved data's verdict counts.
TEST_F(ScoreTallyTest, ATotalThatIsNotANewBestShowsNoRecord) {
    scene.data->finalScore = 3790;
    Tally(40, 1300, 2450, false);
    testing_ui::RunFrames(engine, 400);
    EXPECT_EQ(scene.tallyLines[2]->Text(), "03790");
    EXPECT_FALSE(scene.record->IsShown());
    EXPECT_EQ(testing_ui::CountPlayed("fanfare_00"), 0);
}

TEST_F(ScoreTallyTest, AZeroBonusEndsAtOnceWithoutSoundOrChange) {
    Tally(10, 0, 0);
    testing_ui::RunFrames(engine, 120);
    EXPECT_EQ(scene.tallyLines[0]->Text(), "00000");
    EXPECT_EQ(scene.tallyLines[2]->Text(), "00010");
    EXPECT_EQ(testing_ui::CountPlayed("coin_00"), 0);
}

TEST_F(ScoreTallyTest, TheSecondBonusWaitsForTheFirstAndAHalfSecond) {
    Tally(0, 100, 100);
    // 0.5 s pause, 20 frames for the first bonus, then 0.5 s before the second moves.
    testing_ui::RunFrames(engine, 30 + 20);
    EXPECT_EQ(scene.tallyLines[0]->Text(), "00000");
    EXPECT_EQ(scene.tallyLines[1]->Text(), "00100");
    testing_ui::RunFrames(engine, 25);
    EXPECT_EQ(scene.tallyLines[1]->Text(), "00100");
    testing_ui::RunFrames(engine, 30);
    EXPECT_NE(scene.tallyLines[1]->Text(), "00100");
}

TEST_F(ScoreTallyTest, ClosingThePanelAbandonsTheTally) {
    Tally(0, 500, 0);
    testing_ui::RunFrames(engine, 35);
    scene.hud->SwitchPanel(GameDataManager::PANEL_SHOW_SCORE, false);
    const std::string shown = scene.tallyLines[0]->Text();
    scene.hud->SwitchPanel(GameDataManager::PANEL_SHOW_SCORE, true);
    testing_ui::RunFrames(engine, 120);
    EXPECT_EQ(scene.tallyLines[0]->Text(), shown);
}

}  // namespace
}  // namespace tw
