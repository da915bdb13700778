#pragma once
// Multicast events: game events, button clicks and clip ends.
//
// Contract:
// - Only the owner class publishes (Publish is private to it). Publish calls the listeners in
//   connection order, synchronously, from a snapshot taken at the start of the call. A listener
//   connected or disconnected during a call takes effect from the next call.
// - A listener connected with a component is dropped when that component is disabled or removed,
//   so "connect when enabled" is the whole subscription: nothing to undo in OnDisabled.
// - A listener connected with another tracked owner (a scene object) lives as long as the owner.
// - A plain function connected without an owner lives as long as the event (content wiring).
// - Copying an event (a cloned component) copies no listeners: a clone connects its own.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/api/Core.h"

namespace tw {

/// Tests publish an owner's events through this (defined in tests/EventTestAccess.h).
struct EventTestAccess;

template <class Owner, class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    /// Connects listener->fn. Connecting the same pair twice adds a second call.
    template <class T>
    void Connect(T* listener, void (T::*fn)(Args...)) {
        Add(listener, KeyOf(fn), [listener, fn](Args... args) { (listener->*fn)(args...); });
    }
    /// Connects a function on behalf of `listener` (dropped with it as above).
    template <class T>
    void Connect(T* listener, std::function<void(Args...)> fn) {
        Add(listener, Key{}, std::move(fn));
    }
    /// Connects a function for the event's lifetime.
    void Connect(std::function<void(Args...)> fn) {
        Listener l;
        l.call = std::move(fn);
        listeners_.push_back(std::move(l));
    }
    /// Drops the last connection of listener->fn; no-op when it is not connected.
    template <class T>
    void Disconnect(T* listener, void (T::*fn)(Args...)) {
        const Key key = KeyOf(fn);
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if (it->owner == listener && it->key == key) {
                listeners_.erase(std::next(it).base());
                return;
            }
        }
    }
    void DisconnectAll() { listeners_.clear(); }
    /// Listeners still live (for tests and content checks).
    int ListenerCount() const {
        int n = 0;
        for (const Listener& l : listeners_) n += l.Live() ? 1 : 0;
        return n;
    }

private:
    friend Owner;
    friend struct EventTestAccess;
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Listener {
        const void* owner = nullptr;
        bool owned = false;
        std::weak_ptr<char> alive;
        const Component* component = nullptr;  ///< set when the owner is a component
        unsigned epoch = 0;
        Key key{};
        std::function<void(Args...)> call;

        bool Live() const {
            if (!owned) return true;
            if (alive.expired()) return false;
            return !component || component->ConnectionEpoch() == epoch;
        }
    };

    template <class F>
    static Key KeyOf(F fn) {
        static_assert(sizeof(F) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &fn, sizeof(F));
        return k;
    }

    template <class T>
    void Add(T* owner, Key key, std::function<void(Args...)> call) {
        static_assert(std::is_base_of_v<LifeTracked, T>, "listeners are scene objects or components");
        Listener l;
        l.owner = owner;
        l.owned = true;
        l.alive = owner->LifeToken();
        if constexpr (std::is_base_of_v<Component, T>) {
            l.component = owner;
            l.epoch = owner->ConnectionEpoch();
        }
        l.key = key;
        l.call = std::move(call);
        std::erase_if(listeners_, [](const Listener& x) { return !x.Live(); });
        listeners_.push_back(std::move(l));
    }

    /// Calls every live listener; see the contract at the top of this file.
    void Publish(Args... args) {
        std::erase_if(listeners_, [](const Listener& x) { return !x.Live(); });
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& l : snapshot) {
            if (l.Live()) l.call(args...);
        }
    }

    std::vector<Listener> listeners_;
};

}  // namespace tw
