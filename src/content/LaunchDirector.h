#pragma once
// Carries out the command line's --mute and --level once the menu has started: switches the sound
// off with the drawer's own switch (so the switch turns it on again), then goes straight into a
// level.
#include "engine/api/Core.h"

namespace tw::content {

class LaunchDirector : public Component {
public:
    int startLevel = 0;
    bool mute = false;
    /// Runs in the first frame, after every BeforeFirstFrame of the game scene (so after the menu opened).
    void EveryFrame() override;
};

}  // namespace tw::content
