#pragma once
// Application services of a desktop run: the platform id, network reachability read from the
// machine's interfaces, and URLs handed to the system's browser (never through a shell).
#include <functional>
#include <string>

#include "platform/Devices.h"

struct ifaddrs;

namespace tw {

class RealApp : public AppServices {
public:
    /// Opens a URL; returns 0 when it was handed over (SDL_OpenURL's convention).
    using UrlOpener = std::function<int(const char*)>;
    static constexpr std::size_t MAX_URL_LENGTH = 2048;

    /// `offline` is --offline: the network always reads as not reachable. An empty opener uses
    /// SDL_OpenURL.
    explicit RealApp(PlatformId platform = PlatformId::DesktopLinux, bool offline = false,
                     UrlOpener opener = {});

    PlatformId Platform() const override { return platform_; }
    /// Asks the system each time: a cable pulled mid-game shows at the next call.
    NetworkState Network() const override;
    /// Refuses, with one line, anything but a well-formed http(s) URL. Note that the system's
    /// "handed over" does not prove a browser opened.
    bool OpenLink(const std::string& url) override;
    bool HasFocus() const override;

    /// Reachable via the local network when an interface that is up, running and not loopback has
    /// an address that is not link-local.
    static NetworkState FromInterfaces(const ifaddrs* list);
    /// http or https, a plain host (name, IPv4 or [IPv6], optional port, no user part), and only
    /// URL characters: no spaces, quotes, control characters or stray '%'.
    static bool IsSafeUrl(const std::string& url);

private:
    PlatformId platform_;
    bool offline_;
    UrlOpener opener_;
};

}  // namespace tw
