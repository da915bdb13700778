#include "content/Content.h"

namespace tw::content {

void BuildPools(Scene&, GameSceneRefs&) {}

}  // namespace tw::content
