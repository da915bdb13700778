// The game's preferences calls over the engine's preferences store.
#include "engine/core/Engine.h"
#include "engine/api/Preferences.h"

namespace tw::Preferences {

int Read(const std::string& key, int defaultValue) {
    int value = defaultValue;
    if (Engine::Exists() && Engine::Get().Prefs().Get(key, value)) return value;
    return defaultValue;
}

void Write(const std::string& key, int value) {
    // A failed write is reported once by the store; the value stays in memory for this run.
    if (Engine::Exists()) Engine::Get().Prefs().Set(key, value);
}

void WriteAll(const std::map<std::string, int>& values) {
    if (Engine::Exists()) Engine::Get().Prefs().SetAll(values);
}

bool Contains(const std::string& key) {
    int ignored = 0;
    return Engine::Exists() && Engine::Get().Prefs().Get(key, ignored);
}

void Erase(const std::string& key) {
    if (Engine::Exists()) Engine::Get().Prefs().Delete(key);
}

}  // namespace tw::Preferences
