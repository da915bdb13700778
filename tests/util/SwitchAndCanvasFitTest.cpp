// The two-look sprite switch and the canvas fit.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/null/NullBackends.h"
#include "platform/Camera.h"
#include "platform/Sprites.h"
#include "platform/UI.h"
#include "util/TK2_CanvasResize.h"
#include "util/TK2_SwitchTk2Sprite.h"

namespace tw {
namespace {

TEST(SwitchTk2Sprite, AlternatesBetweenTheFirstAndTheSecondLookOnSpritesAndImages) {
    Engine engine{EngineConfig{}};
    Sprite* sprite = nullptr;
    Image* image = nullptr;
    TK2_SwitchTk2Sprite* spriteSwitch = nullptr;
    TK2_SwitchTk2Sprite* imageSwitch = nullptr;
    engine.LoadSceneNow("s", 0, [&](Scene& s) {
        GameObject* a = s.CreateObject("A");
        sprite = a->AddComponent<Sprite>();
        sprite->frame = "icon_sound_on";
        spriteSwitch = a->AddComponent<TK2_SwitchTk2Sprite>();
        spriteSwitch->newSpriteName = "icon_sound_off";
        GameObject* b = s.CreateObject("B");
        b->AddComponent<RectTransform>();
        image = b->AddComponent<Image>();
        image->frame = "icon_pause";
        imageSwitch = b->AddComponent<TK2_SwitchTk2Sprite>();
        imageSwitch->newSpriteName = "icon_play";
    });
    spriteSwitch->ChangeTk2Sprite();
    imageSwitch->ChangeTk2Sprite();
    EXPECT_EQ(sprite->frame, "icon_sound_off");
    EXPECT_EQ(image->frame, "icon_play");
    spriteSwitch->ChangeTk2Sprite();
    imageSwitch->ChangeTk2Sprite();
    EXPECT_EQ(sprite->frame, "icon_sound_on");
    EXPECT_EQ(image->frame, "icon_pause");
    spriteSwitch->ChangeTk2Sprite();
    EXPECT_EQ(sprite->frame, "icon_sound_off");
}

struct FitCase {
    int width;
    int height;
    float expectedWidth;
};

TEST(CanvasResize, WidthIsTheHeightTimesTheCamerasAspectRoundedUp) {
    for (const FitCase c : {FitCase{1920, 1080, 178.0f}, FitCase{480, 320, 150.0f}, FitCase{1000, 1000, 100.0f}}) {
        SCOPED_TRACE(c.width);
        Engine engine{EngineConfig{}};
        dynamic_cast<NullRenderer&>(engine.renderer()).SetSize(c.width, c.height);
        RectTransform* rect = nullptr;
        engine.LoadSceneNow("s", 0, [&](Scene& s) {
            GameObject* cam = s.CreateObject("MainCamera");
            cam->tag = "MainCamera";
            auto* camera = cam->AddComponent<Camera>();
            GameObject* panel = s.CreateObject("Panel");
            rect = panel->AddComponent<RectTransform>();
            rect->SetSizeDelta({40.0f, 100.0f});
            panel->AddComponent<TK2_CanvasResize>()->currentCamera = camera;
        });
        EXPECT_EQ(rect->sizeDelta().x, 40.0f);  // only before its first frame
        engine.RunFrame();
        EXPECT_EQ(rect->sizeDelta(), (Vector2{c.expectedWidth, 100.0f}));
    }
}

}  // namespace
}  // namespace tw
