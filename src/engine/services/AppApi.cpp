// The game's application calls over the engine, its renderer and its app services.
#include "engine/core/Engine.h"
#include "engine/api/App.h"

namespace tw {

namespace App {

int ScreenWidth() { return Engine::Exists() ? Engine::Get().Display().ScreenWidth() : 0; }
int ScreenHeight() { return Engine::Exists() ? Engine::Get().Display().ScreenHeight() : 0; }

namespace {
const std::string& NoPath() {
    static const std::string empty;
    return empty;
}
}  // namespace

PlatformId Platform() {
    return Engine::Exists() ? Engine::Get().Services().Platform() : PlatformId::DesktopLinux;
}

bool IsPhone() {
    const PlatformId p = Platform();
    return p == PlatformId::PhoneAndroid || p == PlatformId::PhoneIos;
}

NetworkState Network() {
    return Engine::Exists() ? Engine::Get().Services().Network() : NetworkState::None;
}

bool OpenLink(const std::string& url) { return Engine::Exists() && Engine::Get().Services().OpenLink(url); }

void Quit() {
    if (Engine::Exists() && Engine::Get().Services().CanQuit()) Engine::Get().quitRequested = true;
}

bool QuitRequested() { return Engine::Exists() && Engine::Get().quitRequested; }

const std::string& AssetFolder() { return Engine::Exists() ? Engine::Get().Config().dataPath : NoPath(); }

const std::string& SaveFolder() {
    return Engine::Exists() ? Engine::Get().Config().persistentPath : NoPath();
}

// A focus loss reported by input (a scripted or recorded one included) reads as unfocused for its
// frame even when the backend has no window to ask.
bool HasFocus() {
    if (!Engine::Exists()) return true;
    return Engine::Get().Services().HasFocus() && !Engine::Get().CurrentInput().focusLost;
}

}  // namespace App

}  // namespace tw
