#pragma once
// What a level scene tells the game about itself.
#include "engine/api/Core.h"

namespace tw {

class LevelData : public Component {
public:
    int durationInSeconds = 0;  ///< the level's time limit
    Vec2 defaultSpawn;       ///< the character's start position, also its first respawn point
    Vec2 goalPosition;       ///< shown by the camera at the start of the level
};

}  // namespace tw
