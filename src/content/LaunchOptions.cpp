/*
 * Keeps one process-wide copy of the launch options, which launchOptions() returns by reference.
 */
#include "content/Content.h"

namespace tw::content {

namespace {
LaunchOptions g_launch;
}

void SetLaunchOptions(const LaunchOptions& options) { g_launch = options; }
const LaunchOptions& launchOptions() { return g_launch; }

}  // namespace tw::content
