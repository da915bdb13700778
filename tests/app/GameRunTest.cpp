// The real game scene, start to finish on the null backends: start-up, menu, a level (the fixture
// map flow.tmx), the goal, the score panel, the advert and back to the menu, without an error line.
#include <gtest/gtest.h>

#include "main/Game.h"
#include "../gameplay/GameplayTestScene.h"
#include "content/Content.h"
#include "engine/box2d/PhysicsWorld.h"

namespace tw {
namespace {

using testing_gameplay::RunUntil;

TEST(GameRunTest, FromTheMenuIntoALevelAndBackWithoutErrors) {
    ::testing::internal::CaptureStderr();
    GameSetup setup;
    setup.levelFile = testing_gameplay::Fixture("flow.tmx");
    Game game(std::move(setup));
    Engine& engine = game.engine();
    engine.RunFrame();
    MainManager* main = MainManager::Instance();
    ASSERT_NE(main, nullptr) << "the start-up scene hands over to the game scene";
    ASSERT_EQ(main->mainState, MainState::MENU);

    GameDataManager::Instance()->SetCurrentLevel(2);
    main->SetMainState(MainState::GAME);
    GamePlayManager* gameplay = GamePlayManager::Instance();
    const bool scored = RunUntil(engine, [&] { return gameplay->currentState() == GamePlayState::SCORE_PANEL; },
                                 60 * 30);
    const GamePlayState reached = gameplay->currentState();
    if (scored) {
        main->ShowAd("MENU");
        RunUntil(engine, [&] { return main->mainState == MainState::MENU && !main->StateRoot(MainState::FADE_TRANSITION)->IsShown(); },
                 60 * 10);
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(scored) << "the character did not reach the goal; state " << static_cast<int>(reached) << "\n" << log;
    EXPECT_EQ(main->mainState, MainState::MENU);
    EXPECT_TRUE(main->StateRoot(MainState::MENU)->IsShown());
    EXPECT_FALSE(main->StateRoot(MainState::GAME)->IsShown());
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
}

}  // namespace
}  // namespace tw
