#pragma once
// The start-up scene's one component: picks the art set from the screen width and loads the game
// scene. In the game scene, ArtSetFollower makes the same choice again whenever the screen's width
// changes (a resized window, a display of another density).
#include <string>

#include "engine/api/Core.h"

namespace tw {

class ResolutionManager : public Component {
public:
    static constexpr int MAX_WIDTH_1X = 600;
    static constexpr int MAX_WIDTH_2X = 1440;
    static constexpr int GAME_SCENE = 1;

    /// "1x" up to 600 pixels, "2x" up to 1440, "4x" above.
    static std::string VariantForWidth(int screenWidth);

    void OnCreate() override;
};

class ArtSetFollower : public Component {
public:
    void EveryFrame() override;

private:
    int _width = -1;  ///< the screen width the art set was last chosen for
};

}  // namespace tw
