// Canvas placement, RectTransform layout, Image quads and button clicks. The null screen is
// 960 x 640 (aspect 1.5); a canvas 640 high is then 960 wide, at 0.5 world units per canvas unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/UIInput.h"
#include "platform/UI.h"

namespace tw {
namespace {

constexpr Vector3 CAMERA_AT{1000.0f, 200.0f, -10.0f};

class UITest : public RenderTest {
protected:
    /// A canvas with an EventSystem object, under a camera at CAMERA_AT.
    void SetUp() override {
        RenderTest::SetUp();
        LoadScene(CAMERA_AT, [&](Scene& s) {
            canvasObject = s.CreateObject("Canvas");
            canvas = canvasObject->AddComponent<Canvas>();
            eventSystemObject = s.CreateObject("EventSystem");
            eventSystemObject->AddComponent<EventSystem>();
        });
    }

    RectTransform* AddRect(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject* go = parent->scene()->CreateObject(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    /// A button with an image; clicks are logged by name.
    Button* AddButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        RectTransform* rt = AddRect(name, parent, pos, size);
        rt->gameObject()->AddComponent<Image>();
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }

    /// Screen pixel of a canvas point: the canvas covers the screen, one pixel per canvas unit.
    static Vector2 ScreenOf(Vector2 canvasPoint) { return {480.0f + canvasPoint.x, 320.0f + canvasPoint.y}; }

    static InputFrame MouseDownAt(Vector2 screen) {
        InputFrame in;
        in.mouseDown[0] = true;
        in.mouseHeld[0] = true;
        in.mousePosition = screen;
        return in;
    }

    GameObject* canvasObject = nullptr;
    GameObject* eventSystemObject = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UITest, CanvasSitsOnTheCameraAndWidthFollowsTheAspect) {
    canvas->FollowCamera();
    EXPECT_EQ(canvasObject->transform().position().xy(), CAMERA_AT.xy());
    EXPECT_FLOAT_EQ(canvas->worldScale(), 0.5f);
    EXPECT_FLOAT_EQ(canvas->width(), 960.0f);
    screen().SetSize(1280, 640);
    EXPECT_FLOAT_EQ(canvas->width(), 1280.0f);

    // Under a moved and scaled screen root the canvas still sits on the camera at its scale.
    GameObject* root = canvasObject->scene()->CreateObject("ScreenRoot");
    root->transform().SetLocalPosition({-50.0f, 30.0f, 0.0f});
    root->transform().SetLocalScale({2.0f, 4.0f, 1.0f});
    GameObject* nested = canvasObject->scene()->CreateObject("NestedCanvas", root);
    auto* inner = nested->AddComponent<Canvas>();
    inner->FollowCamera();
    EXPECT_EQ(nested->transform().position().xy(), CAMERA_AT.xy());
    EXPECT_FLOAT_EQ(nested->transform().lossyScale().x, 0.5f);
    EXPECT_FLOAT_EQ(nested->transform().lossyScale().y, 0.5f);
}

TEST_F(UITest, ChildAnchoredAtTheParentsTopRightCorner) {
    RectTransform* panel = AddRect("panel", canvasObject, {100.0f, 50.0f}, {200.0f, 100.0f});
    GameObject* cornerObject = canvasObject->scene()->CreateObject("corner", panel->gameObject());
    auto* corner = cornerObject->AddComponent<RectTransform>();
    corner->anchorMin = corner->anchorMax = {1.0f, 1.0f};
    corner->pivot = {1.0f, 1.0f};
    corner->SetSizeDelta({20.0f, 10.0f});
    corner->SetAnchoredPosition({-5.0f, -5.0f});
    // The panel's top-right is (100, 50) + (100, 50) on the canvas; the corner's pivot is 5 in.
    EXPECT_EQ(cornerObject->transform().localPosition().xy(), (Vector2{95.0f, 45.0f}));
    canvas->FollowCamera();
    const Rect world = corner->WorldRect();
    EXPECT_FLOAT_EQ(world.x, CAMERA_AT.x + (195.0f - 20.0f) * 0.5f);
    EXPECT_FLOAT_EQ(world.y, CAMERA_AT.y + (95.0f - 10.0f) * 0.5f);
    EXPECT_FLOAT_EQ(world.width, 10.0f);
    EXPECT_FLOAT_EQ(world.height, 5.0f);

    panel->SetSizeDelta({300.0f, 100.0f});  // the child follows its parent's new corner
    EXPECT_EQ(cornerObject->transform().localPosition().xy(), (Vector2{145.0f, 45.0f}));
}

TEST_F(UITest, StretchedRectTracksTheCanvasWidth) {
    RectTransform* bar = AddRect("bar", canvasObject, {0.0f, 0.0f}, {-40.0f, 60.0f});
    bar->anchorMin = {0.0f, 1.0f};
    bar->anchorMax = {1.0f, 1.0f};
    bar->pivot = {0.5f, 1.0f};
    bar->Apply();
    EXPECT_FLOAT_EQ(bar->width(), 920.0f);
    EXPECT_EQ(bar->transform().localPosition().xy(), (Vector2{0.0f, 320.0f}));
    screen().SetSize(1280, 640);
    canvas->FollowCamera();
    EXPECT_FLOAT_EQ(bar->width(), 1240.0f);
}

TEST_F(UITest, ImageQuadCoversItsRectWithFill) {
    RectTransform* rt = AddRect("ring", canvasObject, {-100.0f, 0.0f}, {64.0f, 32.0f});
    rt->pivot = {0.0f, 0.0f};
    rt->Apply();
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->atlas = "test";
    image->frame = "b";
    image->fillMethod = FillMethod::Radial360;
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
    EXPECT_EQ(q.center, (Vector2{CAMERA_AT.x - 34.0f, CAMERA_AT.y + 8.0f}));
    EXPECT_EQ(q.size, (Vector2{32.0f, 16.0f}));
    EXPECT_EQ(q.fill, FillMethod::Radial360);
    EXPECT_EQ(q.fillAmount, 1.0f);
    EXPECT_EQ(q.source.x, 8.0f);
    EXPECT_EQ(q.color.a, 0.5f);
    EXPECT_TRUE(image->isUI());
}

TEST_F(UITest, PressOnAButtonClicksIt) {
    AddButton("play", canvasObject, {0.0f, 0.0f}, {100.0f, 50.0f});
    struct Case {
        const char* what;
        Vector2 canvasPoint;
        bool clicked;
    };
    const Case cases[] = {
        {"centre", {0.0f, 0.0f}, true},
        {"inside the corner", {49.0f, 24.0f}, true},
        {"just outside", {51.0f, 0.0f}, false},
        {"far away", {-300.0f, 200.0f}, false},
    };
    for (const Case& c : cases) {
        clicks.clear();
        DispatchUIInput(MouseDownAt(ScreenOf(c.canvasPoint)));
        EXPECT_EQ(clicks.size(), c.clicked ? 1u : 0u) << c.what;
    }
    clicks.clear();
    InputFrame held = MouseDownAt(ScreenOf({0.0f, 0.0f}));
    held.mouseDown[0] = false;  // held down, not pressed this frame
    DispatchUIInput(held);
    EXPECT_TRUE(clicks.empty());
    InputFrame touch;
    touch.touches.push_back(Touch{0, ScreenOf({0.0f, 0.0f}), TouchPhase::Began});
    DispatchUIInput(touch);
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});
}

TEST_F(UITest, HiddenEventSystemBlocksClicksAndPointerTests) {
    AddButton("play", canvasObject, {0.0f, 0.0f}, {100.0f, 50.0f});
    eventSystemObject->SetActive(false);
    DispatchUIInput(MouseDownAt(ScreenOf({0.0f, 0.0f})));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(EventSystem::current(), nullptr);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    eventSystemObject->SetActive(true);
    DispatchUIInput(MouseDownAt(ScreenOf({0.0f, 0.0f})));
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UITest, TopmostButtonTakesTheClick) {
    Button* lower = AddButton("lower", canvasObject, {0.0f, 0.0f}, {100.0f, 100.0f});
    Button* upper = AddButton("upper", canvasObject, {20.0f, 0.0f}, {100.0f, 100.0f});
    GameObject* overlayObject = canvasObject->scene()->CreateObject("OverlayCanvas");
    overlayObject->AddComponent<Canvas>()->sortingOrder = -1;
    AddButton("behind", overlayObject, {0.0f, 0.0f}, {400.0f, 400.0f});

    DispatchUIInput(MouseDownAt(ScreenOf({30.0f, 0.0f})));  // lower and upper overlap here
    DispatchUIInput(MouseDownAt(ScreenOf({-40.0f, 0.0f})));  // only lower (and behind)
    upper->GetComponent<Image>()->sortingOrder = -5;        // now drawn below lower
    DispatchUIInput(MouseDownAt(ScreenOf({30.0f, 0.0f})));
    EXPECT_EQ(clicks, (std::vector<std::string>{"upper", "lower", "lower"}));

    clicks.clear();
    lower->interactable = false;  // still on top, so it swallows the press
    DispatchUIInput(MouseDownAt(ScreenOf({30.0f, 0.0f})));
    lower->gameObject()->SetActive(false);
    DispatchUIInput(MouseDownAt(ScreenOf({30.0f, 0.0f})));
    EXPECT_EQ(clicks, std::vector<std::string>{"upper"});
}

TEST_F(UITest, PanelImageBlocksButtonsBelowUnlessItLetsRaysThrough) {
    AddButton("play", canvasObject, {0.0f, 0.0f}, {100.0f, 50.0f});
    RectTransform* panel = AddRect("panel", canvasObject, {0.0f, 0.0f}, {300.0f, 300.0f});
    auto* image = panel->gameObject()->AddComponent<Image>();
    DispatchUIInput(MouseDownAt(ScreenOf({0.0f, 0.0f})));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(UIRaycast(ScreenOf({140.0f, 0.0f})), image);
    image->raycastTarget = false;
    DispatchUIInput(MouseDownAt(ScreenOf({0.0f, 0.0f})));
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(UIRaycast(ScreenOf({140.0f, 0.0f})), nullptr);
}

TEST_F(UITest, PointerOverUIFollowsTheMouseFromTheInputFrame) {
    AddButton("play", canvasObject, {0.0f, 0.0f}, {100.0f, 50.0f});
    auto* input = static_cast<ScriptedInput*>(&engine.input());
    input->Tap(1, ScreenOf({0.0f, 0.0f}).x, ScreenOf({0.0f, 0.0f}).y);
    input->Tap(2, 5.0f, 5.0f);
    engine.RunFrame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    EXPECT_EQ(clicks.size(), 1u);  // the engine dispatched the frame's press
    engine.RunFrame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(UITest, PrepareDrawListSetsTheCameraView) {
    DrawList list;
    PrepareDrawList(list);
    EXPECT_FLOAT_EQ(list.view.width, 480.0f);
    EXPECT_FLOAT_EQ(list.view.height, 320.0f);
    EXPECT_FLOAT_EQ(list.view.x, CAMERA_AT.x - 240.0f);
    EXPECT_EQ(canvasObject->transform().position().xy(), CAMERA_AT.xy());
    Color clear;
    EXPECT_TRUE(MainCameraClearColor(clear));
    EXPECT_EQ(clear, camera->backgroundColor);
}

}  // namespace
}  // namespace tw
