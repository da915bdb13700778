#pragma once
// Content faults found while drawing (a missing frame or clip) are reported once, not every frame.
#include <string>

namespace tw {

/// True the first time a key is seen in this run.
bool FirstReport(const std::string& key);

}  // namespace tw
