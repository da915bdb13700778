// Multicast events and the singleton accessor.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "EventTestAccess.h"
#include "engine/api/Event.h"

namespace tw {
namespace {

// Checks how an event delivers its calls: in which order, to whom when the listeners change under
// way, and no longer once an owner is removed, disabled or hidden. The fixture opens a scene with
// listeners a, b and c; the tests connect callbacks to an event and publish through
// EventTestAccess. Listener callbacks append text to this global list, which is compared with the
// expected sequence, so SetUp has to empty it before each fixture test. The last test leaves
// events aside and follows a component singleton through removal and replacement.
std::vector<std::string> g_calls;

struct Publisher {};
using IntEvent = Event<Publisher, int>;

class Listener : public Component {
public:
    std::string id;
    IntEvent* source = nullptr;
    Listener* unsubscribeOther = nullptr;
    void OnValue(int v) {
        g_calls.push_back(id + ":" + std::to_string(v));
        // Runs inside the event's own dispatch, so the listener list changes while a call is being
        // delivered.
        if (unsubscribeOther && source) source->Disconnect(unsubscribeOther, &Listener::OnValue);
    }
    void OnOther(int v) { g_calls.push_back(id + "-other:" + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        engine.OpenSceneNow("s", 0, [&](Scene& s) {
            // Fills listeners in this order, so index 0 is a, 1 is b and 2 is c as soon as SetUp
            // returns.
            for (const char* id : {"a", "b", "c"}) {
                auto* l = s.CreateObject(id)->Add<Listener>();
                l->id = id;
                l->source = &event;
                listeners.push_back(l);
            }
        });
    }
    Engine engine{EngineConfig{}};
    // Declared after the engine and so destroyed before it; the listeners' source pointers must
    // not be used during engine teardown.
    IntEvent event;
    std::vector<Listener*> listeners;
};

TEST_F(EventTest, ListenersRunInSubscriptionOrderAndUnsubscribeByOwnerAndMember) {
    event.Connect(listeners[2], &Listener::OnValue);
    event.Connect(listeners[0], &Listener::OnValue);
    event.Connect(listeners[0], &Listener::OnOther);
    EventTestAccess::Publish(event, 1);
    // Owner and member must both match, so a's OnOther stays connected. With c's OnValue that
    // leaves the 2 listeners counted at the end.
    event.Disconnect(listeners[0], &Listener::OnValue);
    event.Disconnect(listeners[1], &Listener::OnValue);  // never subscribed: no effect
    EventTestAccess::Publish(event, 2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:1", "a:1", "a-other:1", "c:2", "a-other:2"}));
    EXPECT_EQ(event.ListenerCount(), 2);
}

TEST_F(EventTest, UnsubscribingDuringDispatchTakesEffectFromTheNextCall) {
    // On the first publish b is still called after a has disconnected it; on the second only a is
    // left, and its repeated disconnect has no effect.
    listeners[0]->unsubscribeOther = listeners[1];
    event.Connect(listeners[0], &Listener::OnValue);
    event.Connect(listeners[1], &Listener::OnValue);
    EventTestAccess::Publish(event, 1);  // the snapshot still holds b
    EventTestAccess::Publish(event, 2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1", "a:2"}));
}

// Listeners may connect, disconnect and publish again inside a call; each call keeps the list of
// its start, however many listeners the ones before it connected (enough to move the list).
TEST_F(EventTest, EachCallSeesTheListenersOfItsStartWhateverTheListenersChange) {
    // Lets only the outermost call publish again; otherwise each nested call would publish another
    // and the recursion would not end.
    int depth = 0;
    event.Connect([&](int v) {
        g_calls.push_back("outer:" + std::to_string(v));
        for (int i = 0; i < 40; ++i) event.Connect(listeners[2], [](int) { g_calls.push_back("late"); });
        event.Disconnect(listeners[1], &Listener::OnValue);
        if (depth++ == 0) EventTestAccess::Publish(event, v + 10);
    });
    event.Connect(listeners[1], &Listener::OnValue);
    EventTestAccess::Publish(event, 1);
    // The nested call began after b was dropped and after the first 40 joined.
    std::vector<std::string> expected{"outer:1", "outer:11"};
    for (int i = 0; i < 40; ++i) expected.push_back("late");
    // The first call disconnected b, but its own list still holds it, so b:1 arrives after the
    // nested call has returned.
    expected.push_back("b:1");
    EXPECT_EQ(g_calls, expected);
    // The outer listener and b make 2; the first call adds 40 and drops b, leaving 41; the nested
    // call adds 40 more and finds no b to drop, giving 81.
    EXPECT_EQ(event.ListenerCount(), 81);
}

TEST_F(EventTest, AListenerThatDestroysTheEventEndsTheCall) {
    auto owned = std::make_unique<IntEvent>();
    owned->Connect([&](int) {
        g_calls.push_back("first");
        // Destroys the event while its Publish is still on the stack. The dispatch has to notice
        // this, because no member of the event may be read afterwards.
        owned.reset();
    });
    owned->Connect([](int) { g_calls.push_back("second"); });
    EventTestAccess::Publish(*owned, 1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"first"});
}

TEST_F(EventTest, ListenersWhoseOwnerWasDestroyedAreSkipped) {
    event.Connect(listeners[0], &Listener::OnValue);
    event.Connect(listeners[1], &Listener::OnValue);
    // No frame runs between the removal and the publish, so the skipping can't rely on
    // end-of-frame work.
    Remove(listeners[0]->Owner());
    EventTestAccess::Publish(event, 7);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:7"}));
}

// Connecting when enabled is the whole subscription: disabling, hiding or removing the listener
// drops it, and a later enabling connects afresh (once, not twice).
class SelfConnecting : public Component {
public:
    IntEvent* source = nullptr;
    int calls = 0;
    // Reads source unchecked, so it must be set before the first enabling; the test does that
    // inside the scene callback, right after Add.
    void OnEnabled() override { source->Connect(this, &SelfConnecting::OnValue); }
    void OnValue(int) { ++calls; }
};

TEST_F(EventTest, ListenersAreDroppedWhenTheirComponentIsDisabledHiddenOrRemoved) {
    SelfConnecting* c = nullptr;
    engine.OpenSceneNow("t", 0, [&](Scene& s) {
        auto* go = s.CreateObject("self");
        c = go->Add<SelfConnecting>();
        c->source = &event;
    });
    // Without a proven connection, the zero calls expected below would also pass for a listener
    // that never connected.
    ASSERT_EQ(event.ListenerCount(), 1);
    struct Case {
        const char* what;
        std::function<void()> off;
        std::function<void()> on;
    };
    const std::vector<Case> cases = {
        {"disabled", [&] { c->SetEnabled(false); }, [&] { c->SetEnabled(true); }},
        {"hidden", [&] { c->Owner()->Hide(); }, [&] { c->Owner()->Show(); }},
    };
    for (const Case& k : cases) {
        // Starts each case from zero, so a listener connected twice would show as 2 after the
        // second publish.
        c->calls = 0;
        k.off();
        EventTestAccess::Publish(event, 1);
        EXPECT_EQ(c->calls, 0) << k.what;
        k.on();
        EventTestAccess::Publish(event, 2);
        EXPECT_EQ(c->calls, 1) << k.what << ": connected again, once";
    }
    Remove(c->Owner());
    // Checked through the event, because c must not be dereferenced after the removal.
    EXPECT_EQ(event.ListenerCount(), 0);
}

// A clone gets the template's fields, not its connections: the clone's listener is its own.
TEST_F(EventTest, CopiedEventsCarryNoListeners) {
    event.Connect(listeners[0], &Listener::OnValue);
    IntEvent copy = event;
    EventTestAccess::Publish(copy, 3);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(copy.ListenerCount(), 0);
}

class Manager : public Component {
public:
    static Manager* Instance() { return SingletonInstance<Manager>(); }
    int generation = 0;
};

TEST(SingletonTest, CacheIsDroppedWhenTheComponentIsDestroyed) {
    Engine engine{EngineConfig{}};
    EXPECT_EQ(Manager::Instance(), nullptr);
    Manager* first = nullptr;
    engine.OpenSceneNow("one", 0, [&](Scene& s) { first = s.CreateObject("m")->Add<Manager>(); });
    first->generation = 1;
    EXPECT_EQ(Manager::Instance(), first);
    // From here on first must not be used; the accessor has to return null rather than the old
    // pointer.
    Remove(first->Owner());
    EXPECT_EQ(Manager::Instance(), nullptr);
    Manager* second = nullptr;
    engine.OpenSceneNow("two", 0, [&](Scene& s) { second = s.CreateObject("m")->Add<Manager>(); });
    second->generation = 2;
    ASSERT_NE(Manager::Instance(), nullptr);
    // The number tells the two managers apart even if the second one happens to reuse the first
    // one's memory.
    EXPECT_EQ(Manager::Instance()->generation, 2);
}

}  // namespace
}  // namespace tw
