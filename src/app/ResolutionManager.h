#pragma once
// The start-up scene's one component: picks the art set for the screen and loads the game scene.
// In the game scene, ArtSetFollower makes the same choice again whenever the screen changes (a
// resized window, a display of another density).
#include <string>

#include "engine/api/Core.h"

namespace tw {

class ResolutionManager : public Component {
public:
    static constexpr int GAME_SCENE = 1;

    /// The art set whose pixels per world unit (1, 2 or 4) are nearest the view's (its height inside
    /// any letterbox bars over 320 units), nearest as a ratio: sprites are drawn at or near 1:1.
    static std::string VariantFor(int screenWidth, int screenHeight);

    void OnCreate() override;
};

class ArtSetFollower : public Component {
public:
    void EveryFrame() override;

private:
    int _width = -1;  ///< the screen the art set was last chosen for
    int _height = -1;
};

}  // namespace tw
