/*
 * Answers the engine's questions about the machine: is there a network, does the window have
 * focus, can this link be opened. Network takes a fresh interface list on each call and accepts
 * the first usable address, which shows a connection to some network but not that the internet
 * answers. OpenLink checks the URL before the opener sees it.
 */
#include "platform/desktop/RealApp.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdint>
#include <cstring>

#include "engine/api/Log.h"
#include "platform/links/SafeUrl.h"

namespace tw {

namespace {

bool LinkLocalOrUnset(const sockaddr* addr) {
    if (addr->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(addr);
        const std::uint32_t a = ntohl(in->sin_addr.s_addr);
        return a == 0 || (a >> 16) == 0xA9FE;  // 169.254.0.0/16
    }
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(addr);
    const std::uint8_t* b = in6->sin6_addr.s6_addr;
    return IN6_IS_ADDR_UNSPECIFIED(&in6->sin6_addr) || IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr) ||
           (b[0] == 0xFE && (b[1] & 0xC0) == 0x80);  // fe80::/10
}

bool UsableInterface(const ifaddrs& i) {
    const unsigned int needed = IFF_UP | IFF_RUNNING;
    // An interface may carry no address at all, so the pointer is tested before anything reads
    // through it.
    if (!i.ifa_addr || (i.ifa_flags & needed) != needed || (i.ifa_flags & IFF_LOOPBACK)) return false;
    const int family = i.ifa_addr->sa_family;
    // The family test must come first, since LinkLocalOrUnset reads whatever is not IPv4 as an
    // IPv6 address.
    return (family == AF_INET || family == AF_INET6) && !LinkLocalOrUnset(i.ifa_addr);
}

int SdlOpenUrl(const char* url) { return SDL_OpenURL(url); }

}  // namespace

RealApp::RealApp(PlatformId platform, bool offline, UrlOpener opener)
    : platform_(platform), offline_(offline), opener_(opener ? std::move(opener) : UrlOpener(SdlOpenUrl)) {}

NetworkState RealApp::FromInterfaces(const ifaddrs* list) {
    for (const ifaddrs* i = list; i; i = i->ifa_next)
        if (UsableInterface(*i)) return NetworkState::LocalNetwork;
    return NetworkState::None;
}

NetworkState RealApp::Network() const {
    if (offline_) return NetworkState::None;
    ifaddrs* list = nullptr;
    // A failed query counts as no network, and there is no list to free.
    if (getifaddrs(&list) != 0) return NetworkState::None;
    const NetworkState r = FromInterfaces(list);
    freeifaddrs(list);
    return r;
}

bool RealApp::OpenLink(const std::string& url) {
    if (!IsSafeUrl(url)) {
        LogRefusedUrl(url);
        return false;
    }
    if (opener_(url.c_str()) != 0) {
        LogWarning("open URL: the system could not open %s (%s)", url.c_str(), SDL_GetError());
        return false;
    }
    LogInfo("open URL: handed %s to the system's browser", url.c_str());
    return true;
}

bool RealApp::HasFocus() const {
    // Without the video subsystem there is no window that could lose focus.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
    // The dummy and offscreen drivers never give a window focus; such runs count as focused.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return true;
    return SDL_GetKeyboardFocus() != nullptr;
}

}  // namespace tw
