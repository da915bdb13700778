// UiCanvas placement, UiRect layout, UiImage quads and button clicks. The null screen is
// 960 x 640 (aspect 1.5); a canvas 640 high is then 960 wide, at 0.5 world units per canvas unit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/UiDispatch.h"
#include "engine/api/Input.h"
#include "engine/api/Ui.h"

namespace tw {
namespace {

// Builds a scene with one canvas, one input object and a camera away from the origin, then
// compares layout, quads and clicks with values worked out by hand. Helpers place rects in canvas
// units and ScreenOf turns those units into pixels, so a press is aimed with a rect's own
// coordinates. A press goes from an InputFrame through DispatchUiInput to a button's listener,
// which appends to the shared click log. Some tests run whole engine frames on scripted taps
// instead. With the camera off the origin, a canvas left at the origin fails the position checks.
constexpr Vec3 CAMERA_AT{1000.0f, 200.0f, -10.0f};

class UITest : public RenderTest {
protected:
    /// A canvas with an UiInput object, under a camera at CAMERA_AT.
    void SetUp() override {
        RenderTest::SetUp();
        ReplaceScene(CAMERA_AT, [&](Scene& s) {
            canvasObject = s.CreateObject("UiCanvas");
            canvas = canvasObject->Add<UiCanvas>();
            eventSystemObject = s.CreateObject("UiInput");
            eventSystemObject->Add<UiInput>();
        });
    }

    // With the default anchors and pivot, pos is the offset of the rect's centre from its parent's
    // centre. A test that changes anchors or pivot afterwards has to call Apply or a setter again
    // before it reads the layout.
    UiRect* AddRect(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size) {
        SceneObject* go = parent->OwningScene()->CreateObject(name, parent);
        auto* rt = go->Add<UiRect>();
        rt->SetSize(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    /// A button with an image; clicks are logged by name.
    Button* AddButton(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size) {
        UiRect* rt = AddRect(name, parent, pos, size);
        // The image goes on before the Button. The two tie in a hit test, and a later test relies
        // on the Button being the one returned.
        rt->Owner()->Add<UiImage>();
        auto* b = rt->Owner()->Add<Button>();
        // The name is captured by value because the listener outlives this call. The log belongs
        // to the fixture, so the order of clicks across several buttons can be checked.
        b->clicked.Connect([this, name] { clicks.push_back(name); });
        return b;
    }

    /// Screen pixel of a canvas point: the canvas covers the screen, one pixel per canvas unit.
    static Vec2 ScreenOf(Vec2 canvasPoint) { return {480.0f + canvasPoint.x, 320.0f + canvasPoint.y}; }

    // Down and held are both set, as in the first frame of a press. A test for a button that is
    // merely held clears mouseDown afterwards.
    static InputFrame MouseDownAt(Vec2 screen) {
        InputFrame in;
        in.mouseDown[0] = true;
        in.mouseHeld[0] = true;
        in.mousePosition = screen;
        return in;
    }

    // These raw pointers refer to objects created in the scene that SetUp installs, so they are
    // valid only while that scene and the objects in it exist.
    SceneObject* canvasObject = nullptr;
    SceneObject* eventSystemObject = nullptr;
    UiCanvas* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UITest, CanvasSitsOnTheCameraAndWidthFollowsTheAspect) {
    canvas->FollowCamera();
    EXPECT_EQ(canvasObject->Place().Position().XY(), CAMERA_AT.XY());
    EXPECT_FLOAT_EQ(canvas->WorldScale(), 0.5f);
    EXPECT_FLOAT_EQ(canvas->Width(), 960.0f);
    screen().SetSize(1280, 640);
    // The height stays 640 canvas units and only the width follows: 640 x 1280 / 640 = 1280. No
    // FollowCamera call is needed for the new width to show.
    EXPECT_FLOAT_EQ(canvas->Width(), 1280.0f);

    // Under a moved and scaled screen root the canvas still sits on the camera at its scale.
    SceneObject* root = canvasObject->OwningScene()->CreateObject("ScreenRoot");
    root->Place().SetLocalPosition({-50.0f, 30.0f, 0.0f});
    // The scale is uneven on purpose. To end at a world scale of 0.5 on both axes, the nested
    // canvas has to cancel 2 in x and 4 in y separately, which means local scales of 0.25 and
    // 0.125.
    root->Place().SetLocalScale({2.0f, 4.0f, 1.0f});
    SceneObject* nested = canvasObject->OwningScene()->CreateObject("NestedCanvas", root);
    auto* inner = nested->Add<UiCanvas>();
    inner->FollowCamera();
    EXPECT_EQ(nested->Place().Position().XY(), CAMERA_AT.XY());
    EXPECT_FLOAT_EQ(nested->Place().WorldScale().x, 0.5f);
    EXPECT_FLOAT_EQ(nested->Place().WorldScale().y, 0.5f);
}

TEST_F(UITest, ChildAnchoredAtTheParentsTopRightCorner) {
    UiRect* panel = AddRect("panel", canvasObject, {100.0f, 50.0f}, {200.0f, 100.0f});
    SceneObject* cornerObject = canvasObject->OwningScene()->CreateObject("corner", panel->Owner());
    auto* corner = cornerObject->Add<UiRect>();
    // The anchors and pivot are plain fields, set before the two setters below so that the layout
    // those compute already uses them.
    corner->anchorMin = corner->anchorMax = {1.0f, 1.0f};
    corner->pivot = {1.0f, 1.0f};
    corner->SetSize({20.0f, 10.0f});
    corner->SetAnchoredPosition({-5.0f, -5.0f});
    // The panel's top-right is (100, 50) + (100, 50) on the canvas; the corner's pivot is 5 in.
    EXPECT_EQ(cornerObject->Place().LocalPosition().XY(), (Vec2{95.0f, 45.0f}));
    canvas->FollowCamera();
    const Rect world = corner->WorldRect();
    // The corner's pivot is at 195 on the canvas and is its right edge, so the left edge is 195 -
    // 20 = 175. At half scale that is 87.5 world units right of the camera.
    EXPECT_FLOAT_EQ(world.x, CAMERA_AT.x + (195.0f - 20.0f) * 0.5f);
    EXPECT_FLOAT_EQ(world.y, CAMERA_AT.y + (95.0f - 10.0f) * 0.5f);
    EXPECT_FLOAT_EQ(world.width, 10.0f);
    EXPECT_FLOAT_EQ(world.height, 5.0f);

    panel->SetSize({300.0f, 100.0f});  // the child follows its parent's new corner
    // Half of the new width is 150, less the inset of 5, gives 145. The panel's height did not
    // change, so y stays at 45.
    EXPECT_EQ(cornerObject->Place().LocalPosition().XY(), (Vec2{145.0f, 45.0f}));
}

TEST_F(UITest, StretchedRectTracksTheCanvasWidth) {
    // Once the anchors span the full width, the x size is an addition to the parent's width. -40
    // therefore means 40 narrower than the canvas: 960 - 40 = 920.
    UiRect* bar = AddRect("bar", canvasObject, {0.0f, 0.0f}, {-40.0f, 60.0f});
    bar->anchorMin = {0.0f, 1.0f};
    bar->anchorMax = {1.0f, 1.0f};
    bar->pivot = {0.5f, 1.0f};
    // Writing the anchor and pivot fields does not go through a setter, so the layout is
    // recomputed explicitly here.
    bar->Apply();
    EXPECT_FLOAT_EQ(bar->Width(), 920.0f);
    EXPECT_EQ(bar->Place().LocalPosition().XY(), (Vec2{0.0f, 320.0f}));
    screen().SetSize(1280, 640);
    canvas->FollowCamera();
    // 1280 - 40 = 1240, reached without another Apply on the bar itself.
    EXPECT_FLOAT_EQ(bar->Width(), 1240.0f);
}

TEST_F(UITest, ImageQuadCoversItsRectWithFill) {
    UiRect* rt = AddRect("ring", canvasObject, {-100.0f, 0.0f}, {64.0f, 32.0f});
    rt->pivot = {0.0f, 0.0f};
    rt->Apply();
    auto* image = rt->Owner()->Add<UiImage>();
    image->atlas = "test";
    image->frame = "b";
    image->fillMethod = FillMethod::Radial360;
    // Deliberately above the full amount; the quad is expected to carry it limited to 1.
    image->fillAmount = 1.5f;
    image->color = Color{1.0f, 0.0f, 0.0f, 0.5f};
    canvas->sortingOrder = 3;
    canvas->FollowCamera();
    DrawList list;
    image->Submit(list);
    ASSERT_EQ(list.quads.size(), 1u);
    const DrawQuad& q = list.quads[0];
    EXPECT_TRUE(q.ui);
    EXPECT_EQ(q.canvasOrder, 3);
    // With the pivot at the lower left, the rect's centre is (-100 + 32, 0 + 16) = (-68, 16) in
    // canvas units, which is (-34, 8) from the camera in world units.
    EXPECT_EQ(q.center, (Vec2{CAMERA_AT.x - 34.0f, CAMERA_AT.y + 8.0f}));
    EXPECT_EQ(q.size, (Vec2{32.0f, 16.0f}));
    EXPECT_EQ(q.fill, FillMethod::Radial360);
    EXPECT_EQ(q.fillAmount, 1.0f);
    EXPECT_EQ(q.source.x, 8.0f);
    EXPECT_EQ(q.color.a, 0.5f);
    EXPECT_TRUE(image->IsUi());
}

TEST_F(UITest, PressOnAButtonClicksIt) {
    AddButton("play", canvasObject, {0.0f, 0.0f}, {100.0f, 50.0f});
    struct Case {
        const char* what;
        Vec2 canvasPoint;
        bool clicked;
    };
    // The button spans -50 to 50 in x and -25 to 25 in y, so (49, 24) falls just within it and x =
    // 51 just beyond.
    const Case cases[] = {
        {"centre", {0.0f, 0.0f}, true},
        {"inside the corner", {49.0f, 24.0f}, true},
        {"just outside", {51.0f, 0.0f}, false},
        {"far away", {-300.0f, 200.0f}, false},
    };
    for (const Case& c : cases) {
        clicks.clear();
        DispatchUiInput(MouseDownAt(ScreenOf(c.canvasPoint)));
        EXPECT_EQ(clicks.size(), c.clicked ? 1u : 0u) << c.what;
    }
    clicks.clear();
    InputFrame held = MouseDownAt(ScreenOf({0.0f, 0.0f}));
    held.mouseDown[0] = false;  // held down, not pressed this frame
    DispatchUiInput(held);
    EXPECT_TRUE(clicks.empty());
    InputFrame touch;
    // A touch in its Down stage has to click as a mouse press does, with no mouse button set in
    // the frame.
    touch.touches.push_back(Touch{0, ScreenOf({0.0f, 0.0f}), TouchStage::Down});
    DispatchUiInput(touch);
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});
}

TEST_F(UITest, HiddenEventSystemBlocksClicksAndPointerTests) {
    AddButton("play", canvasObject, {0.0f, 0.0f}, {100.0f, 50.0f});
    // Only the UiInput object is hidden. The button stays visible, so the missing click comes from
    // there being no current input.
    eventSystemObject->Hide();
    DispatchUiInput(MouseDownAt(ScreenOf({0.0f, 0.0f})));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(UiInput::Current(), nullptr);
    EXPECT_FALSE(UiInput::PointerOverUi());
    eventSystemObject->Show();
    DispatchUiInput(MouseDownAt(ScreenOf({0.0f, 0.0f})));
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UITest, TopmostButtonTakesTheClick) {
    Button* lower = AddButton("lower", canvasObject, {0.0f, 0.0f}, {100.0f, 100.0f});
    Button* upper = AddButton("upper", canvasObject, {20.0f, 0.0f}, {100.0f, 100.0f});
    SceneObject* overlayObject = canvasObject->OwningScene()->CreateObject("OverlayCanvas");
    overlayObject->Add<UiCanvas>()->sortingOrder = -1;
    // Reaches from -200 to 200, so it lies under each point pressed here, yet its canvas order of
    // -1 keeps it from getting a click.
    AddButton("behind", overlayObject, {0.0f, 0.0f}, {400.0f, 400.0f});

    // Lower spans x from -50 to 50 and upper from -30 to 70, so 30 is on both, while -40 is on
    // lower alone of the two.
    DispatchUiInput(MouseDownAt(ScreenOf({30.0f, 0.0f})));  // lower and upper overlap here
    DispatchUiInput(MouseDownAt(ScreenOf({-40.0f, 0.0f})));  // only lower (and behind)
    upper->Get<UiImage>()->sortingOrder = -5;        // now drawn below lower
    DispatchUiInput(MouseDownAt(ScreenOf({30.0f, 0.0f})));
    EXPECT_EQ(clicks, (std::vector<std::string>{"upper", "lower", "lower"}));

    clicks.clear();
    lower->interactable = false;  // still on top, so it swallows the press
    DispatchUiInput(MouseDownAt(ScreenOf({30.0f, 0.0f})));
    // With lower gone, upper wins over behind although its image order is -5. Canvas order is
    // compared first, and 0 beats -1.
    lower->Owner()->Hide();
    DispatchUiInput(MouseDownAt(ScreenOf({30.0f, 0.0f})));
    EXPECT_EQ(clicks, std::vector<std::string>{"upper"});
}

TEST_F(UITest, PanelImageBlocksButtonsBelowUnlessItLetsRaysThrough) {
    AddButton("play", canvasObject, {0.0f, 0.0f}, {100.0f, 50.0f});
    UiRect* panel = AddRect("panel", canvasObject, {0.0f, 0.0f}, {300.0f, 300.0f});
    auto* image = panel->Owner()->Add<UiImage>();
    DispatchUiInput(MouseDownAt(ScreenOf({0.0f, 0.0f})));
    EXPECT_TRUE(clicks.empty());
    // x = 140 is on the panel, which reaches 150, but well outside the button, which ends at 50.
    // The hit can therefore only be the panel's image.
    EXPECT_EQ(UiHitTest(ScreenOf({140.0f, 0.0f})), image);
    image->hitTarget = false;
    DispatchUiInput(MouseDownAt(ScreenOf({0.0f, 0.0f})));
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(UiHitTest(ScreenOf({140.0f, 0.0f})), nullptr);
}

TEST_F(UITest, PointerOverUIFollowsTheMouseFromTheInputFrame) {
    AddButton("play", canvasObject, {0.0f, 0.0f}, {100.0f, 50.0f});
    // The static_cast requires the fixture's engine to run on a ScriptedInput. Taps are queued by
    // frame number before the frames run.
    auto* input = static_cast<ScriptedInput*>(&engine.Input());
    input->Tap(1, ScreenOf({0.0f, 0.0f}).x, ScreenOf({0.0f, 0.0f}).y);
    input->Tap(2, 5.0f, 5.0f);
    engine.RunFrame();
    EXPECT_TRUE(UiInput::PointerOverUi());
    EXPECT_EQ(clicks.size(), 1u);  // the engine dispatched the frame's press
    engine.RunFrame();
    EXPECT_FALSE(UiInput::PointerOverUi());
}

/// Asks PointerOverUi in its EveryFrame, after `before` changed the UI (or not).
class PointerProbe : public Component {
public:
    std::function<void()> before;
    std::vector<bool> answers;
    void EveryFrame() override {
        // Frames without a tap add no answer, so one scripted tap yields exactly one entry to
        // compare.
        if (!FrameInput().TapPressed()) return;
        if (before) before();
        answers.push_back(UiInput::PointerOverUi());
    }
};

// The press's hit is remembered for the frame; the answer later in the frame still sees what the
// click listeners and the frame's own code changed in between.
TEST_F(UITest, PointerOverUiLaterInTheFrameSeesChangesSinceThePress) {
    Button* button = AddButton("play", canvasObject, {0.0f, 0.0f}, {100.0f, 50.0f});
    UiRect* panel = AddRect("panel", canvasObject, {300.0f, 0.0f}, {100.0f, 100.0f});
    panel->Owner()->Add<UiImage>();
    panel->Owner()->Hide();
    // The probe asks from EveryFrame, after the engine has dispatched the press, so its answer
    // comes later than the hit found for the click.
    auto* probe = canvasObject->OwningScene()->CreateObject("probe")->Add<PointerProbe>();
    struct Case {
        const char* what;
        Vec2 press;
        std::function<void()> before;
        bool over;
    };
    // The order matters because changes carry over. The third case shows the panel, the fourth
    // needs it visible to press on it and hides it again, and the last leaves the button moved
    // away.
    const Case cases[] = {
        {"on the button, nothing changed", {0.0f, 0.0f}, {}, true},
        {"on nothing, nothing changed", {300.0f, 0.0f}, {}, false},
        {"on nothing, a panel shown there", {300.0f, 0.0f}, [&] { panel->Owner()->Show(); }, true},
        {"on the panel, the panel hidden", {300.0f, 0.0f}, [&] { panel->Owner()->Hide(); }, false},
        {"on the button, the button moved away", {0.0f, 0.0f},
         [&] { button->Get<UiRect>()->SetAnchoredPosition({-300.0f, 0.0f}); }, false},
    };
    auto* input = static_cast<ScriptedInput*>(&engine.Input());
    for (const Case& c : cases) {
        probe->before = c.before;
        probe->answers.clear();
        const Vec2 at = ScreenOf(c.press);
        // The tap is booked for the frame that RunFrame is about to run, one past the current
        // count.
        input->Tap(static_cast<int>(engine.Frame()) + 1, at.x, at.y);
        engine.RunFrame();
        EXPECT_EQ(probe->answers, std::vector<bool>{c.over}) << c.what;
    }

    // A click listener hiding its own button: the answer after the click is taken afresh.
    button->Get<UiRect>()->SetAnchoredPosition({0.0f, 0.0f});
    // This listener joins the logging one from AddButton, so the same click is both recorded and
    // hides the button.
    button->clicked.Connect([button] { button->Owner()->Hide(); });
    // The last case's action has to be dropped, or it would move the button away and make the
    // answer false without the listener.
    probe->before = {};
    probe->answers.clear();
    input->Tap(static_cast<int>(engine.Frame()) + 1, ScreenOf({0.0f, 0.0f}).x, ScreenOf({0.0f, 0.0f}).y);
    engine.RunFrame();
    EXPECT_EQ(probe->answers, std::vector<bool>{false});
    EXPECT_EQ(clicks.back(), "play");
}

// Canvases, inputs and targets added later take part; removed ones drop out.
TEST_F(UITest, HitTestsSeeTargetsAddedAndRemovedAfterTheSceneWasBuilt) {
    SceneObject* lateCanvas = canvasObject->OwningScene()->CreateObject("LateCanvas");
    // Order 5 puts this canvas above the fixture's, so late wins over early although both cover
    // the same area.
    lateCanvas->Add<UiCanvas>()->sortingOrder = 5;
    Button* late = AddButton("late", lateCanvas, {0.0f, 0.0f}, {100.0f, 100.0f});
    AddButton("early", canvasObject, {0.0f, 0.0f}, {100.0f, 100.0f});
    EXPECT_EQ(UiHitTest(ScreenOf({0.0f, 0.0f})), late);  // its image ties with it and came first
    late->Owner()->Remove();
    // The name is compared because the hit may be any target on the early object; what counts is
    // which object took over.
    EXPECT_EQ(UiHitTest(ScreenOf({0.0f, 0.0f}))->Owner()->Name(), "early");
    eventSystemObject->Remove();
    EXPECT_EQ(UiInput::Current(), nullptr);
    canvasObject->OwningScene()->CreateObject("SecondInput")->Add<UiInput>();
    EXPECT_NE(UiInput::Current(), nullptr);
}

TEST_F(UITest, PrepareDrawListSetsTheCameraView) {
    DrawList list;
    PrepareDrawList(list);
    EXPECT_FLOAT_EQ(list.view.width, 480.0f);
    EXPECT_FLOAT_EQ(list.view.height, 320.0f);
    // The view's x is its left edge, half of the 480 width from the camera.
    EXPECT_FLOAT_EQ(list.view.x, CAMERA_AT.x - 240.0f);
    // PrepareDrawList has to place the canvas on the camera itself, since this test does not call
    // FollowCamera.
    EXPECT_EQ(canvasObject->Place().Position().XY(), CAMERA_AT.XY());
    Color clear;
    EXPECT_TRUE(ViewCameraClearColor(clear));
    EXPECT_EQ(clear, camera->clearColor);
}

}  // namespace
}  // namespace tw
