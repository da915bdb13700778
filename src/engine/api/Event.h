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
    /// A listener may remove the publisher's owner in the middle of a call: the calls under way
    /// stop at once.
    ~Event() {
        for (Running* r = running_; r; r = r->outer) r->gone = true;
    }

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
        auto l = std::make_unique<Listener>();
        l->call = std::move(fn);
        listeners_.push_back(std::move(l));
    }
    /// Drops the last connection of listener->fn; no-op when it is not connected.
    template <class T>
    void Disconnect(T* listener, void (T::*fn)(Args...)) {
        const Key key = KeyOf(fn);
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if ((*it)->owner == listener && (*it)->key == key && !(*it)->dropped) {
                Drop(std::next(it).base());
                return;
            }
        }
    }
    void DisconnectAll() {
        if (!running_) {
            listeners_.clear();
            return;
        }
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (!(*it)->dropped) Drop(it);
    }
    /// Listeners still live (for tests and content checks).
    int ListenerCount() const {
        int n = 0;
        for (const auto& l : listeners_) n += l->Live() && !l->dropped ? 1 : 0;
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
        bool dropped = false;         ///< disconnected during a call, erased when it returns
        unsigned long droppedAt = 0;  ///< the calls begun before then still reach it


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
        auto l = std::make_unique<Listener>();
        l->owner = owner;
        l->owned = true;
        l->alive = owner->LifeToken();
        if constexpr (std::is_base_of_v<Component, T>) {
            l->component = owner;
            l->epoch = owner->ConnectionEpoch();
        }
        l->key = key;
        l->call = std::move(call);
        EraseDropped();
        listeners_.push_back(std::move(l));
    }

    using Iterator = typename std::vector<std::unique_ptr<Listener>>::iterator;

    /// Outside a call the listener goes at once; inside one it stays, in its place, for the calls
    /// already under way (they see the snapshot of their start) until the outermost returns.
    void Drop(Iterator it) {
        if (!running_) {
            listeners_.erase(it);
            return;
        }
        (*it)->dropped = true;
        (*it)->droppedAt = calls_;
    }

    void EraseDropped() {
        if (!running_)
            std::erase_if(listeners_, [](const auto& x) { return x->dropped || !x->Live(); });
    }

    /// Calls every live listener; see the contract at the top of this file.
    /// The snapshot is the list's length and this call's number: listeners are only appended or
    /// marked while a call runs, so nothing is copied (a publish during play allocates nothing),
    /// and each listener lives on the heap, where a call that connects more cannot move it.
    void Publish(Args... args) {
        EraseDropped();
        const unsigned long call = ++calls_;
        const std::size_t n = listeners_.size();
        {
            const RunningScope scope(*this);
            for (std::size_t i = 0; i < n; ++i) {
                Listener& l = *listeners_[i];
                if (l.dropped && l.droppedAt < call) continue;
                if (l.Live()) l.call(args...);
                if (scope.run.gone) return;
            }
        }
        EraseDropped();
    }

    /// A call under way; calls nest when a listener publishes again.
    struct Running {
        Running* outer = nullptr;
        bool gone = false;  ///< the event was destroyed by a listener
    };
    struct RunningScope {
        Event& event;
        Running run;
// GCC cannot see that the scope takes its address out of the event again before it ends.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
        explicit RunningScope(Event& e) : event(e), run{e.running_, false} { e.running_ = &run; }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        ~RunningScope() {
            if (!run.gone) event.running_ = run.outer;
        }
        RunningScope(const RunningScope&) = delete;
        RunningScope& operator=(const RunningScope&) = delete;
    };

    std::vector<std::unique_ptr<Listener>> listeners_;
    Running* running_ = nullptr;  ///< the innermost call under way
    unsigned long calls_ = 0;     ///< calls begun, to tell a call from the ones nested in it
};

}  // namespace tw
