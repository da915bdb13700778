#pragma once
// The analytics service: events stay on this machine.
#include <map>
#include <string>

namespace tw::Analytics {

/// Records a custom event; returns whether it was recorded.
bool Record(const std::string& name, const std::map<std::string, int>& values);

}  // namespace tw::Analytics
