#pragma once
// Moving a winning replay's taps to the middle of their timing windows, so that a player early or
// late by the same few frames still wins.
#include <vector>

#include "platform/null/ScriptedInput.h"
#include "solver/Windows.h"

namespace tw::solver {

struct Centred {
    std::vector<ScriptedTap> taps;
    WindowReport report;  ///< the windows of `taps`
};

/// First tap to last, each goes to the middle of its window (the later taps along with it when
/// its window is the one with them moved), `rounds` times over; every move stays inside a window,
/// so the replay still wins. Returns the best replay seen by WiderThan.
Centred CentreTaps(int level, std::vector<ScriptedTap> taps, const WindowOptions& options, int rounds);

/// Widens the tightest window by moving the taps next to the tightest tap within their own
/// windows (a tap's window often ends where an earlier tap leaves the character, or where a
/// later one must follow), keeping each move that widens the tightest window, for up to `rounds`
/// moves. `best` is the centred replay to start from.
Centred ImproveTightest(int level, Centred best, const WindowOptions& options, int rounds);

/// Wider: the tightest window first, then the median.
bool WiderThan(const WindowReport& a, const WindowReport& b);

/// Which of two winning replays to keep: the wider tightest window, counted up to `enough`
/// frames (more is no easier to play); then the sooner goal, by half seconds; then the median.
bool PreferredTo(const WindowReport& a, const WindowReport& b, int enough);

}  // namespace tw::solver
