// The advert break after the score panel: the advertising service's results, the failure panel's
// texts online and offline, the order of the panels, and the end of the game.
#include "../gameplay/GameplayTestScene.h"

namespace tw {
namespace {

using testing_gameplay::GameplayTest;
using testing_gameplay::RunUntil;

/// Records panels opening and closing, in order.
std::vector<std::string> g_panelLog;
// Logs to one file-level list, so watches on several panels give a single sequence and a test can
// check the order between panels, not just each panel's final state.
class PanelWatch : public Component {
public:
    void OnEnabled() override { g_panelLog.push_back("open " + Owner()->Name()); }
    void OnDisabled() override { g_panelLog.push_back("close " + Owner()->Name()); }
};

// Base for the advert tests. ReachScorePanel brings the game to the score panel, ShowAd takes the
// name of the screen to go to next, and the advert's result or CloseAdSection then starts the fade
// to that screen.
class AdvertBreakTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        // The log is a global that outlives the fixture, so entries of an earlier test in the same
        // process would otherwise be compared here.
        g_panelLog.clear();
    }
    // Attaching may itself log an entry for a panel that is already open, so clear the log before
    // the action under test.
    void Watch(const char* panel) { scene.Panel(panel)->Owner()->Add<PanelWatch>(); }
    // Also true before any fade has begun, so ask only after a request, or together with a second
    // condition.
    bool FadeDone() const { return !scene.fadeRoot->IsShown(); }
    /// After the break: the replayed level is back with fresh attempts.
    void ExpectLevelReplayed() {
        // Both conditions are needed: the overlay is also hidden while an advert or panel shows,
        // and SHOW_GOAL can come while the fade-out still runs.
        ASSERT_TRUE(RunUntil(engine, [&] { return FadeDone() && scene.gameplay->currentState() == GamePlayState::SHOW_GOAL; }));
        EXPECT_EQ(scene.main->mainState, MainState::GAME);
        // One load from reaching the score panel and one from the replay; a third would mean the
        // level was loaded twice.
        EXPECT_EQ(scene.log->Count(GamePlayState::MAP_LOADED), 2);
        EXPECT_EQ(scene.gameplay->LevelAttempts(), 100);
    }
};

TEST_F(AdvertBreakTest, WithoutAnAdvertTheFailurePanelExplainsWhyByTheNetwork) {
    struct Case {
        NetworkState network;
        const char* title;
        const char* text;
    };
    // Only None counts as offline. A local network gets the same texts as carrier data.
    const Case cases[] = {
        {NetworkState::None, "Error saving data !!!",
         "Must be online to save your progress...\n PLEASE turn ON wifi or data !!!"},
        {NetworkState::CarrierData, "Ad load failed !!!",
         "Sorry, something went wrong.\n We're working on it..."},
        {NetworkState::LocalNetwork, "Ad load failed !!!",
         "Sorry, something went wrong.\n We're working on it..."},
    };
    scene.Ads().mode = NullAds::Mode::None;
    ReachScorePanel(2);
    Watch(GameDataManager::PANEL_SHOW_SCORE);
    Watch(GameDataManager::PANEL_SHOW_AD_FAIL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        g_panelLog.clear();
        // Puts the panels back as they were before the break. mainState is not put back, so from
        // the second case on ShowAd is called while the state is already SHOW_AD and must still
        // work.
        scene.hud->SwitchPanel(GameDataManager::PANEL_SHOW_AD_FAIL, false);
        scene.hud->SwitchPanel(GameDataManager::PANEL_SHOW_SCORE, true);
        // Drops the entries the two switches above have just logged.
        g_panelLog.clear();
        scene.Services().network = c.network;
        scene.main->ShowAd("RESET_LEVEL");
        EXPECT_EQ(scene.main->mainState, MainState::SHOW_AD);
        EXPECT_EQ(scene.main->nextState, MainState::RESET_LEVEL);
        // The failure panel opens before the score panel closes, and both happen inside ShowAd,
        // since no frame has run yet.
        EXPECT_EQ(g_panelLog, (std::vector<std::string>{"open Panel_ShowAdFail", "close Panel_ShowScore"}));
        EXPECT_EQ(scene.adTitle->Text(), c.title);
        EXPECT_EQ(scene.adText->DisplayedText(), c.text) << "the body is committed at once";
    }
    EXPECT_EQ(scene.Ads().shows, 0);
    // Nothing moves on until the panel's button.
    testing_gameplay::RunSeconds(engine, 2.0f);
    EXPECT_EQ(scene.main->mainState, MainState::SHOW_AD);
    // The button's action goes to the nextState kept from the last ShowAd, here RESET_LEVEL.
    scene.main->CloseAdSection();
    ExpectLevelReplayed();
}

// Fail and None are left out because they stop at the failure panel instead of continuing by
// themselves.
class AdvertResultTest : public AdvertBreakTest, public ::testing::WithParamInterface<NullAds::Mode> {};

TEST_P(AdvertResultTest, AWatchedOrSkippedAdvertContinuesToTheChosenScreen) {
    scene.Ads().mode = GetParam();
    ReachScorePanel(2);
    scene.main->ShowAd("RESET_LEVEL");
    EXPECT_EQ(scene.Ads().shows, 1);
    EXPECT_FALSE(scene.PanelOpen(GameDataManager::PANEL_SHOW_SCORE));
    EXPECT_EQ(scene.main->mainState, MainState::SHOW_AD);
    // No CloseAdSection call is made: the advert's result alone must leave SHOW_AD.
    ASSERT_TRUE(RunUntil(engine, [&] { return scene.main->mainState != MainState::SHOW_AD; }, 30));
    EXPECT_FALSE(scene.PanelOpen(GameDataManager::PANEL_SHOW_AD_FAIL));
    ExpectLevelReplayed();
}

INSTANTIATE_TEST_SUITE_P(Results, AdvertResultTest, ::testing::Values(NullAds::Mode::Ok, NullAds::Mode::Skip),
                         [](const ::testing::TestParamInfo<NullAds::Mode>& p) {
                             // Each value needs its own test name. Every mode but Ok becomes
                             // "Skipped", so adding a third mode to the list needs a third name
                             // here.
                             return p.param == NullAds::Mode::Ok ? "Finished" : "Skipped";
                         });

TEST_F(AdvertBreakTest, AFailedAdvertOpensTheFailurePanel) {
    scene.Ads().mode = NullAds::Mode::Fail;
    ReachScorePanel(2);
    scene.main->ShowAd("MENU");
    EXPECT_FALSE(scene.PanelOpen(GameDataManager::PANEL_SHOW_AD_FAIL)) << "the advert is showing";
    ASSERT_TRUE(RunUntil(engine, [&] { return scene.PanelOpen(GameDataManager::PANEL_SHOW_AD_FAIL); }, 30));
    // The failure alone does not move on; the chosen MENU waits until the panel is closed.
    EXPECT_EQ(scene.main->mainState, MainState::SHOW_AD);
    scene.main->CloseAdSection();
    ASSERT_TRUE(RunUntil(engine, [&] { return FadeDone(); }));
    EXPECT_TRUE(scene.menuRoot->IsShown());
    EXPECT_FALSE(scene.gameRoot->IsShown());
}

// Names of screens that neither load nor destroy a level count as unknown ones: the fade after the
// advert would have nothing to wait for.
TEST_F(AdvertBreakTest, ANameThatIsNoScreenToGoToGoesToTheMenu) {
    const std::pair<const char*, MainState> cases[] = {
        {"RESET_LEVEL", MainState::RESET_LEVEL}, {"MENU", MainState::MENU}, {"GAME", MainState::GAME},
        {"NextLevel", MainState::MENU},          {"menu", MainState::MENU}, {"SETTINGS", MainState::MENU},
        {"NULL_STATE", MainState::MENU},         {"FADE_TRANSITION", MainState::MENU},
        {"SHOW_AD", MainState::MENU},
    };
    for (const auto& [name, state] : cases) EXPECT_EQ(MainManager::ParseMainState(name), state) << name;
    scene.Ads().mode = NullAds::Mode::None;
    ReachScorePanel(2);
    // Checks the fallback through ShowAd as well, not only in the parser: the unknown name is
    // already MENU in nextState before the panel closes.
    scene.main->ShowAd("SETTINGS");
    EXPECT_EQ(scene.main->nextState, MainState::MENU);
    scene.main->CloseAdSection();
    ASSERT_TRUE(RunUntil(engine, [&] { return FadeDone(); }));
    EXPECT_TRUE(scene.menuRoot->IsShown());
    EXPECT_FALSE(scene.gameRoot->IsShown());
}

TEST_F(AdvertBreakTest, AfterTheLastLevelTheGameGoesToTheMenuWithoutAnAdvert) {
    ReachScorePanel(32);
    ASSERT_TRUE(scene.data->endGame);
    // The requested replay is overridden by endGame: the state goes straight to MENU without
    // passing through SHOW_AD.
    scene.main->ShowAd("RESET_LEVEL");
    EXPECT_EQ(scene.main->mainState, MainState::MENU);
    ASSERT_TRUE(RunUntil(engine, [&] { return FadeDone(); }));
    EXPECT_EQ(scene.Ads().shows, 0);
    EXPECT_TRUE(scene.menuRoot->IsShown());
    // Going to the menu also removes the finished level.
    EXPECT_EQ(scene.loader->currentLevel(), nullptr);
}

}  // namespace
}  // namespace tw
