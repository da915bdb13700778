// A game scene that lacks a piece the application flow needs: each request that needs it fails
// with one line naming what is missing, and the game goes on answering.
#include <algorithm>

#include "../gameplay/GameplayTestScene.h"

namespace tw {
namespace {

using testing_gameplay::GameplayScene;
using testing_gameplay::RunUntil;

/// The HUD (and its panels) start with the game screen.
void ShowTheGame(GameplayScene& s) {
    s.gameRoot->Show();
    Engine::Get().RunFrame();
}

struct Case {
    const char* what;
    std::function<void(GameplayScene&)> breakIt;  ///< before the first frame
    std::function<void(GameplayScene&)> request;
    const char* named;  ///< the error line names this
};

TEST(BrokenSceneTest, ARequestThatNeedsAMissingPieceFailsWithOneLine) {
    const Case cases[] = {
        {"no fade, to the game", [](GameplayScene& s) { s.withFade = false; },
         [](GameplayScene& s) { s.main->SetMainState(MainState::GAME); }, "FADE_TRANSITION"},
        {"no fade, the end of a level", [](GameplayScene& s) { s.withFade = false; },
         [](GameplayScene& s) { s.main->ResetLevel(); }, "FADE_TRANSITION"},
        {"no advert-failure title", [](GameplayScene&) {},
         [](GameplayScene& s) {
             ShowTheGame(s);
             s.main->AdFailTitle = nullptr;
             s.Ads().mode = NullAds::Mode::None;
             s.main->ShowAd("MENU");
         },
         "AdFailTitle"},
        {"no advert-failure texts", [](GameplayScene&) {},
         [](GameplayScene& s) {
             ShowTheGame(s);
             s.main->AdFailTitle = nullptr;
             s.main->AdFailText = nullptr;
             s.Ads().mode = NullAds::Mode::None;
             s.main->ShowAd("MENU");
         },
         "AdFailText"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameplayScene scene;
        c.breakIt(scene);
        Game game(scene.Setup());
        Engine& engine = game.engine();
        ASSERT_NO_FATAL_FAILURE(scene.Find(engine));
        engine.RunFrame();
        scene.data->SetCurrentLevel(2);
        ::testing::internal::CaptureStderr();
        c.request(scene);
        engine.RunFrame();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find(c.named), std::string::npos) << log;
        // Still answering: Escape quits.
        game.script()->PressEscape(GameClock().Frame() + 1);
        engine.RunFrame();
        EXPECT_TRUE(engine.quitRequested);
    }
}

TEST(BrokenSceneTest, WithoutTheFadeTheScreenStaysWhereItWas) {
    GameplayScene scene;
    scene.withFade = false;
    Game game(scene.Setup());
    Engine& engine = game.engine();
    ASSERT_NO_FATAL_FAILURE(scene.Find(engine));
    engine.RunFrame();
    ::testing::internal::CaptureStderr();
    scene.main->SetMainState(MainState::GAME);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(scene.main->mainState, MainState::MENU);
    EXPECT_TRUE(scene.menuRoot->IsShown());
    EXPECT_FALSE(scene.gameRoot->IsShown());
}

}  // namespace
}  // namespace tw
