#include "content/Content.h"

namespace tw::content {

void BuildCamera(Scene&, GameSceneRefs&) {}

}  // namespace tw::content
