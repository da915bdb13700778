#pragma once
// The start-up scene's one component: picks the art set for the screen and loads the game scene.
// The choice is made once per run.
#include <string>

#include "engine/api/Core.h"

namespace tw {

class ResolutionManager : public Component {
public:
    static constexpr int GAME_SCENE = 1;

    /// The art set whose pixels per world unit (1, 2 or 4) are nearest the screen's (its height
    /// over the view's 320 units), nearest as a ratio: sprites are drawn at or near one to one.
    static std::string VariantFor(int screenWidth, int screenHeight);

    void OnCreate() override;
};

}  // namespace tw
