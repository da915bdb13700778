// The game's Screen and Application calls over the engine, its renderer and its app services.
#include "engine/core/Engine.h"
#include "platform/Application.h"

namespace tw {

namespace Screen {
int width() { return Engine::Exists() ? Engine::Get().renderer().screenWidth() : 0; }
int height() { return Engine::Exists() ? Engine::Get().renderer().screenHeight() : 0; }
}  // namespace Screen

namespace Application {

namespace {
const std::string& NoPath() {
    static const std::string empty;
    return empty;
}
}  // namespace

RuntimePlatform platform() {
    return Engine::Exists() ? Engine::Get().app().platform() : RuntimePlatform::LinuxPlayer;
}

bool isMobilePlatform() {
    const RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

NetworkReachability internetReachability() {
    return Engine::Exists() ? Engine::Get().app().reachability() : NetworkReachability::NotReachable;
}

bool OpenURL(const std::string& url) { return Engine::Exists() && Engine::Get().app().OpenURL(url); }

void Quit() {
    if (Engine::Exists()) Engine::Get().quitRequested = true;
}

bool quitRequested() { return Engine::Exists() && Engine::Get().quitRequested; }

const std::string& dataPath() { return Engine::Exists() ? Engine::Get().config().dataPath : NoPath(); }

const std::string& persistentDataPath() {
    return Engine::Exists() ? Engine::Get().config().persistentPath : NoPath();
}

// A focus loss reported by input (a scripted or recorded one included) reads as unfocused for its
// frame even when the backend has no window to ask.
bool isFocused() {
    if (!Engine::Exists()) return true;
    return Engine::Get().app().isFocused() && !Engine::Get().inputFrame().focusLost;
}

}  // namespace Application

}  // namespace tw
