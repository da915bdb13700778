#pragma once
// The start-up scene's one component: picks the art set from the screen width and loads the game
// scene. The choice is made once per run.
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

}  // namespace tw
