// The browser's side of the web twins: compiled only into the web build.
#include "platform/web/Page.h"

#include <emscripten.h>

#include <cstdio>
#include <utility>

namespace tw {

namespace {

EM_JS(int, PageOnline, (), { return navigator.onLine ? 1 : 0; });

EM_JS(int, PageHidden, (), { return document.hidden ? 1 : 0; });

// Not 'noopener' in the features: with it window.open always answers null, and a blocked pop-up
// could not be told apart. The new tab is cut off from this page by hand instead.
EM_JS(int, PageOpenTab, (const char* url), {
    var tab = window.open(UTF8ToString(url), '_blank');
    if (!tab) return 0;
    try { tab.opener = null; } catch (e) {}
    return 1;
});

EM_JS(void, PagePersist, (), {
    if (Module.tapwaySync) Module.tapwaySync();
});

EM_JS(void, PageLoopStarts, (), {
    Module.tapwayLooping = true;
});

EM_JS(void, PageFirstFrame, (), {
    if (Module.tapwayFirstFrame) Module.tapwayFirstFrame();
});

// One line after the first couple of seconds and then every ten: how far apart the browser's
// frames come and how much of each the game itself takes.
constexpr int FIRST_REPORT_FRAMES = 120;
constexpr int REPORT_FRAMES = 600;

struct Loop {
    std::function<bool(float)> frame;
    double lastMs = 0.0;
    bool drawn = false;
    long long frames = 0;
    int counted = 0;
    double apartMs = 0.0;
    double workMs = 0.0;
    double worstMs = 0.0;
};

void Count(Loop& loop, double apartMs, double workMs) {
    ++loop.counted;
    loop.apartMs += apartMs;
    loop.workMs += workMs;
    if (workMs > loop.worstMs) loop.worstMs = workMs;
    ++loop.frames;
    if (loop.frames != FIRST_REPORT_FRAMES && loop.frames % REPORT_FRAMES != 0) return;
    std::printf("tapway: %d frames %.1f ms apart, the game's part %.2f ms on average and %.2f ms at most\n",
                loop.counted, loop.apartMs / loop.counted, loop.workMs / loop.counted, loop.worstMs);
    std::fflush(stdout);
    loop.counted = 0;
    loop.apartMs = loop.workMs = loop.worstMs = 0.0;
}

void Tick(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    const double now = emscripten_get_now();
    const double apart = now - loop->lastMs;
    loop->lastMs = now;
    if (!loop->frame(static_cast<float>(apart / 1000.0))) {
        emscripten_cancel_main_loop();
        return;
    }
    if (!loop->drawn) {
        loop->drawn = true;
        PageFirstFrame();
        return;  // the first frame waited for the page to start: not a frame the player sees
    }
    Count(*loop, apart, emscripten_get_now() - now);
}

}  // namespace

PageHooks BrowserPage() {
    PageHooks hooks;
    hooks.online = [] { return PageOnline() != 0; };
    hooks.hidden = [] { return PageHidden() != 0; };
    hooks.openTab = [](const std::string& url) { return PageOpenTab(url.c_str()) != 0; };
    hooks.persist = [] { PagePersist(); };
    return hooks;
}

void RunEachAnimationFrame(std::function<bool(float realSeconds)> frame) {
    // Owned by the browser's loop for the life of the page.
    auto* loop = new Loop{};
    loop->frame = std::move(frame);
    loop->lastMs = emscripten_get_now();
    PageLoopStarts();
    // 0 frames per second: requestAnimationFrame, paced by the display and paused in a hidden tab.
    emscripten_set_main_loop_arg(Tick, loop, 0, 1);
}

}  // namespace tw
