// Leaving a level through the drawer's Menu option, in the real game scene: play stays stopped
// from the tap until the level is destroyed behind the fade.
#include "GameSceneDriver.h"
#include "hud/CountDownTimer.h"
#include "player/PlayerManager.h"
#include "engine/api/Physics.h"

namespace tw {
namespace {

using testing_content::SECOND;

class LeaveThroughTheDrawerTest : public testing_content::GameSceneTest {};

// Before, the drawer's closing resumed the level for the length of the fade: the runner ran on,
// the clock ticked and coins were taken under the darkening overlay.
TEST_F(LeaveThroughTheDrawerTest, TheMenuOptionKeepsPlayStoppedUntilTheLevelIsGone) {
    data->SetCurrentLevel(2);
    main->SetMainState(MainState::GAME);
    ASSERT_TRUE(RunUntil([&] { return !FadeShown() && Gameplay() == GamePlayState::PLAYING; }, 10 * SECOND));
    RunFrames(SECOND / 2);  // running towards the level's coin
    ASSERT_TRUE(Tap(Toggle(), "the pause button"));
    ASSERT_TRUE(DrawerSettled(true));
    const Vec3 at = PlayerManager::Instance()->Place().Position();
    const int seconds = CountDownTimer::Instance()->CurrentSeconds();
    const int score = data->currentScore;
    ASSERT_TRUE(Tap(Named("Menu", "SettingsRoot"), "the drawer's menu option"));
    int frames = 0;
    for (; frames < 5 * SECOND && LoadLevelManager::Instance()->currentLevel(); ++frames) {
        EXPECT_EQ(PlayerManager::Instance()->Place().Position(), at) << "frame " << frames;
        EXPECT_EQ(CountDownTimer::Instance()->CurrentSeconds(), seconds) << "frame " << frames;
        EXPECT_EQ(data->currentScore, score) << "frame " << frames;
        if (::testing::Test::HasFailure()) break;
        engine.RunFrame();
    }
    EXPECT_EQ(LoadLevelManager::Instance()->currentLevel(), nullptr) << "the level was destroyed";
    EXPECT_GT(frames, SECOND / 2) << "the drawer closed and the fade darkened first";
    ASSERT_TRUE(RunUntil([&] { return !FadeShown(); }, 2 * SECOND));
    EXPECT_EQ(main->mainState, MainState::MENU);
    EXPECT_EQ(GameClock().TimeScale(), 1.0f);

    // The next level plays as usual.
    data->SetCurrentLevel(2);
    main->SetMainState(MainState::GAME);
    ASSERT_TRUE(RunUntil([&] { return Gameplay() == GamePlayState::PLAYING; }, 10 * SECOND));
    RunFrames(SECOND / 2);
    PlayerManager* runner = PlayerManager::Instance();
    EXPECT_GT(runner->playerBody()->Velocity().x, 0.0f) << "the runner runs again";
    EXPECT_EQ(runner->playerBody()->GravityScale(), runner->currentGravityScale());
}

}  // namespace
}  // namespace tw
