// A tap on a UI button belongs to the button, in the real game scene: level 1's GO! closes the
// instructions and starts the level in the frame of the tap, and that tap must not reach the
// runner then, nor in the next frame when its other half (the mouse press made from a touch)
// arrives late. Before, a tap on GO!'s right half made the runner jump towards the pit and one on
// its left half turned it round.
#include "GameSceneDriver.h"
#include "player/PlayerManager.h"

namespace tw {
namespace {

using testing_content::SECOND;

enum class Half { Left, Right };
enum class Kind {
    Mouse,         ///< a click
    PhoneTouch,    ///< a touch on a phone, read by the runner's touch input
    TouchThenMouse ///< a touch on a desktop whose mouse press arrives a frame later
};

/// Scripted taps, but one chosen tap arrives as a touch and its mouse half a frame later.
class SplitTapInput : public InputDevice {
public:
    int touchFrame = -1;
    Vec2 at;
    std::unique_ptr<ScriptedInput> rest = std::make_unique<ScriptedInput>();
    void Poll(int frame, InputFrame& out) override {
        rest->Poll(frame, out);
        if (frame == touchFrame) {
            out.touches.push_back(Touch{0, at, TouchStage::Down});
        } else if (frame == touchFrame + 1) {
            out.touches.push_back(Touch{0, at, TouchStage::Up});
            out.mouseDown[0] = true;
            out.mouseUp[0] = true;
            out.mousePosition = at;
        }
    }
};

class TapOnAButtonTest : public testing_content::GameSceneTest,
                         public ::testing::WithParamInterface<std::tuple<Half, Kind>> {
protected:
    void BeforeStart() override {
        if (std::get<1>(GetParam()) == Kind::PhoneTouch) {
            dynamic_cast<NullApp&>(engine.Services()).platformId = PlatformId::PhoneAndroid;
            input->asTouches = true;
        }
    }
    PlayerManager* Runner() const { return PlayerManager::Instance(); }
    void ExpectUntouched(const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Runner()->jumpCounter(), 0) << "jumped";
        EXPECT_EQ(Runner()->facing, 1) << "turned round";
        EXPECT_NE(Runner()->currentState, PlayerState::JUMP_BASIC);
    }
};

TEST_P(TapOnAButtonTest, GoStartsTheLevelAndTheRunnerIgnoresTheTap) {
    const auto [half, kind] = GetParam();
    ASSERT_TRUE(Tap(Named("Play", "Panel_Start"), "PLAY"));
    ASSERT_TRUE(Tap(data->buttonList.at(0)->Owner(), "the button of level 1"));
    SceneObject* go = Named("Go", GameDataManager::PANEL_INSTRUCTIONS);
    ASSERT_TRUE(RunUntil([&] { return Reachable(go); }, 10 * SECOND));
    const float quarter = go->Get<UiRect>()->WorldRect().width * 0.25f;
    const Vec3 centre = Camera::Main()->ScreenToWorld(Vec3(ScreenCentre(*go)));
    const Vec3 point{centre.x + (half == Half::Right ? quarter : -quarter), centre.y, 0.0f};
    const Vec3 screen = Camera::Main()->WorldToScreen(point);
    const Vec2 at{screen.x, screen.y};
    if (kind == Kind::TouchThenMouse) {
        auto split = std::make_unique<SplitTapInput>();
        split->touchFrame = NextFrame();
        split->at = at;
        engine.SetInput(std::move(split));
        input = nullptr;
        engine.RunFrame();
    } else {
        TapAt(at);
    }
    ASSERT_EQ(Gameplay(), GamePlayState::PLAYING) << "GO! starts the level";
    ExpectUntouched("the frame of the tap");
    engine.RunFrame();
    ExpectUntouched("the next frame");
    RunFrames(SECOND / 2);
    ExpectUntouched("half a second later");
    EXPECT_EQ(Runner()->currentState, PlayerState::RUN);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Half, Kind>>& info) {
    static const char* const kinds[] = {"Click", "PhoneTouch", "TouchThenMouse"};
    return std::string(std::get<0>(info.param) == Half::Left ? "LeftHalf_" : "RightHalf_") +
           kinds[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Taps, TapOnAButtonTest,
                         ::testing::Combine(::testing::Values(Half::Left, Half::Right),
                                            ::testing::Values(Kind::Mouse, Kind::PhoneTouch, Kind::TouchThenMouse)),
                         CaseName);

// The runner still takes the very next tap that lands elsewhere (a replay may turn it round in the
// frame after GO!).
class TapAfterAButtonTest : public testing_content::GameSceneTest {};

TEST_F(TapAfterAButtonTest, ATapElsewhereInTheNextFrameReachesTheRunner) {
    ASSERT_TRUE(Tap(Named("Play", "Panel_Start"), "PLAY"));
    ASSERT_TRUE(Tap(data->buttonList.at(0)->Owner(), "the button of level 1"));
    ASSERT_TRUE(Tap(Named("Go", GameDataManager::PANEL_INSTRUCTIONS), "GO!", 10 * SECOND));
    ASSERT_EQ(PlayerManager::Instance()->facing, 1);
    TapAt({testing_content::SCREEN_WIDTH * 0.1f, testing_content::SCREEN_HEIGHT * 0.5f});
    EXPECT_EQ(PlayerManager::Instance()->facing, -1) << "turned round";
}

// The how-to panel names keys and pads only to a player who has not played by touch.
class KeyHintsTest : public testing_content::GameSceneTest, public ::testing::WithParamInterface<bool> {
protected:
    void BeforeStart() override { input->asTouches = GetParam(); }
};

TEST_P(KeyHintsTest, TheHowToPanelNamesKeysOnlyWithoutTouch) {
    const bool touch = GetParam();
    ASSERT_TRUE(Tap(Named("Play", "Panel_Start"), "PLAY"));
    ASSERT_TRUE(Tap(data->buttonList.at(0)->Owner(), "the button of level 1"));
    SceneObject* go = Named("Go", GameDataManager::PANEL_INSTRUCTIONS);
    ASSERT_TRUE(RunUntil([&] { return Reachable(go); }, 10 * SECOND));
    for (const char* line : {"Keys", "Pad"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Named(line, GameDataManager::PANEL_INSTRUCTIONS)->IsShownInTree(), !touch);
    }
    EXPECT_TRUE(Named("Turn", GameDataManager::PANEL_INSTRUCTIONS)->IsShownInTree());
}

INSTANTIATE_TEST_SUITE_P(Input, KeyHintsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return std::string(p.param ? "Touch" : "Mouse"); });

}  // namespace
}  // namespace tw
