#pragma once
// Application services of a web page: the platform is the web, reachability is the browser's
// own (navigator.onLine), links open in a new tab under the desktop's URL rules, focus is the
// page being in sight, and the game cannot quit (a page does not close itself).
#include "platform/Devices.h"
#include "platform/web/Page.h"

namespace tw {

class WebApp : public AppServices {
public:
    /// `offline` is --offline: the network always reads as not reachable.
    WebApp(PageHooks page, bool offline = false);

    PlatformId Platform() const override { return PlatformId::Web; }
    /// Asks the browser each time: a phone losing its signal shows at the next call.
    NetworkState Network() const override;
    /// Refuses, with one line, anything IsSafeUrl (platform/links) refuses; says so when the
    /// browser blocks the new tab.
    bool OpenLink(const std::string& url) override;
    /// False while the page is hidden (another tab, the phone's app switcher, the lock key).
    bool HasFocus() const override;
    bool CanQuit() const override { return false; }

private:
    PageHooks page_;
    bool offline_;
};

}  // namespace tw
