// The game's advertising calls over the engine's advertising service.
#include "engine/core/Engine.h"
#include "platform/Adverts.h"

namespace tw::Advertisement {

bool IsReady() { return Engine::Exists() && Engine::Get().ads().IsReady(); }

void Show(std::function<void(ShowResult)> onResult) {
    if (Engine::Exists()) Engine::Get().ads().Show(std::move(onResult));
}

bool isShowing() { return Engine::Exists() && Engine::Get().ads().isShowing(); }

}  // namespace tw::Advertisement
