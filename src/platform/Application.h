#pragma once
// Application services: screen, platform, network, URLs, quitting, asset folder.
#include <string>

namespace tw {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

namespace Screen {
int width();
int height();
}  // namespace Screen

namespace Application {
RuntimePlatform platform();
/// Whether the platform is a phone (touch input).
bool isMobilePlatform();
NetworkReachability internetReachability();
/// Opens a URL in the system's browser; never through a shell. Returns whether it was handed over.
bool OpenURL(const std::string& url);
/// Ends the run at the end of this frame.
void Quit();
bool quitRequested();
/// The folder holding the game's assets (levels, art, sound).
const std::string& dataPath();
/// The folder holding saved data (preferences, analytics).
const std::string& persistentDataPath();
/// Whether the window has focus (always true headless); the game pauses when it loses it.
bool isFocused();
}  // namespace Application

}  // namespace tw
