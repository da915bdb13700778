#pragma once
// The search for a winning tap sequence.
//
// The game cannot copy its state, but a process can: every node of the search is a forked process
// that holds the game at one frame, and every candidate tap is tried in a further fork of it. A
// candidate is "tap on the jump (or turn) side d frames from now, then no more taps"; it is scored
// by how close to the goal the character gets (a cost over a graph of the map's standing places
// and tube courses) before it is hurt or the look-ahead ends. Candidates at consecutive delays
// that land the character on the same ground form a run: a tap anywhere in it does the same, so
// the search taps at its middle and prefers wide runs. The best few runs become child nodes,
// depth first, until a candidate reaches the score panel; then the search goes on for solutions
// whose narrowest run is wider, within a further budget.
#include <string>
#include <vector>

#include "platform/null/ScriptedInput.h"

namespace tw::solver {

struct SearchOptions {
    int level = 0;
    std::string mapFile;  ///< play this map as the level instead of the game's own
    int budget = 60000;   ///< rollouts in all
    int step = 1;         ///< frames between candidate jump taps
    int turnStep = 2;     ///< frames between candidate turn taps
    int solutions = 6;    ///< stop after this many, each wider than the one before
    int widerBudget = 8000;  ///< rollouts spent looking for wider solutions after the first
    int maxDelay = 60;    ///< latest candidate tap, frames from the node
    int horizon = 150;    ///< frames of look-ahead after the latest candidate tap
    int branching = 3;    ///< children tried per node
    int workers = 2;      ///< rollouts run at once
    int maxTaps = 200;
    /// Taps played before the search starts (from the frame after the last of them); they lead
    /// every solution.
    std::vector<ScriptedTap> prefix;
    bool verbose = false; ///< prints each node and its best candidates
};

struct FoundTaps {
    std::vector<ScriptedTap> taps;
    int total = 0;
    long long goalFrame = 0;
    int narrowest = 0;  ///< the narrowest run of equal outcomes among its taps
};

struct SearchResult {
    bool solved = false;
    /// The solutions found, the widest (by their runs) first; `taps` is the first of them.
    std::vector<FoundTaps> found;
    std::vector<ScriptedTap> taps;
    int total = 0;
    long long startFrame = 0;  ///< the frame the player got control
    long long goalFrame = 0;   ///< the frame the goal was reached
    double playSeconds = 0.0;
    int rollouts = 0;
    /// The timing windows of `taps`, in frames, when measured (tightest < 0: not measured).
    int tightest = -1;
    double median = 0.0;
    int bestDistance = 0;
};

struct PlayResult {
    bool scorePanel = false;
    long long frame = 0;       ///< the frame the score panel was reached (or the last frame run)
    long long startFrame = 0;
    long long goalFrame = 0;
    int total = 0;
    int coins = 0;
    int attempts = 0;
    std::uint64_t stateHash = 0;  ///< at the frame the run stopped
};

/// Frames a replay may take before it counts as lost: 20 minutes of play.
inline constexpr int MAX_REPLAY_FRAMES = 60 * 60 * 20;

SearchResult Search(const SearchOptions& options);

/// Plays `taps` in level `level` (or the map `mapFile` as that level) from a fresh start until
/// the score panel (or `maxFrames`).
PlayResult PlayReplay(int level, const std::vector<ScriptedTap>& taps, int maxFrames = MAX_REPLAY_FRAMES,
                      const std::string& mapFile = "");

/// Drops every tap whose removal still reaches the score panel with at least the same total;
/// `best` is the result of `taps` on entry and of the returned taps on return.
std::vector<ScriptedTap> Simplify(int level, std::vector<ScriptedTap> taps, PlayResult& best);

/// Whether a map can be won: a search as `tapway_solver solve` makes it, the map played as
/// level `level`. The winning taps are played again in a fresh game before they count.
struct MapSolution {
    bool solved = false;
    double seconds = 0.0;  ///< play time from getting control to the goal
    int total = 0;
    int taps = 0;
    int rollouts = 0;
    int bestDistance = 0;  ///< when not solved: how close (in the search's cost) it came
};
MapSolution SolveMap(const std::string& mapFile, int level, int budget, int workers);

/// Writes the replay file with its header (level, total, screen, timings).
bool WriteReplay(const std::string& path, int level, const SearchResult& found, const PlayResult& check);

}  // namespace tw::solver
