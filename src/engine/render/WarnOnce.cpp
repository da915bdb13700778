/*
 * Remembers keys in a function-local set that lasts until the process ends.
 */
#include "engine/render/WarnOnce.h"

#include <set>

namespace tw {

bool FirstReport(const std::string& key) {
    static std::set<std::string> seen;
    return seen.insert(key).second;
}

}  // namespace tw
