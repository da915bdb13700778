// One-shot effects: the clip plays from its first frame on every show and the object goes back to
// its pool when the clip ends.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/api/Sprites.h"
#include "util/EffectAnimation.h"
#include "util/ObjectPool.h"

namespace tw {
namespace {

// Sets up a pooler and one hidden effect object, then shows the effect and runs frames to see
// where the end of its clip takes it. Build fills the effect, animator and controller pointers, so
// it has to come before ShowAt.
constexpr Vec3 POOL_POSITION{-400.0f, -200.0f, 0.0f};
constexpr Vec3 CREATION_SCALE{1.0f, 1.0f, 1.0f};
constexpr int CLIP_FRAMES = 4;
constexpr float CLIP_FPS = 20.0f;  // the clip lasts 0.2 s: 12 frames at 60 Hz

class EffectTest : public ::testing::Test {
protected:
    void Build(WrapMode wrap) {
        engine.OpenSceneNow("s", 0, [&](Scene& s) {
            SceneObject* pools = s.CreateObject("Pools");
            pools->Place().SetPosition(POOL_POSITION);
            // The pooler's own object gets no position, so the parking place the tests expect
            // comes from its parent.
            s.CreateObject("PoolHolder", pools)->Add<ObjectPool>();
            effect = s.CreateObject("Dust");
            effect->Add<Sprite>()->atlas = "effects";
            animator = effect->Add<SpriteAnimator>();
            SpriteAnimationClip clip;
            clip.name = "Dust";
            for (int i = 0; i < CLIP_FRAMES; ++i) clip.frames.push_back("StepOnDust_" + std::to_string(i));
            clip.fps = CLIP_FPS;
            clip.wrapMode = wrap;
            animator->library.push_back(clip);
            controller = effect->Add<EffectAnimation>();
            effect->Hide();
        });
        engine.RunFrame();
    }

    /// Shows the effect at a place, flipped as the character does it, and lets it play.
    void ShowAt(Vec3 place) {
        effect->Place().SetPosition(place);
        // Differs from the creation scale, so a test can tell whether parking restores it.
        effect->Place().SetLocalScale({1.0f, -1.0f, 1.0f});
        effect->Show();
    }

    Engine engine{EngineConfig{}};
    SceneObject* effect = nullptr;
    SpriteAnimator* animator = nullptr;
    EffectAnimation* controller = nullptr;
};

TEST_F(EffectTest, AFinishedClipParksTheObjectWithItsCreationScaleAndHidesIt) {
    Build(WrapMode::Once);
    EXPECT_EQ(controller->scaleReference, CREATION_SCALE);
    ShowAt({50.0f, 60.0f, 0.0f});
    EXPECT_TRUE(animator->Playing());
    // A cap of five clip lengths (12 frames each), so a clip that never ends fails the test
    // instead of hanging it.
    for (int i = 0; i < 60 && effect->IsShown(); ++i) engine.RunFrame();
    EXPECT_FALSE(effect->IsShown());
    EXPECT_EQ(effect->Place().Position(), POOL_POSITION);
    EXPECT_EQ(effect->Place().LocalScale(), CREATION_SCALE);
}

TEST_F(EffectTest, EveryShowPlaysTheClipFromItsFirstFrame) {
    Build(WrapMode::Once);
    ShowAt({0.0f, 0.0f, 0.0f});
    // Six frames are 0.1 s, about half of the clip, so the later return to frame 0 is a real
    // change.
    for (int i = 0; i < 6; ++i) engine.RunFrame();
    ASSERT_GT(animator->CurrentFrame(), 0);
    effect->Hide();
    // Hiding already rewinds the clip, before the next show.
    EXPECT_EQ(animator->CurrentFrame(), 0);
    ShowAt({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(animator->Playing());
    EXPECT_EQ(animator->CurrentFrame(), 0);
}

TEST_F(EffectTest, ALoopingClipNeverReturnsToThePool) {
    Build(WrapMode::Loop);
    ShowAt({10.0f, 10.0f, 0.0f});
    // Two seconds, or ten rounds of the 0.2 s clip.
    for (int i = 0; i < 120; ++i) engine.RunFrame();
    EXPECT_TRUE(effect->IsShown());
    EXPECT_EQ(effect->Place().Position(), (Vec3{10.0f, 10.0f, 0.0f}));
}

}  // namespace
}  // namespace tw
