#include "content/Content.h"

namespace tw::content {

void BuildHud(Scene&, GameSceneRefs&) {}

}  // namespace tw::content
