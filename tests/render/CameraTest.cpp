// The pixel camera: 320 world units high, width from the screen's aspect, screen pixels from the
// bottom-left.
#include <gtest/gtest.h>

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

TEST_F(CameraTest, ViewWidthFollowsTheAspect) {
    ReplaceScene({});
    struct Case {
        int width, height;
        float viewWidth;
    };
    const Case cases[] = {{960, 640, 480.0f}, {1920, 1080, 568.888916f}, {640, 640, 320.0f}, {480, 800, 192.0f}};
    for (const Case& c : cases) {
        screen().SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(camera->Aspect(), static_cast<float>(c.width) / static_cast<float>(c.height));
        const Rect view = camera->ViewRect();
        EXPECT_FLOAT_EQ(view.width, c.viewWidth) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(view.height, 320.0f);
        const Vec3 topRight = camera->ScreenToWorld(
            {static_cast<float>(c.width), static_cast<float>(c.height), 0.0f});
        EXPECT_FLOAT_EQ(topRight.x, c.viewWidth * 0.5f);
        EXPECT_FLOAT_EQ(topRight.y, 160.0f);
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
