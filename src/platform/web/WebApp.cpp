/*
 * Answers the game's questions about network, links and focus through the page's hooks; an empty
 * hook reads as no network, no tab opened and a page in sight.
 */
#include "platform/web/WebApp.h"

#include "engine/api/Log.h"
#include "platform/links/SafeUrl.h"

namespace tw {

WebApp::WebApp(PageHooks page, bool offline) : page_(std::move(page)), offline_(offline) {}

NetworkState WebApp::Network() const {
    // The offline flag is tested first, so with it set the page is not asked.
    if (offline_ || !page_.online || !page_.online()) return NetworkState::None;
    // A page cannot tell a phone's data from a local network.
    return NetworkState::LocalNetwork;
}

bool WebApp::OpenLink(const std::string& url) {
    if (!IsSafeUrl(url)) {
        LogRefusedUrl(url);
        return false;
    }
    if (!page_.openTab || !page_.openTab(url)) {
        LogWarning("open URL: the browser did not open a tab for %s (a pop-up blocker?)", url.c_str());
        return false;
    }
    LogInfo("open URL: opened %s in a new tab", url.c_str());
    return true;
}

bool WebApp::HasFocus() const { return !page_.hidden || !page_.hidden(); }

}  // namespace tw
