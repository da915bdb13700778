#include "platform/desktop/RealApp.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cctype>
#include <cstdint>
#include <cstring>

#include "engine/api/Log.h"

namespace tw {

namespace {

constexpr std::size_t MAX_PORT_DIGITS = 5;
constexpr std::size_t SHOWN_URL_CHARS = 120;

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
    if (!i.ifa_addr || (i.ifa_flags & needed) != needed || (i.ifa_flags & IFF_LOOPBACK)) return false;
    const int family = i.ifa_addr->sa_family;
    return (family == AF_INET || family == AF_INET6) && !LinkLocalOrUnset(i.ifa_addr);
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool UrlChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7F && !std::strchr("\"'<>\\^`{|}", c);
}

bool HexChar(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool ValidPercents(const std::string& url) {
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] != '%') continue;
        if (i + 2 >= url.size() || !HexChar(url[i + 1]) || !HexChar(url[i + 2])) return false;
    }
    return true;
}

bool ValidPort(const std::string& port) {
    if (port.empty() || port.size() > MAX_PORT_DIGITS) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool ValidHostName(const std::string& host) {
    if (host.empty() || host.front() == '-' || host.front() == '.') return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    return true;
}

bool ValidBracketedHost(const std::string& authority) {
    const auto close = authority.find(']');
    if (close == std::string::npos || close < 2) return false;
    for (std::size_t i = 1; i < close; ++i)
        if (!HexChar(authority[i]) && authority[i] != ':' && authority[i] != '.') return false;
    const std::string rest = authority.substr(close + 1);
    return rest.empty() || (rest.front() == ':' && ValidPort(rest.substr(1)));
}

bool ValidAuthority(const std::string& authority) {
    if (!authority.empty() && authority.front() == '[') return ValidBracketedHost(authority);
    const auto colon = authority.find(':');
    if (colon == std::string::npos) return ValidHostName(authority);
    return ValidHostName(authority.substr(0, colon)) && ValidPort(authority.substr(colon + 1));
}

// Log lines show what was refused without letting it drive the terminal.
std::string Printable(const std::string& s) {
    std::string out = s.substr(0, SHOWN_URL_CHARS);
    for (char& c : out)
        if (!UrlChar(c) && c != ' ') c = '?';
    return s.size() > SHOWN_URL_CHARS ? out + "..." : out;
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
    if (getifaddrs(&list) != 0) return NetworkState::None;
    const NetworkState r = FromInterfaces(list);
    freeifaddrs(list);
    return r;
}

bool RealApp::IsSafeUrl(const std::string& url) {
    std::size_t start = 0;
    if (StartsWithNoCase(url, "https://")) {
        start = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        start = 7;
    } else {
        return false;
    }
    if (url.size() > MAX_URL_LENGTH) return false;
    for (char c : url)
        if (!UrlChar(c)) return false;
    if (!ValidPercents(url)) return false;
    const auto end = url.find_first_of("/?#", start);
    return ValidAuthority(url.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

bool RealApp::OpenLink(const std::string& url) {
    if (!IsSafeUrl(url)) {
        LogWarning("open URL: refused \"%s\"; only http(s) addresses with a plain host and escaped characters open",
                   Printable(url).c_str());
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
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
    // The dummy and offscreen drivers never give a window focus; such runs count as focused.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return true;
    return SDL_GetKeyboardFocus() != nullptr;
}

}  // namespace tw
