#include "content/Content.h"

namespace tw::content {

void BuildAudio(Scene&, GameSceneRefs&) {}

}  // namespace tw::content
