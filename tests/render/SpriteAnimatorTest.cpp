// Clip timing, wrap modes and the completion callback, at the headless 60 frames per second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/api/Sprites.h"
#include "engine/api/Clock.h"

namespace tw {
namespace {

// Drives one animator over a two-clip library and checks which frame its sprite shows after a
// known number of engine frames. SetUp builds a fresh scene and keeps bare pointers into it; a
// test then calls Play, steps time with Frames, and reads the sprite's frame, the animator's state
// and the completions the callback recorded. An engine frame is 1/60 s, so the clip index is
// frames / 60 x the clip's rate, rounded down, and taken modulo the clip's length when it loops.
class SpriteAnimatorTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ReplaceScene({}, [&](Scene& s) {
            SceneObject* go = s.CreateObject("effect");
            sprite = go->Add<Sprite>();
            sprite->atlas = "test";
            animator = go->Add<SpriteAnimator>();
            animator->library = {
                {"Burst", {"f0", "f1", "f2", "f3", "f4", "f5"}, 12.0f, WrapMode::Once},
                {"Spin", {"s0", "s1", "s2"}, 10.0f, WrapMode::Loop},
            };
            // Records the clock's frame number rather than a bare count, so a test can check both
            // when a clip ended and how often.
            animator->clipEnded.Connect([this](SpriteAnimator*, const SpriteAnimationClip* clip) {
                completions.push_back(GameClock().Frame());
                completedClip = clip ? clip->name : "";
            });
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }

    Sprite* sprite = nullptr;
    SpriteAnimator* animator = nullptr;
    std::vector<int> completions;
    std::string completedClip;
};

TEST_F(SpriteAnimatorTest, OnceClipCompletesAtItsLengthAndHoldsItsLastFrame) {
    animator->Play();  // the default clip, Burst: 6 frames at 12 fps = 0.5 s = 30 frames
    EXPECT_EQ(sprite->frame, "f0");
    Frames(5);
    EXPECT_EQ(sprite->frame, "f1");  // 5/60 s reaches 1/12 s exactly
    // 29 frames in, 29/60 x 12 = 5.8: already the last index, one engine frame before the end.
    Frames(24);
    EXPECT_EQ(sprite->frame, "f5");
    EXPECT_TRUE(completions.empty());
    Frames(1);
    ASSERT_EQ(completions, std::vector<int>{30});
    EXPECT_EQ(completedClip, "Burst");
    EXPECT_FALSE(animator->Playing());
    Frames(30);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_EQ(animator->CurrentFrame(), 5);
    EXPECT_EQ(sprite->frame, "f5");
}

TEST_F(SpriteAnimatorTest, LoopClipWrapsAndNeverCompletes) {
    animator->Play("Spin");  // 3 frames at 10 fps: a turn is 18 frames
    Frames(18);
    EXPECT_EQ(sprite->frame, "s0");
    // 7 frames into the second turn, 7/60 x 10 = 1.17, so index 1.
    Frames(7);
    EXPECT_EQ(sprite->frame, "s1");
    Frames(600);
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(animator->IsPlaying("Spin"));
}

TEST_F(SpriteAnimatorTest, PlayByNameRestartsOnlyAnotherOrAStoppedClip) {
    animator->Play("Spin");
    Frames(7);
    ASSERT_EQ(animator->CurrentFrame(), 1);
    animator->Play("Spin");
    EXPECT_EQ(animator->CurrentFrame(), 1);
    animator->Play("Burst");
    EXPECT_EQ(animator->CurrentFrame(), 0);
    EXPECT_TRUE(animator->IsPlaying("Burst"));
    Frames(30);
    ASSERT_FALSE(animator->Playing());
    animator->Play("Burst");  // finished, so it plays again
    EXPECT_TRUE(animator->Playing());
    EXPECT_EQ(sprite->frame, "f0");
    // An unknown name changes nothing: the current clip plays on.
    animator->Play("NoSuchClip");
    EXPECT_TRUE(animator->IsPlaying("Burst"));
}

TEST_F(SpriteAnimatorTest, StopAndResetShowsTheFirstFrameAndFreezes) {
    animator->Play("Spin");
    // 0.2 s at 10 fps is index 2, so going back to s0 is a visible change.
    Frames(12);
    animator->StopAndResetFrame();
    EXPECT_EQ(sprite->frame, "s0");
    Frames(20);
    EXPECT_EQ(sprite->frame, "s0");
    EXPECT_FALSE(animator->Playing());
}

TEST_F(SpriteAnimatorTest, ZeroTimeScaleHoldsTheClip) {
    animator->Play();
    Frames(10);
    GameClock().SetTimeScale(0.0f);
    Frames(100);
    EXPECT_EQ(animator->CurrentFrame(), 2);
    EXPECT_TRUE(completions.empty());
    GameClock().SetTimeScale(1.0f);
    // The 100 frames at scale 0 add no clip time: 10 before and 20 after make Burst's 30.
    Frames(20);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(SpriteAnimatorTest, CompletionCallbackMayStartTheNextClip) {
    // Runs in addition to SetUp's handler. Play is called while Burst is still being completed, so
    // the animator must not overwrite the new clip's state once the callback returns.
    animator->clipEnded.Connect([](SpriteAnimator* a, const SpriteAnimationClip*) { a->Play("Spin"); });
    animator->Play();
    Frames(30);
    EXPECT_TRUE(animator->IsPlaying("Spin"));
    EXPECT_EQ(sprite->frame, "s0");
}

}  // namespace
}  // namespace tw
