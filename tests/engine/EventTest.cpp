// Multicast events and the singleton accessor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/Event.h"

namespace tw {
namespace {

std::vector<std::string> g_calls;

class Listener : public Component {
public:
    std::string id;
    Event<int>* source = nullptr;
    Listener* unsubscribeOther = nullptr;
    void OnValue(int v) {
        g_calls.push_back(id + ":" + std::to_string(v));
        if (unsubscribeOther && source) source->Unsubscribe(unsubscribeOther, &Listener::OnValue);
    }
    void OnOther(int v) { g_calls.push_back(id + "-other:" + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        engine.LoadSceneNow("s", 0, [&](Scene& s) {
            for (const char* id : {"a", "b", "c"}) {
                auto* l = s.CreateObject(id)->AddComponent<Listener>();
                l->id = id;
                l->source = &event;
                listeners.push_back(l);
            }
        });
    }
    Engine engine{EngineConfig{}};
    Event<int> event;
    std::vector<Listener*> listeners;
};

TEST_F(EventTest, ListenersRunInSubscriptionOrderAndUnsubscribeByOwnerAndMember) {
    event.Subscribe(listeners[2], &Listener::OnValue);
    event.Subscribe(listeners[0], &Listener::OnValue);
    event.Subscribe(listeners[0], &Listener::OnOther);
    event.Invoke(1);
    event.Unsubscribe(listeners[0], &Listener::OnValue);
    event.Unsubscribe(listeners[1], &Listener::OnValue);  // never subscribed: no effect
    event.Invoke(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:1", "a:1", "a-other:1", "c:2", "a-other:2"}));
    EXPECT_TRUE(event.HasListeners());
}

TEST_F(EventTest, UnsubscribingDuringDispatchTakesEffectFromTheNextCall) {
    listeners[0]->unsubscribeOther = listeners[1];
    event.Subscribe(listeners[0], &Listener::OnValue);
    event.Subscribe(listeners[1], &Listener::OnValue);
    event.Invoke(1);  // the snapshot still holds b
    event.Invoke(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1", "a:2"}));
}

TEST_F(EventTest, ListenersWhoseOwnerWasDestroyedAreSkipped) {
    event.Subscribe(listeners[0], &Listener::OnValue);
    event.Subscribe(listeners[1], &Listener::OnValue);
    Destroy(listeners[0]->gameObject());
    event.Invoke(7);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:7"}));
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
    engine.LoadSceneNow("one", 0, [&](Scene& s) { first = s.CreateObject("m")->AddComponent<Manager>(); });
    first->generation = 1;
    EXPECT_EQ(Manager::Instance(), first);
    Destroy(first->gameObject());
    EXPECT_EQ(Manager::Instance(), nullptr);
    Manager* second = nullptr;
    engine.LoadSceneNow("two", 0, [&](Scene& s) { second = s.CreateObject("m")->AddComponent<Manager>(); });
    second->generation = 2;
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->generation, 2);
}

}  // namespace
}  // namespace tw
