#pragma once
// Application services of a desktop run: the platform id, network reachability read from the
// machine's interfaces, and URLs handed to the system's browser (never through a shell).
#include <functional>
#include <string>

#include "engine/core/Backends.h"

struct ifaddrs;

namespace tw {

class RealApp : public AppBackend {
public:
    /// Opens a URL; returns 0 when it was handed over (SDL_OpenURL's convention).
    using UrlOpener = std::function<int(const char*)>;
    static constexpr std::size_t MAX_URL_LENGTH = 2048;

    /// `offline` is --offline: the network always reads as not reachable. An empty opener uses
    /// SDL_OpenURL.
    explicit RealApp(RuntimePlatform platform = RuntimePlatform::LinuxPlayer, bool offline = false,
                     UrlOpener opener = {});

    RuntimePlatform platform() const override { return platform_; }
    /// Asks the system each time: a cable pulled mid-game shows at the next call.
    NetworkReachability reachability() const override;
    /// Refuses, with one line, anything but a well-formed http(s) URL. Note that the system's
    /// "handed over" does not prove a browser opened.
    bool OpenURL(const std::string& url) override;
    bool isFocused() const override;

    /// Reachable via the local network when an interface that is up, running and not loopback has
    /// an address that is not link-local.
    static NetworkReachability FromInterfaces(const ifaddrs* list);
    /// http or https, a plain host (name, IPv4 or [IPv6], optional port, no user part), and only
    /// URL characters: no spaces, quotes, control characters or stray '%'.
    static bool IsSafeUrl(const std::string& url);

private:
    RuntimePlatform platform_;
    bool offline_;
    UrlOpener opener_;
};

}  // namespace tw
