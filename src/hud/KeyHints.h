#pragma once
// Lines of a panel that name keys and pads: they go once the player has played by touch (or on a
// phone), where they only crowd the panel.
#include <vector>

#include "engine/api/Core.h"

namespace tw {

class KeyHints : public Component {
public:
    std::vector<SceneObject*> lines;

    void OnEnabled() override;
};

}  // namespace tw
