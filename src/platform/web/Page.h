#pragma once
// The web page around the game: what the browser's twins of the desktop services ask of it, and
// the loop the browser drives. In the browser build BrowserPage() answers from JavaScript
// (platform/web/Page.cpp); tests give their own functions.
#include <functional>
#include <string>

namespace tw {

struct PageHooks {
    std::function<bool()> online;                      ///< navigator.onLine
    std::function<bool()> hidden;                      ///< document.hidden: the tab is in the background
    std::function<bool(const std::string&)> openTab;   ///< a new tab with the URL; false when the browser blocked it
    std::function<void()> persist;                     ///< copy the save folder to the browser's storage
};

#ifdef __EMSCRIPTEN__
/// The hooks of the page the game runs in.
PageHooks BrowserPage();

/// Hands the loop to the browser: `frame` runs once per animation frame with the real time since
/// the last one, until it returns false. Does not return: main unwinds into the browser without
/// running destructors, so what `frame` uses must not live on main's stack. After the first
/// frame the page hears that the game is drawing.
void RunEachAnimationFrame(std::function<bool(float realSeconds)> frame);
#endif

}  // namespace tw
