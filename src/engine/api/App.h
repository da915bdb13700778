#pragma once
// Application services: screen, platform, network, links, quitting, folders, focus.
#include <string>

namespace tw {

enum class PlatformId { DesktopLinux, DesktopWindows, DesktopMac, PhoneAndroid, PhoneIos, Web };
enum class NetworkState { None, CarrierData, LocalNetwork };

namespace App {
int ScreenWidth();
int ScreenHeight();
PlatformId Platform();
/// Whether the platform is a phone (touch input).
bool IsPhone();
NetworkState Network();
/// Opens a link in the system's browser; never through a shell. Returns whether it was handed over.
bool OpenLink(const std::string& url);
/// Ends the run at the end of this frame, where the platform lets a game end itself (not in a
/// browser, where it does nothing).
void Quit();
bool QuitRequested();
/// The folder holding the game's assets (levels, art, sound).
const std::string& AssetFolder();
/// The folder holding saved data (preferences, analytics).
const std::string& SaveFolder();
/// Whether the window has focus (always true headless); the game pauses when it loses it.
bool HasFocus();
}  // namespace App

}  // namespace tw
