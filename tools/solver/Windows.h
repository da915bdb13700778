#pragma once
// How much slack each tap of a winning replay has: its timing window is the run of consecutive
// frames around it at which the level is still won (the goal reached before the clock runs out,
// the character never hurt). Two ways to move a tap are measured and the wider run counts: the
// tap alone (the later taps stay on their frames, so it may not pass its neighbours) and the tap
// with every later tap (a player who is late stays late).
//
// Each tap's shifts run in forks of a process that holds the game a frame before the earliest
// shift, so a try plays only the rest of the level; taps are measured in parallel.
#include <vector>

#include "platform/null/ScriptedInput.h"
#include "engine/api/Math.h"

namespace tw::solver {

struct WindowOptions {
    int maxShift = 30;  ///< frames tried on either side; a window is at most 2 * maxShift + 1 wide
    int workers = 8;    ///< taps measured at once
    /// Stop widening a tap's window once it is this wide (0: measure it in full).
    int enough = 0;
    /// Measure only the taps at these indices of the replay (empty: all of them).
    std::vector<int> only;
};

struct TapWindow {
    int index = 0;          ///< in the replay
    int frame = 0;
    int early = 0;          ///< frames it may come earlier
    int late = 0;           ///< frames it may come later
    bool withLater = false; ///< the run is the one with the later taps moved along
    float x = 0.0f;         ///< where the character was when the tap came (world units)
    float y = 0.0f;
    int Width() const { return early + late + 1; }
};

struct WindowReport {
    bool won = false;       ///< the replay itself reaches the goal
    long long startFrame = 0;
    long long goalFrame = 0;
    /// The taps made while the character is under control (not level 1's button), in order.
    std::vector<TapWindow> taps;
    int trials = 0;         ///< shifted runs played
    int Tightest() const;   ///< the narrowest window (0 without taps)
    double Median() const;
    /// The index in `taps` of the narrowest window (the first of equals), or -1.
    int TightestTap() const;
};

/// Measures the windows of `taps`, a replay of `level`.
WindowReport MeasureWindows(int level, const std::vector<ScriptedTap>& taps, const WindowOptions& options);

/// Plays `taps` to the goal without a score panel: the frame the player got control and the goal
/// frame (0 if the goal was not reached unhurt by `lastFrame`).
struct GoalRun {
    long long startFrame = 0;
    long long goalFrame = 0;
    std::vector<Vec2> at;  ///< the character's position at each tap's frame
};
GoalRun PlayToGoal(int level, const std::vector<ScriptedTap>& taps, long long lastFrame);

}  // namespace tw::solver
