/*
 * Derives the position from total game time, so no rounding error adds up from frame to frame.
 */
#include "camera/BackgroundScroller.h"

#include <cmath>

#include "engine/api/Clock.h"

namespace tw {

void BackgroundScroller::BeforeFirstFrame() { startPosition = Place().LocalPosition(); }

void BackgroundScroller::EveryFrame() {
    if (tileSizeZ <= 0.0f) return;
    const float travelled = GameClock().GameTime() * scrollSpeed;
    // Travelling 25 with a tile of 10 gives 5.
    const float offset = travelled - std::floor(travelled / tileSizeZ) * tileSizeZ;
    Place().SetLocalPosition(startPosition + Vec3{-offset, 0.0f, 0.0f});
}

}  // namespace tw
