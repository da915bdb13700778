#pragma once
// Multicast events, like a delegate list.
//
// Contract: Invoke calls the listeners in subscription order, synchronously, from a snapshot taken
// at the start of the call. A listener subscribed or unsubscribed during a call takes effect from
// the next call; a listener whose owner has been destroyed is skipped.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Core.h"

namespace tw {

template <class... Args>
class Event {
public:
    /// Subscribes owner->fn; a second subscription of the same pair adds a second call.
    template <class T>
    void Subscribe(T* owner, void (T::*fn)(Args...)) {
        Listener l;
        l.owner = owner;
        l.alive = owner->lifeToken();
        l.key = KeyOf(fn);
        l.call = [owner, fn](Args... args) { (owner->*fn)(args...); };
        listeners_.push_back(std::move(l));
    }
    /// Removes the last subscription of owner->fn; no-op when it is not subscribed.
    template <class T>
    void Unsubscribe(T* owner, void (T::*fn)(Args...)) {
        const auto key = KeyOf(fn);
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if (it->owner == owner && it->key == key) {
                listeners_.erase(std::next(it).base());
                return;
            }
        }
    }
    bool HasListeners() const { return !listeners_.empty(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& l : snapshot) {
            if (l.alive.expired()) continue;
            l.call(args...);
        }
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class F>
    static Key KeyOf(F fn) {
        static_assert(sizeof(F) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &fn, sizeof(F));
        return k;
    }
    struct Listener {
        const void* owner = nullptr;
        std::weak_ptr<char> alive;
        Key key{};
        std::function<void(Args...)> call;
    };
    std::vector<Listener> listeners_;
};

}  // namespace tw
