// Application services: reachability from interface lists, which URLs may open, the calls the
// game makes through the engine.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/null/NullBackends.h"
#include "platform/desktop/RealApp.h"
#include "platform/links/SafeUrl.h"
#include "engine/api/App.h"

namespace tw {
namespace {

/// One interface entry, with storage for its address.
struct Interface {
    std::string name;
    unsigned int flags;
    int family;  ///< AF_INET, AF_INET6, or 0 for an entry without an address
    // Text that inet_pton can parse for the given family; it is not read when family is 0, so that
    // entry passes nullptr.
    const char* address;
    // Reach writes the parsed address here and points the node at it. sockaddr_storage is large
    // and aligned enough for both sockaddr_in and sockaddr_in6.
    sockaddr_storage storage{};
};

// Both flags together mark a usable link; the table below drops one at a time to show that neither
// is enough alone.
constexpr unsigned int UP_RUNNING = IFF_UP | IFF_RUNNING;

// Builds the linked list that getifaddrs would return and gives its head to FromInterfaces. The
// list is taken by value because the addresses are written into its entries, and because the nodes
// point at those names and storages until the call returns.
NetworkState Reach(std::vector<Interface> list) {
    // Sized once before the loop: each node stores the address of the next one, so the vector must
    // not grow while they are being linked.
    std::vector<ifaddrs> nodes(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        Interface& in = list[i];
        ifaddrs& n = nodes[i];
        n.ifa_name = in.name.data();
        n.ifa_flags = in.flags;
        n.ifa_next = i + 1 < list.size() ? &nodes[i + 1] : nullptr;
        if (in.family == AF_INET) {
            auto* a = reinterpret_cast<sockaddr_in*>(&in.storage);
            a->sin_family = AF_INET;
            inet_pton(AF_INET, in.address, &a->sin_addr);
        } else if (in.family == AF_INET6) {
            auto* a = reinterpret_cast<sockaddr_in6*>(&in.storage);
            a->sin6_family = AF_INET6;
            inet_pton(AF_INET6, in.address, &a->sin6_addr);
        }
        // getifaddrs can report an interface with a null address, so family 0 reproduces that and
        // FromInterfaces has to cope with it.
        n.ifa_addr = in.family ? reinterpret_cast<sockaddr*>(&in.storage) : nullptr;
    }
    // data() of an empty vector need not be null, so an empty list is passed as an explicit null
    // head.
    return RealApp::FromInterfaces(nodes.empty() ? nullptr : nodes.data());
}

TEST(RealAppTest, OnlyAnInterfaceThatIsUpRunningAndRoutableCountsAsNetwork) {
    constexpr auto LAN = NetworkState::LocalNetwork;
    constexpr auto NONE = NetworkState::None;
    struct Case {
        const char* name;
        std::vector<Interface> list;
        NetworkState expected;
    };
    const std::vector<Case> cases = {
        {"no interfaces", {}, NONE},
        {"loopback only", {{"lo", UP_RUNNING | IFF_LOOPBACK, AF_INET, "127.0.0.1"}, {"lo", UP_RUNNING | IFF_LOOPBACK, AF_INET6, "::1"}}, NONE},
        {"wired IPv4", {{"lo", UP_RUNNING | IFF_LOOPBACK, AF_INET, "127.0.0.1"}, {"eth0", UP_RUNNING, AF_INET, "192.168.1.20"}}, LAN},
        {"global IPv6", {{"wlan0", UP_RUNNING, AF_INET6, "2001:db8::5"}}, LAN},
        {"cable out (up, not running)", {{"eth0", IFF_UP, AF_INET, "192.168.1.20"}}, NONE},
        {"switched off", {{"eth0", IFF_RUNNING, AF_INET, "192.168.1.20"}}, NONE},
        {"link-local IPv6 only", {{"eth0", UP_RUNNING, AF_INET6, "fe80::1"}}, NONE},
        {"self-assigned IPv4 only", {{"eth0", UP_RUNNING, AF_INET, "169.254.3.4"}}, NONE},
        {"an entry without an address", {{"eth0", UP_RUNNING, 0, nullptr}}, NONE},
        {"link-local first, then a real address", {{"eth0", UP_RUNNING, AF_INET6, "fe80::1"}, {"eth0", UP_RUNNING, AF_INET, "10.0.0.2"}}, LAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reach(c.list), c.expected);
    }
}

TEST(RealAppTest, OfflineReadsNotReachableWhateverTheMachineHas) {
    // The second constructor argument is the offline switch. The machine running the test may well
    // have a network, so the result must come from the switch and not from its interfaces.
    EXPECT_EQ(RealApp(PlatformId::DesktopLinux, true).Network(), NetworkState::None);
}

TEST(RealAppTest, OnlyWellFormedWebAddressesAreSafeToOpen) {
    struct Case {
        const char* url;
        bool safe;
    };
    // The prefix is 20 characters, so the whole is 20 past MAX_URL_LENGTH. Every character in it
    // is allowed, which leaves length as the only ground for refusal. The string must outlive the
    // table, which keeps just its c_str().
    const std::string longPath = "https://example.org/" + std::string(MAX_URL_LENGTH, 'a');
    // Many refused rows are a small step from an accepted one: "%20" passes while "%2" and "%zz"
    // lack two hex digits, and port 8080 passes while an empty port and the six digits of 123456
    // do not. Space, quote, newline, backtick and bytes above ASCII must be refused raw.
    const Case cases[] = {
        {"https://store.example/store/apps/details?id=org.example.tapway", true},
        {"HTTP://example.org/", true},
        {"http://example.org:8080/a%20b#top", true},
        {"https://[2001:db8::1]:443/x", true},
        {"https://192.0.2.1/x?id=a.b_c-d~e", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.org/details", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@evil.example/", false},
        {"https://example.org/a b", false},
        {"https://example.org/\"; rm -rf ~", false},
        {"https://example.org/$(id)`x`", false},
        {"https://example.org/a%2", false},
        {"https://example.org/a%zz", false},
        {"https://exa_mple.org/", false},
        {"https://-example.org/", false},
        {"https://example.org:/", false},
        {"https://example.org:123456/", false},
        {"https://[::1/", false},
        {"https://example.org/\n", false},
        {"https://example.org/\xc3\xa9", false},
        {longPath.c_str(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsSafeUrl(c.url), c.safe);
    }
}

TEST(RealAppTest, OpenUrlHandsOverOnlySafeUrlsAndReportsTheOthers) {
    std::vector<std::string> opened;
    int answer = 0;
    // The opener stands in for the system's. It captures answer by reference, so changing the
    // variable later changes what the next call returns: 0 counts as opened, -1 as failed.
    RealApp app(PlatformId::DesktopLinux, false, [&](const char* url) {
        opened.emplace_back(url);
        return answer;
    });
    EXPECT_TRUE(app.OpenLink("https://store.example/store/apps/details?id=org.example.tapway"));

    // Capture starts after the successful call, so the log holds just the refusal and the failed
    // opening.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app.OpenLink("https://example.org/\x1b[2J"));
    answer = -1;
    EXPECT_FALSE(app.OpenLink("https://example.org/ok"));
    const std::string log = testing::internal::GetCapturedStderr();

    // The second address is listed although OpenLink returned false for it: it passed the check
    // and reached the opener, which then failed. The refused one never got that far.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/store/apps/details?id=org.example.tapway",
                                                "https://example.org/ok"}));
    // The escape byte is logged as '?', so a refused address cannot send control sequences to the
    // terminal that shows the log.
    EXPECT_NE(log.find("refused \"https://example.org/?[2J\""), std::string::npos) << log;
    EXPECT_NE(log.find("could not open https://example.org/ok"), std::string::npos) << log;
}

TEST(ApplicationApiTest, TheGameReadsScreenPlatformPathsAndQuitThroughTheEngine) {
    EngineConfig config;
    config.dataPath = "/assets/here";
    config.persistentPath = "/saved/there";
    Engine engine(config);
    auto app = std::make_unique<NullApp>();
    app->platformId = PlatformId::PhoneAndroid;
    app->network = NetworkState::None;
    // SetApp takes ownership, so this raw pointer is how the test still reaches the backend; it is
    // good for as long as the engine keeps that app.
    NullApp* raw = app.get();
    engine.SetApp(std::move(app));
    // The screen size expected below comes from this renderer and not from the app backend.
    engine.SetRenderer(std::make_unique<NullRenderer>(1280, 720));

    EXPECT_EQ(App::ScreenWidth(), 1280);
    EXPECT_EQ(App::ScreenHeight(), 720);
    EXPECT_EQ(App::Platform(), PlatformId::PhoneAndroid);
    EXPECT_TRUE(App::IsPhone());
    EXPECT_EQ(App::Network(), NetworkState::None);
    EXPECT_EQ(App::AssetFolder(), "/assets/here");
    EXPECT_EQ(App::SaveFolder(), "/saved/there");
    EXPECT_TRUE(App::HasFocus());
    EXPECT_TRUE(App::OpenLink("https://example.org/"));
    EXPECT_EQ(raw->openedUrls, std::vector<std::string>{"https://example.org/"});
    raw->canQuit = false;  // a browser page
    App::Quit();
    EXPECT_FALSE(App::QuitRequested());
    raw->canQuit = true;
    App::Quit();
    EXPECT_TRUE(engine.quitRequested);
    EXPECT_TRUE(App::QuitRequested());
}

}  // namespace
}  // namespace tw
