#pragma once
// Slides its object endlessly to the left at `scrollSpeed`, wrapping every `tileSizeZ` units.
#include "platform/Core.h"

namespace tw {

class BackgroundScroller : public Component {
public:
    /// Units per second of game time.
    float scrollSpeed = 0.0f;
    /// The length after which the scroll wraps.
    float tileSizeZ = 0.0f;

    void Start() override;
    void Update() override;

private:
    Vector3 startPosition;
};

}  // namespace tw
