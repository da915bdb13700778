// One-shot effects: the clip plays from its first frame on every show and the object goes back to
// its pool when the clip ends.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "platform/Sprites.h"
#include "util/TK2_AnimationController.h"
#include "util/TK2_ObjectPooler.h"

namespace tw {
namespace {

// Differs from every place the tests show the effect at, so a parked object can't be mistaken for
// one that stayed put.
constexpr Vector3 POOL_POSITION{-400.0f, -200.0f, 0.0f};
constexpr Vector3 CREATION_SCALE{1.0f, 1.0f, 1.0f};
constexpr int CLIP_FRAMES = 4;
constexpr float CLIP_FPS = 20.0f;  // the clip lasts 0.2 s: 12 frames at 60 Hz

class EffectTest : public ::testing::Test {
protected:
    // Sets up the pooler and one effect with a four-frame clip, then runs a frame so that the
    // components have started before a test shows anything.
    void Build(WrapMode wrap) {
        engine.LoadSceneNow("s", 0, [&](Scene& s) {
            GameObject* pools = s.CreateObject("Pools");
            pools->transform().SetPosition(POOL_POSITION);
            s.CreateObject("PoolHolder", pools)->AddComponent<TK2_ObjectPooler>();
            effect = s.CreateObject("Dust");
            effect->AddComponent<Sprite>()->atlas = "effects";
            animator = effect->AddComponent<SpriteAnimator>();
            SpriteAnimationClip clip;
            clip.name = "Dust";
            for (int i = 0; i < CLIP_FRAMES; ++i) clip.frames.push_back("StepOnDust_" + std::to_string(i));
            clip.fps = CLIP_FPS;
            clip.wrapMode = wrap;
            animator->library.push_back(clip);
            controller = effect->AddComponent<TK2_AnimationController>();
            // Hidden once its components are in place, so that the activation in ShowAt is what
            // starts the clip in the tests.
            effect->SetActive(false);
        });
        engine.RunFrame();
    }

    /// Shows the effect at a place, flipped as the character does it, and lets it play.
    void ShowAt(Vector3 place) {
        effect->transform().SetPosition(place);
        // The flip makes the scale differ from CREATION_SCALE, which lets a test see that parking
        // restores it.
        effect->transform().SetLocalScale({1.0f, -1.0f, 1.0f});
        effect->SetActive(true);
    }

    // The pointers below are null until Build has filled them from the scene.
    Engine engine{EngineConfig{}};
    GameObject* effect = nullptr;
    SpriteAnimator* animator = nullptr;
    TK2_AnimationController* controller = nullptr;
};

TEST_F(EffectTest, AFinishedClipParksTheObjectWithItsCreationScaleAndHidesIt) {
    Build(WrapMode::Once);
    EXPECT_EQ(controller->scaleReference, CREATION_SCALE);
    ShowAt({50.0f, 60.0f, 0.0f});
    EXPECT_TRUE(animator->Playing());
    // Stops as soon as the effect hides. The bound of 60 frames is five times the clip's length,
    // so an effect that stays shown fails the next check instead of hanging the test.
    for (int i = 0; i < 60 && effect->activeSelf(); ++i) engine.RunFrame();
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(effect->transform().position(), POOL_POSITION);
    EXPECT_EQ(effect->transform().localScale(), CREATION_SCALE);
}

TEST_F(EffectTest, EveryShowPlaysTheClipFromItsFirstFrame) {
    Build(WrapMode::Once);
    ShowAt({0.0f, 0.0f, 0.0f});
    // Six frames are 0.1 s, or two clip frames at 20 per second: well into the clip but before its
    // end.
    for (int i = 0; i < 6; ++i) engine.RunFrame();
    // Without this, the check for frame 0 after hiding would also pass for a clip that had not
    // advanced.
    ASSERT_GT(animator->CurrentFrame(), 0);
    effect->SetActive(false);
    EXPECT_EQ(animator->CurrentFrame(), 0);
    ShowAt({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(animator->Playing());
    EXPECT_EQ(animator->CurrentFrame(), 0);
}

TEST_F(EffectTest, ALoopingClipNeverReturnsToThePool) {
    Build(WrapMode::Loop);
    ShowAt({10.0f, 10.0f, 0.0f});
    // Two seconds, ten times the clip's length.
    for (int i = 0; i < 120; ++i) engine.RunFrame();
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(effect->transform().position(), (Vector3{10.0f, 10.0f, 0.0f}));
}

}  // namespace
}  // namespace tw
