#pragma once
// Slides its object endlessly to the left at `scrollSpeed`, wrapping every `tileSizeZ` units.
#include "engine/api/Core.h"

namespace tw {

class BackgroundScroller : public Component {
public:
    /// Units per second of game time.
    float scrollSpeed = 0.0f;
    /// The length after which the scroll wraps.
    float tileSizeZ = 0.0f;

    void BeforeFirstFrame() override;
    void EveryFrame() override;

private:
    Vec3 startPosition;
};

}  // namespace tw
