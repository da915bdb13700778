#pragma once
// Start-up measurement: when TAPWAY_FIRST_FRAME_FD names an open file descriptor, one byte is
// written to it as soon as the first frame's SDL_RenderPresent returns (bench/startup_bench).

namespace tw {

/// Called after every present; only the first call writes.
void SignalFirstFrame();

}  // namespace tw
