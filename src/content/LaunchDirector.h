#pragma once
// Carries out the command line's --level: once the menu has started, goes straight into a level.
#include "engine/api/Core.h"

namespace tw::content {

class LaunchDirector : public Component {
public:
    int startLevel = 0;
    /// Runs in the first frame, after every BeforeFirstFrame of the game scene (so after the menu opened).
    void EveryFrame() override;
};

}  // namespace tw::content
