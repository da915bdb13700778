#include "camera/BackgroundScroller.h"

#include <cmath>

#include "platform/Time.h"

namespace tw {

void BackgroundScroller::Start() { startPosition = transform().localPosition(); }

void BackgroundScroller::Update() {
    if (tileSizeZ <= 0.0f) return;
    const float travelled = Time::time() * scrollSpeed;
    const float offset = travelled - std::floor(travelled / tileSizeZ) * tileSizeZ;
    transform().SetLocalPosition(startPosition + Vector3{-offset, 0.0f, 0.0f});
}

}  // namespace tw
