#pragma once
// Lets a test stand in for an event's owner and publish it.
#include <utility>

#include "engine/api/Event.h"

namespace tw {

struct EventTestAccess {
    template <class Owner, class... Args, class... Values>
    static void Publish(Event<Owner, Args...>& event, Values&&... values) {
        event.Publish(std::forward<Values>(values)...);
    }
};

}  // namespace tw
