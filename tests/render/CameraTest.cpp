// The pixel camera: 320 world units high, width from the screen's aspect, screen pixels from the
// bottom-left.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/Camera.h"

namespace tw {
namespace {

class CameraTest : public RenderTest {};

TEST_F(CameraTest, ScreenCentreIsTheCameraPosition) {
    LoadScene({500.0f, 80.0f, -10.0f});
    const Vector3 w = camera->ScreenToWorldPoint({480.0f, 320.0f, 0.0f});
    EXPECT_FLOAT_EQ(w.x, 500.0f);
    EXPECT_FLOAT_EQ(w.y, 80.0f);
    const Ray ray = camera->ScreenPointToRay({480.0f, 320.0f, 0.0f});
    EXPECT_FLOAT_EQ(ray.origin.x + ray.direction.x, 500.0f);
    EXPECT_EQ(ray.direction, (Vector3{0.0f, 0.0f, 1.0f}));
}

TEST_F(CameraTest, ViewWidthFollowsTheAspect) {
    LoadScene({});
    struct Case {
        int width, height;
        float viewWidth;
    };
    const Case cases[] = {{960, 640, 480.0f}, {1920, 1080, 568.888916f}, {640, 640, 320.0f}, {480, 800, 192.0f}};
    for (const Case& c : cases) {
        screen().SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(camera->aspect(), static_cast<float>(c.width) / static_cast<float>(c.height));
        const Rect view = camera->ViewRect();
        EXPECT_FLOAT_EQ(view.width, c.viewWidth) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(view.height, 320.0f);
        const Vector3 topRight = camera->ScreenToWorldPoint(
            {static_cast<float>(c.width), static_cast<float>(c.height), 0.0f});
        EXPECT_FLOAT_EQ(topRight.x, c.viewWidth * 0.5f);
        EXPECT_FLOAT_EQ(topRight.y, 160.0f);
    }
}

TEST_F(CameraTest, ConversionsRoundTrip) {
    LoadScene({-30.0f, 44.0f, 0.0f});
    const Vector3 bottomLeft = camera->ViewportToWorldPoint({0.0f, 0.0f, 5.0f});
    EXPECT_FLOAT_EQ(bottomLeft.x, -30.0f - 240.0f);
    EXPECT_FLOAT_EQ(bottomLeft.y, 44.0f - 160.0f);
    EXPECT_FLOAT_EQ(bottomLeft.z, 5.0f);
    const Vector3 world{12.5f, -7.0f, 0.0f};
    const Vector3 screenPoint = camera->WorldToScreenPoint(world);
    const Vector3 back = camera->ScreenToWorldPoint(screenPoint);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    const Vector3 vp = camera->WorldToViewportPoint({-30.0f, 44.0f + 80.0f, 0.0f});
    EXPECT_FLOAT_EQ(vp.x, 0.5f);
    EXPECT_FLOAT_EQ(vp.y, 0.75f);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    Camera* other = nullptr;
    LoadScene({}, [&](Scene& s) {
        // Created after the tagged one, but first in the list would not matter either.
        other = s.CreateObject("Other")->AddComponent<Camera>();
    });
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject()->SetActive(false);
    other->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace tw
