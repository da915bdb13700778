// The game's advertising calls over the engine's advertising service.
#include "engine/core/Engine.h"
#include "engine/api/Adverts.h"

namespace tw::Adverts {

bool IsReady() { return Engine::Exists() && Engine::Get().Ads().IsReady(); }

void Show(std::function<void(ShowResult)> onResult) {
    if (Engine::Exists()) Engine::Get().Ads().Show(std::move(onResult));
}

bool IsShowing() { return Engine::Exists() && Engine::Get().Ads().IsShowing(); }

}  // namespace tw::Adverts
