#include "content/Content.h"

namespace tw::content {

void BuildPlayer(Scene&, GameSceneRefs&) {}

}  // namespace tw::content
