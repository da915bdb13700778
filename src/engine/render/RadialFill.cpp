#include "engine/render/RadialFill.h"

#include <cmath>

namespace tw {

namespace {

/// The border point of the unit square in the direction `degrees` clockwise from up.
Vec2 BorderPoint(float degrees) {
    const float r = degrees * math::PI / 180.0f;
    const float dx = std::sin(r);
    const float dy = std::cos(r);
    const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {dx * t, dy * t};
}

}  // namespace

void RadialFan(float fillAmount, std::vector<Vec2>& border) {
    border.clear();
    const float amount = math::Clamp01(fillAmount);
    if (amount <= 0.0f) return;
    const float end = amount * 360.0f;
    border.push_back({0.0f, 0.5f});
    // Corners of the square, clockwise from the top-right, at 45, 135, 225 and 315 degrees.
    for (float corner = 45.0f; corner < end && corner < 360.0f; corner += 90.0f) {
        const float r = corner * math::PI / 180.0f;
        border.push_back({std::sin(r) > 0.0f ? 0.5f : -0.5f, std::cos(r) > 0.0f ? 0.5f : -0.5f});
    }
    border.push_back(end >= 360.0f ? Vec2{0.0f, 0.5f} : BorderPoint(end));
}

}  // namespace tw
