#include "content/Content.h"

namespace tw::content {

void BuildMenus(Scene&, GameSceneRefs&) {}

}  // namespace tw::content
