// Progress and saved data: the first start, the score panel's save (the worked example), the
// unlock rules online and offline, best scores and the level number's bounds.
#include <climits>

#include "GameplayTestScene.h"
#include "gameplay/SavedProgress.h"
#include "engine/api/Ui.h"

namespace tw {
namespace {

using testing_gameplay::GameplayTest;
using testing_gameplay::RunUntil;

// Plays levels in a test scene with an in-memory store and checks how coins, time left and
// continues become a final score, a saved best and an unlocked count. Most tests go through
// FinishLevel, which reaches the goal, fixes the score and the clock there and runs on to the
// score panel; the results are then read from scene.data, the store and the level buttons. The
// unlocked count exists twice, in scene.data and in the store under this key, and offline only the
// first one moves. Tests of damaged or older progress write the store directly, before the step
// that reads it.
constexpr const char* LEVELS = GameDataManager::PREF_LEVELS_COMPLETED;

class GameDataManagerTest : public GameplayTest {
protected:
    /// Shows the level select's buttons of `levels`, as if they had been unlocked before.
    void ShowButtons(std::initializer_list<int> levels) {
        // Levels count from 1 and the list from 0, so level 1 is index 0. A level of 0 would turn
        // into a huge index, so callers pass 1 or more.
        for (int level : levels) scene.data->buttonList[static_cast<std::size_t>(level - 1)]->Owner()->Show();
    }
    bool ButtonShown(int level) const {
        return scene.data->buttonList[static_cast<std::size_t>(level - 1)]->Owner()->IsShown();
    }

    /// Plays `level` to its score panel with `coins` points, `secondsLeft` on the countdown and
    /// `continues` continues on the way.
    void FinishLevel(int level, int coins, int secondsLeft, int continues) {
        EnterLevel(level);
        RunToPlaying();
        // Each continue has to bring the game back to PLAYING before the next is reported. Each
        // one lowers the attempts bonus by 25.
        for (int i = 0; i < continues; ++i) {
            Report(PlayerState::CONTINUE);
            // A failed ASSERT leaves only this helper; the calling test goes on with its own
            // checks.
            ASSERT_TRUE(RunUntil(engine, [&] { return scene.gameplay->currentState() == GamePlayState::PLAYING; }));
        }
        // The probe acts on a new tile only: off the goal of an earlier run first.
        scene.PlaceCharacter(1, 1);
        // Gives the probe time to register the neutral tile, so that the goal counts as a new one.
        testing_gameplay::RunSeconds(engine, 0.1f);
        scene.PlaceCharacter(FLOW_GOAL_X, FLOW_GOAL_Y);
        ASSERT_TRUE(RunUntil(engine, [&] { return scene.gameplay->currentState() == GamePlayState::IN_GOAL; }));
        // Set between IN_GOAL and SCORE_PANEL: late enough that coins and seconds from the way no
        // longer matter, early enough for the bonuses to be worked out from these values.
        scene.data->currentScore = coins;
        // The countdown stops before its value is set, otherwise it could tick on and change the
        // time bonus.
        scene.timer->StopCountDown();
        scene.timer->SetCurrentSeconds(secondsLeft);
        ASSERT_TRUE(RunUntil(engine, [&] { return scene.gameplay->currentState() == GamePlayState::SCORE_PANEL; }));
    }
};

TEST_F(GameDataManagerTest, TheFirstStartUnlocksLevelOneAndReportsIt) {
    EXPECT_EQ(scene.prefs().values.at(LEVELS), 1);
    EXPECT_EQ(scene.data->levelsCompleted(), 1);
    // An ASSERT, because the next lines index the first event.
    ASSERT_EQ(scene.Tracker().events.size(), 1u);
    EXPECT_EQ(scene.Tracker().events[0].name, GameDataManager::ANALYTICS_GAME_PROGRESS);
    EXPECT_EQ(scene.Tracker().events[0].values, (std::map<std::string, int>{{LEVELS, 1}}));
    EXPECT_EQ(scene.data->totalLevels(), 32);
    // Two groups of 16 levels add up to the 32 above.
    EXPECT_EQ(scene.data->levelAmountArray, (std::vector<int>{16, 16}));
}

class WorkedExampleTest : public GameDataManagerTest, public ::testing::WithParamInterface<bool> {};

// Level 3, 40 coin points, 52 s left, 2 continues: 40 + 1300 + 2450 = 3790.
TEST_P(WorkedExampleTest, TheScorePanelSavesTheBestAndUnlocksOnlyWhenOnline) {
    const bool online = GetParam();
    scene.Services().network = online ? NetworkState::CarrierData
                                 : NetworkState::None;
    ASSERT_EQ(scene.data->buttonList.size(), 32u) << "the level select made a button per level";
    // 5 and 6 are shown beforehand so that the test can see them hidden again; on a fresh start
    // they would be hidden anyway.
    ShowButtons({5, 6});
    ASSERT_FALSE(ButtonShown(4)) << "locked at the first start";
    FinishLevel(3, 40, 52, 2);
    // 25 points a second: 52 * 25 = 1300.
    EXPECT_EQ(scene.data->timeBonus, 1300);
    // 2500 without continues, less 25 for each of the two.
    EXPECT_EQ(scene.data->attemptsBonus, 2450);
    EXPECT_EQ(scene.data->currentScore, 40) << "the coin points themselves stay";
    EXPECT_EQ(scene.data->finalScore, 3790);
    EXPECT_TRUE(scene.data->newRecord);
    EXPECT_EQ(scene.prefs().values.at("ScoreLevel_3"), 3790) << "a best score is saved offline too";
    // Offline the store keeps the 1 written at the first start, while the count in memory goes up
    // to 4 in both cases.
    EXPECT_EQ(scene.prefs().values.at(LEVELS), online ? 4 : 1);
    EXPECT_EQ(scene.data->levelsCompleted(), 4);
    // The grid shows the next level and hides those past the unlocked count, either way.
    EXPECT_TRUE(ButtonShown(4));
    EXPECT_FALSE(ButtonShown(5));
    EXPECT_FALSE(ButtonShown(6));
    EXPECT_FALSE(scene.data->endGame);
}

INSTANTIATE_TEST_SUITE_P(Network, WorkedExampleTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Online" : "Offline"; });

// A kill between two writes used to keep the unlock and lose the best score.
TEST_F(GameDataManagerTest, ALevelResultIsOneWriteOfWhatChanged) {
    // A local network counts as online here, since the unlock is expected in the store.
    scene.Services().network = NetworkState::LocalNetwork;
    struct Case {
        const char* name;
        int level;
        int secondsLeft;
        int writes;
        std::map<std::string, int> saved;  ///< what the store holds afterwards, in part
    };
    // The order matters, as each case builds on the store the one before left. The second total is
    // 3865 against 3840, one second better. The third is 40 + 250 + 2500 = 2790, which beats
    // nothing and unlocks nothing, so no write is expected.
    const Case cases[] = {
        {"an unlock and a best", 3, 52, 1, {{LEVELS, 4}, {"ScoreLevel_3", 40 + 1300 + 2500}}},
        {"the same level again, a better best", 3, 53, 1, {{LEVELS, 4}, {"ScoreLevel_3", 40 + 1325 + 2500}}},
        {"the same level again, nothing better", 3, 10, 0, {{LEVELS, 4}, {"ScoreLevel_3", 40 + 1325 + 2500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter runs on from case to case, so only the difference says what this result
        // wrote.
        const int before = scene.prefs().writes;
        FinishLevel(c.level, 40, c.secondsLeft, 0);
        EXPECT_EQ(scene.prefs().writes - before, c.writes);
        for (const auto& [key, value] : c.saved) EXPECT_EQ(scene.prefs().values.at(key), value) << key;
        scene.main->SetMainState(MainState::MENU);
        // Waits out the fade, so the next case enters its level from a settled menu.
        ASSERT_TRUE(RunUntil(engine, [&] { return !scene.fadeRoot->IsShown(); }));
    }
}

/// A store whose file passed its checksum but holds values no game wrote.
class DamagedProgressTest : public GameDataManagerTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // Filled in before the base SetUp, which starts the game and with it the reading and
        // repair of the store. It goes through the engine because the scene is not set up yet. The
        // cast to a reference throws if the store is of another type.
        dynamic_cast<MemoryPreferences&>(engine.Prefs()).values = {
            {LEVELS, GetParam()}, {"ScoreLevel_2", GetParam()}, {"ScoreLevel_3", 900}};
        GameDataManagerTest::SetUp();
    }
};

TEST_P(DamagedProgressTest, LevelOneStaysOpenAndNoScoreShowsBelowZero) {
    // 0, -5 and INT_MIN all read as 1, the lowest count there is.
    EXPECT_EQ(scene.data->levelsCompleted(), 1);
    EXPECT_EQ(scene.prefs().values.at(LEVELS), 1) << "the store is repaired at start";
    // The same three values read as a best of 0, so the first real result on this level is a
    // record.
    EXPECT_EQ(SavedProgress::BestScore(2), 0);
    EXPECT_EQ(SavedProgress::BestScore(3), 900);
    scene.Services().network = NetworkState::LocalNetwork;
    FinishLevel(2, 10, 1, 0);
    EXPECT_TRUE(scene.data->newRecord);
    EXPECT_EQ(scene.prefs().values.at("ScoreLevel_2"), 10 + 25 + 2500);
    // Finishing level 2 from a count of 1 opens level 3, the same as on an undamaged store.
    EXPECT_EQ(scene.prefs().values.at(LEVELS), 3);
    EXPECT_TRUE(ButtonShown(3));
    EXPECT_FALSE(ButtonShown(4));
}

INSTANTIATE_TEST_SUITE_P(Values, DamagedProgressTest, ::testing::Values(0, -5, INT_MIN),
                         [](const ::testing::TestParamInfo<int>& p) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so a minus sign has to be spelled out.
                             return p.param == 0 ? std::string("Zero")
                                                 : p.param == -5 ? std::string("MinusFive") : std::string("IntMin");
                         });

TEST_F(GameDataManagerTest, SavedValuesReadBackWithinTheirRanges) {
    struct Case {
        int saved;
        int levels;  ///< LevelsCompleted as read, of 32
        int best;    ///< ScoreLevel_1 as read
    };
    // The same number goes under both keys to show that the ranges differ. The count is held to
    // 1..32, while a best score has only the lower bound 0: 33 reads as 32 levels but as a best of
    // 33.
    for (const Case c : {Case{1, 1, 1}, Case{32, 32, 32}, Case{33, 32, 33}, Case{INT_MAX, 32, INT_MAX},
                         Case{-1, 1, 0}, Case{INT_MIN, 1, 0}}) {
        SCOPED_TRACE(c.saved);
        scene.prefs().values = {{LEVELS, c.saved}, {"ScoreLevel_1", c.saved}};
        EXPECT_EQ(SavedProgress::LevelsCompleted(32), c.levels);
        EXPECT_EQ(SavedProgress::BestScore(1), c.best);
    }
    // With no keys at all, the reads fall back to one open level and a best of 0.
    scene.prefs().values.clear();
    EXPECT_EQ(SavedProgress::LevelsCompleted(32), 1);
    EXPECT_EQ(SavedProgress::BestScore(1), 0);
}

TEST_F(GameDataManagerTest, ATotalEqualToTheBestIsNoRecord) {
    // Exactly the total of the worked example: 40 + 1300 + 2450. The comparison is strict, so
    // reaching the best again is not enough.
    scene.prefs().values["ScoreLevel_3"] = 3790;
    FinishLevel(3, 40, 52, 2);
    EXPECT_FALSE(scene.data->newRecord);
    // finalScore is filled in for a record only; otherwise it stays 0.
    EXPECT_EQ(scene.data->finalScore, 0);
    EXPECT_EQ(scene.prefs().values.at("ScoreLevel_3"), 3790);
}

TEST_F(GameDataManagerTest, ReplayingAnOlderLevelKeepsTheUnlockedCountButMayBeatTheBest) {
    scene.prefs().values[LEVELS] = 10;
    scene.prefs().values["ScoreLevel_2"] = 100;
    FinishLevel(2, 0, 10, 0);
    // Level 2 alone would unlock 3, which is below 10, so the saved count is left as it is.
    EXPECT_EQ(scene.prefs().values.at(LEVELS), 10);
    // 10 seconds give 250, and with no coins and no continues the total of 2750 beats the old 100.
    EXPECT_EQ(scene.prefs().values.at("ScoreLevel_2"), 250 + 2500);
}

// Offline, replaying an older level used to set the count to that level + 1 and hide the levels
// unlocked earlier in the same run.
class UnlockedCountTest : public GameDataManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnlockedCountTest, NeverGoesDownWithinARun) {
    const bool online = GetParam();
    scene.Services().network = online ? NetworkState::LocalNetwork : NetworkState::None;
    ShowButtons({2, 3, 4, 5});  // as if unlocked before
    FinishLevel(5, 0, 10, 0);
    ASSERT_EQ(scene.data->levelsCompleted(), 6);
    // Taken alone these replays would unlock 3, 6 and 4; the count must stay at 6 after each of
    // them.
    for (int replayed : {2, 5, 3}) {
        SCOPED_TRACE("then level " + std::to_string(replayed));
        scene.main->SetMainState(MainState::MENU);
        ASSERT_TRUE(RunUntil(engine, [&] { return !scene.fadeRoot->IsShown(); }));
        FinishLevel(replayed, 0, 10, 0);
        EXPECT_EQ(scene.data->levelsCompleted(), 6);
        // Level 6 was not among the buttons shown beforehand: finishing level 5 opened it, and the
        // replays must not close it.
        for (int level = 1; level <= 6; ++level) EXPECT_TRUE(ButtonShown(level)) << "level " << level;
        EXPECT_FALSE(ButtonShown(7));
        EXPECT_FALSE(ButtonShown(8));
        EXPECT_EQ(scene.prefs().values.at(LEVELS), online ? 6 : 1) << "saved only online";
    }
}

INSTANTIATE_TEST_SUITE_P(Network, UnlockedCountTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Online" : "Offline"; });

TEST_F(GameDataManagerTest, FinishingTheLastLevelEndsTheGameWithoutAnUnlock) {
    FinishLevel(32, 10, 1, 0);
    EXPECT_TRUE(scene.data->endGame);
    // There is no level 33 to open, so the count from the first start stays.
    EXPECT_EQ(scene.prefs().values.at(LEVELS), 1);
    EXPECT_EQ(scene.prefs().values.at("ScoreLevel_32"), 10 + 25 + 2500);
}

TEST_F(GameDataManagerTest, ALoadedLevelsDataIsCopiedAndItsScoresStartFromZero) {
    // Values other than zero, so that the zeros checked below can only come from loading the
    // level.
    scene.data->currentScore = 500;
    scene.data->timeBonus = 7;
    scene.data->attemptsBonus = 9;
    EnterLevel(5);
    EXPECT_EQ(scene.data->currentLevelDurationInSeconds, 60);
    // All three spawn positions start out as the level's own spawn point.
    for (const Vec2 spawn : {scene.data->levelDefaultSpawnPosition, scene.data->temporalSpawnPosition,
                                scene.data->levelCurrentSpawnPosition})
        EXPECT_EQ(spawn, (Vec2{36.0f, 36.0f}));
    EXPECT_EQ(scene.data->levelGoalPosition, (Vec2{420.0f, 36.0f}));
    EXPECT_EQ(scene.data->currentScore, 0);
    EXPECT_EQ(scene.data->timeBonus, 0);
    EXPECT_EQ(scene.data->attemptsBonus, 0);
}

TEST_F(GameDataManagerTest, TheLevelNumberHasAnUpperBoundOnly) {
    struct Case {
        int start;
        int set;
        int expected;
    };
    // A number above 32 is ignored and the old one kept, which is why each case starts from a
    // known 5. 0 and -1 are stored as given.
    for (const Case c : {Case{5, 32, 32}, Case{5, 33, 5}, Case{5, 0, 0}, Case{5, -1, -1}}) {
        scene.data->SetCurrentLevel(c.start);
        scene.data->SetCurrentLevel(c.set);
        EXPECT_EQ(scene.data->CurrentLevel(), c.expected) << "set " << c.set;
    }
    // From 31 the next level is 32, and from 32 it stays 32. The middle field is not used in this
    // loop.
    for (const Case c : {Case{31, 0, 32}, Case{32, 0, 32}}) {
        scene.data->SetCurrentLevel(c.start);
        scene.data->NextLevel();
        EXPECT_EQ(scene.data->CurrentLevel(), c.expected) << "next after " << c.start;
    }
}

TEST_F(GameDataManagerTest, StoreLinksOpenTheDetailsPageOfEachEdition) {
    scene.data->storeHost = "store-host";
    scene.data->fullEditionId = "org.tapway.full";
    scene.data->freeEditionId = "org.tapway.free";
    // The buy call uses the full edition's id and the rating call the free edition's, so the order
    // of the two addresses below tells them apart.
    scene.data->OpenAndroidPlayStore();
    scene.data->RateApp();
    EXPECT_EQ(scene.Services().openedUrls,
              (std::vector<std::string>{"https://store-host/store/apps/details?id=org.tapway.full",
                                        "https://store-host/store/apps/details?id=org.tapway.free"}));
    scene.data->storeHost.clear();
    scene.data->RateApp();
    EXPECT_EQ(scene.Services().openedUrls.size(), 2u) << "nothing opens without a configured store";
    TextMesh* message = scene.messageText;
    // An ASSERT, because the pointer is used right after it.
    ASSERT_NE(message, nullptr);
    // The buy call comes between two rating calls, so each check sees a text that the call before
    // it did not leave.
    scene.data->OpenAndroidPlayStore();
    EXPECT_EQ(message->DisplayedText(), GameDataManager::BUY_ELSEWHERE) << "it says where instead";
    scene.data->RateApp();
    EXPECT_EQ(message->DisplayedText(), GameDataManager::RATE_ELSEWHERE);
    EXPECT_EQ(scene.Services().openedUrls.size(), 2u);
}

}  // namespace
}  // namespace tw
