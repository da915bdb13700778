// The game's analytics call over the engine's analytics service.
#include "engine/core/Engine.h"
#include "engine/api/Analytics.h"

namespace tw::Analytics {

bool Record(const std::string& name, const std::map<std::string, int>& values) {
    return Engine::Exists() && Engine::Get().Tracker().Record(name, values);
}

}  // namespace tw::Analytics
