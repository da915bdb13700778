// The two-look sprite switch and the canvas fit.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "engine/api/Camera.h"
#include "engine/api/Sprites.h"
#include "engine/api/Ui.h"
#include "util/CanvasFit.h"
#include "util/SpriteSwitch.h"

namespace tw {
namespace {

// Each switch sits on the same object as what it changes, a Sprite on one and a UiImage on the
// other. The first name is read back after two calls, so the switch must keep it while the second
// look is showing.
TEST(SpriteSwitch, AlternatesBetweenTheFirstAndTheSecondLookOnSpritesAndImages) {
    Engine engine{EngineConfig{}};
    Sprite* sprite = nullptr;
    UiImage* image = nullptr;
    SpriteSwitch* spriteSwitch = nullptr;
    SpriteSwitch* imageSwitch = nullptr;
    engine.OpenSceneNow("s", 0, [&](Scene& s) {
        SceneObject* a = s.CreateObject("A");
        sprite = a->Add<Sprite>();
        sprite->frame = "icon_sound_on";
        spriteSwitch = a->Add<SpriteSwitch>();
        spriteSwitch->newSpriteName = "icon_sound_off";
        SceneObject* b = s.CreateObject("B");
        b->Add<UiRect>();
        image = b->Add<UiImage>();
        image->frame = "icon_pause";
        imageSwitch = b->Add<SpriteSwitch>();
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
    // The third call shows that the exchange goes on past one round trip.
    spriteSwitch->ChangeTk2Sprite();
    EXPECT_EQ(sprite->frame, "icon_sound_off");
}

// One window size and the panel width expected at panel height 100: 1920/1080 gives 177.8 and so
// 178, while 480/320 gives exactly 150 and needs no rounding.
struct FitCase {
    int width;
    int height;
    float expectedWidth;
};

// A square window shows a 4:3 screen (letterboxed), so the fit is 134 wide, not 100.
TEST(CanvasResize, WidthIsTheHeightTimesTheCamerasAspectRoundedUp) {
    for (const FitCase c : {FitCase{1920, 1080, 178.0f}, FitCase{480, 320, 150.0f}, FitCase{1000, 1000, 134.0f}}) {
        SCOPED_TRACE(c.width);
        Engine engine{EngineConfig{}};
        // The size is set before the scene opens, so the first fit already sees it. The reference
        // cast throws if the engine runs on another renderer.
        dynamic_cast<NullRenderer&>(engine.Display()).SetSize(c.width, c.height);
        UiRect* rect = nullptr;
        engine.OpenSceneNow("s", 0, [&](Scene& s) {
            SceneObject* cam = s.CreateObject("ViewCamera");
            auto* camera = cam->Add<Camera>();
            camera->primary = true;
            SceneObject* panel = s.CreateObject("Panel");
            rect = panel->Add<UiRect>();
            rect->SetSize({40.0f, 100.0f});
            panel->Add<CanvasFit>()->currentCamera = camera;
        });
        // Opening the scene does not fit the panel: the width stays at 40 until a frame runs.
        EXPECT_EQ(rect->Size().x, 40.0f);  // from before its first frame
        engine.RunFrame();
        EXPECT_EQ(rect->Size(), (Vec2{c.expectedWidth, 100.0f}));
        // The window changes shape: the next frame fits again.
        dynamic_cast<NullRenderer&>(engine.Display()).SetSize(2000, 1000);
        // 2000/1000 is 2, so the width becomes 200 whatever the case started with.
        engine.RunFrame();
        EXPECT_EQ(rect->Size(), (Vec2{200.0f, 100.0f}));
    }
}

}  // namespace
}  // namespace tw
