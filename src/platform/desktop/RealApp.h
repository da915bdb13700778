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

    /// `offline` is --offline: the network always reads as not reachable. An empty opener uses
    /// SDL_OpenURL.
    explicit RealApp(PlatformId platform = PlatformId::DesktopLinux, bool offline = false,
                     UrlOpener opener = {});

    PlatformId Platform() const override { return platform_; }
    /// Asks the system each time: a cable pulled mid-game shows at the next call.
    NetworkState Network() const override;
    /// Refuses, with one line, anything IsSafeUrl (platform/links) refuses. Note that the
    /// system's "handed over" does not prove a browser opened.
    bool OpenLink(const std::string& url) override;
    bool HasFocus() const override;

    /// Reachable via the local network when an interface that is up, running and not loopback has
    /// an address that is not link-local.
    static NetworkState FromInterfaces(const ifaddrs* list);

private:
    PlatformId platform_;
    bool offline_;
    UrlOpener opener_;
};

}  // namespace tw
