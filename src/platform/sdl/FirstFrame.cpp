/*
 * Writes one byte to the descriptor numbered in the environment, on the first call only; later
 * calls return before the lookup.
 */
#include "platform/sdl/FirstFrame.h"

#include <unistd.h>

#include <cstdlib>

namespace tw {

void SignalFirstFrame() {
    static bool done = false;
    if (done) return;
    done = true;
    const char* fd = std::getenv("TAPWAY_FIRST_FRAME_FD");
    if (!fd) return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(std::atoi(fd), &byte, 1);
}

}  // namespace tw
