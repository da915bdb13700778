// The fade overlay: eleven colour steps each way, the wait for the level loader's event, the flag
// that carries over, and game time.
#include <cmath>

#include "../gameplay/GameplayTestScene.h"
#include "engine/api/Clock.h"

namespace tw {
namespace {

using testing_gameplay::GameplayTest;
using testing_gameplay::RunSeconds;
using testing_gameplay::RunUntil;

constexpr int FRAMES_PER_TICK = 3;  // 0.04 s at 60 Hz

/// The overlay's alpha in runs of equal values, as the frames saw it.
struct AlphaRun {
    float alpha;
    int frames;
};

class FadeAnimationTest : public GameplayTest {
protected:
    float Alpha() const { return scene.overlay->color.a; }

    /// Samples the overlay once per frame (starting right after the request) until it is hidden.
    std::vector<AlphaRun> Record(const std::function<void()>& request) {
        std::vector<AlphaRun> runs;
        auto sample = [&] {
            const Color c = scene.overlay->color;
            EXPECT_EQ(c.r + c.g + c.b, 0.0f) << "the overlay is black at every step";
            if (!runs.empty() && runs.back().alpha == c.a) {
                ++runs.back().frames;
            } else {
                runs.push_back({c.a, 1});
            }
        };
        request();
        sample();
        for (int i = 0; i < 600 && scene.fadeRoot->IsShown(); ++i) {
            engine.RunFrame();
            if (scene.fadeRoot->IsShown()) sample();
        }
        return runs;
    }
    static std::vector<float> Values(const std::vector<AlphaRun>& runs) {
        std::vector<float> v;
        for (const AlphaRun& r : runs) v.push_back(std::round(r.alpha * 10.0f) / 10.0f);
        return v;
    }
};

// A switch to the menu: the remove event comes inside SwitchState, so the fade-out starts in the
// same frame. In: 0, 0.1 ... 1.0 (11 steps); out: 1.0, 0.9 ... 0.1, ~0 (11 steps). The fade-in's
// last step is the float sum of ten 0.1 steps, a hair above the fade-out's exact 1.
TEST_F(FadeAnimationTest, ElevenStepsInAndElevenOutEachHeldOneTick) {
    const auto runs = Record([&] { scene.main->SetMainState(MainState::MENU); });
    const std::vector<float> expected{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                                      1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f};
    EXPECT_EQ(Values(runs), expected);
    ASSERT_EQ(runs.size(), expected.size());
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].frames, FRAMES_PER_TICK) << "run " << i;
    EXPECT_LT(runs[10].alpha, 1.05f) << "no twelfth step at 1.1";
    EXPECT_EQ(runs[11].alpha, 1.0f);
    EXPECT_LT(std::fabs(runs.back().alpha), 1e-6f) << "the last step is about 0, not -0.1";
    EXPECT_FALSE(scene.fadeRoot->IsShown());
}

TEST_F(FadeAnimationTest, TheGameStaysDarkUntilTheLevelHasReportedItsMap) {
    scene.data->SetCurrentLevel(2);
    scene.main->SetMainState(MainState::GAME);
    int mapFrame = -1;
    int firstLighter = -1;
    bool dark = false;
    for (int i = 0; i < 300 && firstLighter < 0; ++i) {
        engine.RunFrame();
        if (mapFrame < 0 && !scene.log->mapEvents.empty()) mapFrame = GameClock().Frame();
        if (Alpha() == 1.0f) dark = true;
        if (dark && mapFrame < 0) {
            EXPECT_EQ(Alpha(), 1.0f) << "no fade-out before the map";
        }
        if (dark && Alpha() < 1.0f) firstLighter = GameClock().Frame();
    }
    ASSERT_GT(mapFrame, 0);
    EXPECT_TRUE(scene.log->mapEvents.front());
    // The map arrives in a physics step; the flag check of that same frame starts the fade-out,
    // whose first step (alpha 1.0) lasts one tick.
    EXPECT_EQ(firstLighter - mapFrame, FRAMES_PER_TICK);
}

// A reload: the remove event satisfies the wait at once, the load event arrives during the
// fade-out and stays set; it then satisfies the next transition's wait without any new event.
TEST_F(FadeAnimationTest, TheLoadEventOfAResetCarriesOverIntoTheNextTransition) {
    EnterLevel(2);
    WaitForFadeEnd();
    EXPECT_FALSE(scene.fade->mapEvent());
    const auto runs = Record([&] { scene.main->ResetLevel(); });
    EXPECT_EQ(runs.size(), 22u) << "the fade-out did not wait for the reload";
    EXPECT_TRUE(scene.fade->mapEvent()) << "the new map arrived during the fade-out";
    // A transition whose switch raises no event of its own ends only thanks to the leftover flag.
    const std::size_t events = scene.log->mapEvents.size();
    scene.main->SetMainState(MainState::SETTINGS);
    ASSERT_TRUE(RunUntil(engine, [&] { return !scene.fadeRoot->IsShown(); }, 120));
    EXPECT_EQ(scene.log->mapEvents.size(), events);
    EXPECT_FALSE(scene.fade->mapEvent());
}

// No loader event comes for these switches: the overlay must not stay dark waiting for one.
TEST_F(FadeAnimationTest, ASwitchThatNeitherLoadsNorDestroysALevelStillFadesOut) {
    for (MainState target : {MainState::SETTINGS, MainState::NULL_STATE, MainState::FADE_TRANSITION,
                             MainState::SHOW_AD}) {
        SCOPED_TRACE(::testing::Message() << "screen " << static_cast<int>(target));
        const std::size_t events = scene.log->mapEvents.size();
        const auto runs = Record([&] { scene.main->SetMainState(target); });
        EXPECT_EQ(runs.size(), 22u) << "eleven steps in, eleven out";
        EXPECT_FALSE(scene.fadeRoot->IsShown());
        EXPECT_EQ(scene.log->mapEvents.size(), events);
        EXPECT_TRUE(scene.menuRoot->IsShown()) << "the screen shown before stays";
    }
}

TEST_F(FadeAnimationTest, TheOverlayHoldsWhileGameTimeIsStopped) {
    scene.main->SetMainState(MainState::MENU);
    RunSeconds(engine, 0.1f);
    const float held = Alpha();
    ASSERT_GT(held, 0.0f);
    GameClock().SetTimeScale(0.0f);
    RunSeconds(engine, 2.0f);
    EXPECT_EQ(Alpha(), held);
    EXPECT_TRUE(scene.fadeRoot->IsShown());
    GameClock().SetTimeScale(1.0f);
    ASSERT_TRUE(RunUntil(engine, [&] { return !scene.fadeRoot->IsShown(); }, 120));
}

TEST_F(FadeAnimationTest, TheTicksAreResetAtCreation) {
    EXPECT_EQ(scene.fade->fadeInTick, 0.04f);
    EXPECT_EQ(scene.fade->fadeOutTick, 0.04f);
}

}  // namespace
}  // namespace tw
