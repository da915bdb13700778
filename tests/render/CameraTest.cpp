// The pixel camera: 320 world units high, width from the screen's aspect, screen pixels from the
// bottom-left.
#include <gtest/gtest.h>

#include <string>

#include "RenderTestSupport.h"
#include "engine/api/Camera.h"

namespace tw {
namespace {

class CameraTest : public RenderTest {};

TEST_F(CameraTest, ScreenCentreIsTheCameraPosition) {
    ReplaceScene({500.0f, 80.0f, -10.0f});
    const Vec3 w = camera->ScreenToWorld({480.0f, 320.0f, 0.0f});
    EXPECT_FLOAT_EQ(w.x, 500.0f);
    EXPECT_FLOAT_EQ(w.y, 80.0f);
    const Ray ray = camera->RayThroughScreen({480.0f, 320.0f, 0.0f});
    EXPECT_FLOAT_EQ(ray.origin.x + ray.direction.x, 500.0f);
    EXPECT_EQ(ray.direction, (Vec3{0.0f, 0.0f, 1.0f}));
}

// Within 4:3 to 12:5 the screen is the whole window; outside, the window letterboxes the view to
// the nearest of those shapes and the camera sees only the screen.
TEST_F(CameraTest, ViewWidthFollowsTheAspectWithinItsRange) {
    ReplaceScene({});
    struct Case {
        int width, height;          ///< the window
        int screenW, screenH;       ///< the screen inside it
        float viewWidth;
    };
    const Case cases[] = {
        {960, 640, 960, 640, 480.0f},     {1920, 1080, 1920, 1080, 568.888916f}, {800, 600, 800, 600, 426.666687f},
        {2400, 1000, 2400, 1000, 768.0f}, {640, 640, 640, 480, 426.666687f},     {480, 800, 480, 360, 426.666687f},
        {3840, 1080, 2592, 1080, 768.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        screen().SetSize(c.width, c.height);
        EXPECT_EQ(screen().ScreenWidth(), c.screenW);
        EXPECT_EQ(screen().ScreenHeight(), c.screenH);
        EXPECT_FLOAT_EQ(camera->Aspect(), static_cast<float>(c.screenW) / static_cast<float>(c.screenH));
        const Rect view = camera->ViewRect();
        EXPECT_FLOAT_EQ(view.width, c.viewWidth);
        EXPECT_FLOAT_EQ(view.height, 320.0f);
        const Vec3 topRight = camera->ScreenToWorld(
            {static_cast<float>(c.screenW), static_cast<float>(c.screenH), 0.0f});
        EXPECT_FLOAT_EQ(topRight.x, c.viewWidth * 0.5f);
        EXPECT_FLOAT_EQ(topRight.y, 160.0f);
    }
}

TEST(FitScreenTest, TheScreenIsCentredInItsWindowWithBarsOnTwoSidesOnly) {
    struct Case {
        int width, height;
        PixelRect screen;
    };
    const Case cases[] = {
        {960, 640, {0, 0, 960, 640}},        // inside the range: no bars
        {800, 600, {0, 0, 800, 600}},        // exactly 4:3
        {2592, 1080, {0, 0, 2592, 1080}},    // exactly 12:5
        {640, 960, {0, 240, 640, 480}},      // portrait: bars above and below
        {3840, 1080, {624, 0, 2592, 1080}},  // 32:9: bars at the sides
        {561, 1000, {0, 289, 561, 421}},     // odd sizes round to whole pixels
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitScreen(c.width, c.height), c.screen) << c.width << "x" << c.height;
    }
}

TEST_F(CameraTest, ConversionsRoundTrip) {
    ReplaceScene({-30.0f, 44.0f, 0.0f});
    const Vec3 bottomLeft = camera->ViewToWorld({0.0f, 0.0f, 5.0f});
    EXPECT_FLOAT_EQ(bottomLeft.x, -30.0f - 240.0f);
    EXPECT_FLOAT_EQ(bottomLeft.y, 44.0f - 160.0f);
    EXPECT_FLOAT_EQ(bottomLeft.z, 5.0f);
    const Vec3 world{12.5f, -7.0f, 0.0f};
    const Vec3 screenPoint = camera->WorldToScreen(world);
    const Vec3 back = camera->ScreenToWorld(screenPoint);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    const Vec3 vp = camera->WorldToView({-30.0f, 44.0f + 80.0f, 0.0f});
    EXPECT_FLOAT_EQ(vp.x, 0.5f);
    EXPECT_FLOAT_EQ(vp.y, 0.75f);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    Camera* other = nullptr;
    ReplaceScene({}, [&](Scene& s) {
        // Created after the tagged one, but first in the list would not matter either.
        other = s.CreateObject("Other")->Add<Camera>();
    });
    EXPECT_EQ(Camera::Main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), other);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), camera);
    camera->Owner()->Hide();
    other->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace tw
