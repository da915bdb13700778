// The web twins of the desktop services, with the page's side played by the test: reachability
// from the browser, links under the desktop's rules, focus as the page being in sight, no quitting,
// and saves copied to the browser's storage after each write that succeeded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/App.h"
#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "platform/web/WebApp.h"
#include "platform/web/WebSaves.h"

namespace tw {
namespace {

// The browser's side of the services, as plain fields. Tests flip a field and the hooks see it on
// the next call, since they read through the object instead of copying its values. The page must
// therefore outlive whatever holds its hooks, and must not be moved.
struct FakePage {
    bool online = true;
    bool hidden = false;
    bool blockTabs = false;
    std::vector<std::string> tabs;
    int persisted = 0;

    // Each call returns a fresh set of hooks bound to the same page, so two apps built from one
    // page see the same state.
    PageHooks Hooks() {
        PageHooks h;
        h.online = [this] { return online; };
        h.hidden = [this] { return hidden; };
        h.openTab = [this](const std::string& url) {
            // A blocked tab returns false before anything is recorded, so tabs lists just what
            // really opened.
            if (blockTabs) return false;
            tabs.push_back(url);
            return true;
        };
        h.persist = [this] { ++persisted; };
        return h;
    }
};

TEST(WebAppTest, TheNetworkIsTheBrowsersAndOfflineWins) {
    FakePage page;
    WebApp app(page.Hooks());
    // Same page, but with the offline switch on: the answer must be None even though the page says
    // it is online.
    WebApp offline(page.Hooks(), true);
    EXPECT_EQ(app.Platform(), PlatformId::Web);
    EXPECT_EQ(app.Network(), NetworkState::LocalNetwork);
    EXPECT_EQ(offline.Network(), NetworkState::None);
    page.online = false;  // asked each time: a phone that loses its signal
    EXPECT_EQ(app.Network(), NetworkState::None);
    // With no hooks filled in, the app must still answer, and the answer is None.
    EXPECT_EQ(WebApp(PageHooks{}).Network(), NetworkState::None);
}

TEST(WebAppTest, OnlySafeLinksOpenAndABlockedTabIsReported) {
    FakePage page;
    WebApp app(page.Hooks());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(app.OpenLink("https://store.example/apps/details?id=org.example.tapway"));
    EXPECT_FALSE(app.OpenLink("javascript:alert(1)"));
    EXPECT_FALSE(app.OpenLink("https://user@evil.example/"));
    // The next address is well formed, so its failure can come from nothing but openTab returning
    // false. That has its own log message, distinct from "refused".
    page.blockTabs = true;
    EXPECT_FALSE(app.OpenLink("https://example.org/"));
    const std::string log = testing::internal::GetCapturedStderr();
    // One entry after four calls: two addresses were refused before the hook was called, and the
    // fourth was turned away by the page.
    EXPECT_EQ(page.tabs, std::vector<std::string>{"https://store.example/apps/details?id=org.example.tapway"});
    EXPECT_NE(log.find("refused \"javascript:alert(1)\""), std::string::npos) << log;
    EXPECT_NE(log.find("did not open a tab for https://example.org/"), std::string::npos) << log;
}

TEST(WebAppTest, AHiddenPageHasNoFocusAndQuittingDoesNothing) {
    FakePage page;
    Engine engine{EngineConfig{}};
    engine.SetApp(std::make_unique<WebApp>(page.Hooks()));
    EXPECT_TRUE(App::HasFocus());
    page.hidden = true;
    EXPECT_FALSE(App::HasFocus());
    page.hidden = false;
    EXPECT_TRUE(App::HasFocus());
    App::Quit();
    EXPECT_FALSE(App::QuitRequested());
    // The flag is checked again after a whole frame, so a quit request that was merely delayed
    // would show up too.
    engine.RunFrame();
    EXPECT_FALSE(engine.quitRequested);
}

TEST(WebSavesTest, EachWriteThatSucceededIsCopiedToTheBrowsersStorage) {
    FakePage page;
    auto memory = std::make_unique<MemoryPreferences>();
    MemoryPreferences* raw = memory.get();
    // The wrapper owns the real store and calls the persist hook after a change succeeds. The raw
    // pointer stays usable while prefs lives.
    PersistedPreferences prefs(std::move(memory), page.Hooks().persist);

    EXPECT_TRUE(prefs.Set("ScoreLevel_1", 3430));
    EXPECT_EQ(page.persisted, 1);
    int value = 0;
    EXPECT_TRUE(prefs.Get("ScoreLevel_1", value));
    EXPECT_EQ(value, 3430);

    raw->failWrites = true;  // a full disk: nothing new to copy
    EXPECT_FALSE(prefs.Set("ScoreLevel_2", 1));
    EXPECT_EQ(page.persisted, 1);
    raw->failWrites = false;

    // Deleting a key that is not there changes nothing, so the count stays at 1; deleting a stored
    // key is a change and takes it to 2.
    prefs.Delete("NotThere");
    EXPECT_EQ(page.persisted, 1);
    prefs.Delete("ScoreLevel_1");
    EXPECT_EQ(page.persisted, 2);
    EXPECT_FALSE(prefs.Get("ScoreLevel_1", value));
}

TEST(WebSavesTest, AnalyticsRecordsAreCopiedOnlyWhenWritten) {
    // A sink whose result the test chooses; it counts every call, including those it reports as
    // failed.
    struct Sink : AnalyticsSink {
        bool ok = true;
        int records = 0;
        bool Record(const std::string&, const std::map<std::string, int>&) override {
            ++records;
            return ok;
        }
    };
    FakePage page;
    auto sink = std::make_unique<Sink>();
    Sink* raw = sink.get();
    PersistedAnalytics analytics(std::move(sink), page.Hooks().persist);
    EXPECT_TRUE(analytics.Record("GameProgress", {{"LevelsCompleted", 1}}));
    raw->ok = false;
    EXPECT_FALSE(analytics.Record("GameProgress", {{"LevelsCompleted", 2}}));
    // Both records reached the sink, but just the one that returned true was followed by a copy.
    EXPECT_EQ(raw->records, 2);
    EXPECT_EQ(page.persisted, 1);
}

}  // namespace
}  // namespace tw
