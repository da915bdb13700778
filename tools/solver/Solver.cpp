// tapway_solver: finds and checks winning tap sequences for the levels by re-running the
// deterministic headless game.
//
//   tapway_solver solve N [--out FILE] [--budget ROLLOUTS] [--step FRAMES]
//   tapway_solver play FILE          plays a replay and prints where it ends
//   tapway_solver rescore FILE       plays a replay and rewrites its header (new time limit)
//   tapway_solver trace N [TAPS]     prints the character's path; TAPS is a replay file or a list
//                                    like "120j,180t" (frame, j = jump side, t = turn side)
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/replay/ReplayFile.h"
#include "solver/Search.h"
#include "solver/Simulation.h"

namespace tw::solver {
namespace {

// Upper limit for Trace: 12000 frames, or 200 seconds at the 60 frames per second Solve uses for
// its timing. A run that has not reached the score panel by then ends with exit code 1.
constexpr int TRACE_FRAMES = 60 * 200;
constexpr int TRACE_EVERY = 6;

// Returns 2, so a caller can tell a malformed command line from a run that failed, which returns
// 1.
int Usage() {
    std::fputs("usage: tapway_solver solve N [--out FILE] [--budget ROLLOUTS] [--step FRAMES]\n"
               "       tapway_solver play FILE\n"
               "       tapway_solver rescore FILE\n"
               "       tapway_solver trace N [FRAMEj|FRAMEt,...]\n", stderr);
    return 2;
}

struct PlannedTap {
    int frame;
    bool jump;
};

// Turns "120j,180t" into {120, jump} and {180, turn}. atoi stops at the letter, and anything not
// ending in 't' counts as a jump, so a bare "120" is one too. Empty items are skipped. List taps
// in ascending order with distinct frames, because Trace only ever compares the next one.
std::vector<PlannedTap> ParseTaps(const std::string& text) {
    std::vector<PlannedTap> taps;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(at, end - at);
        if (!item.empty()) taps.push_back({std::atoi(item.c_str()), item.back() != 't'});
        // After the last item this lands past the end of the text, which ends the loop.
        at = end + 1;
    }
    return taps;
}

// Taps come from two sources: replay taps are all queued before the first step, while planned ones
// are fed in as their frame comes up. main fills at most one of the two.
int Trace(int level, const std::vector<PlannedTap>& taps, const std::vector<ScriptedTap>& replay) {
    Simulation sim(level);
    for (const ScriptedTap& t : replay) sim.TapAt(t);
    std::size_t next = 0;
    PlayerState lastPlayer = PlayerState::VOID;
    GamePlayState lastGame = GamePlayState::VOID;
    for (int f = 0; f < TRACE_FRAMES; ++f) {
        // The tap goes in before the step that should see it, hence the + 1: "120j" is sent while
        // sim.frame() is still 119.
        if (next < taps.size() && taps[next].frame == sim.frame() + 1) sim.Tap(taps[next++].jump);
        sim.Step();
        const Vec2 p = sim.playerPosition();
        const bool changed = sim.playerState() != lastPlayer || sim.gameState() != lastGame;
        // State changes are printed even between the regular samples, so short-lived states are
        // not lost. The cell is the position divided by 24 and truncated: x 100 gives cell 4.
        if (changed || sim.frame() % TRACE_EVERY == 0)
            std::printf("%6lld  x %8.2f  y %8.2f  cell %3d,%3d  face %2d  player %2d  game %2d  coins %d\n",
                        sim.frame(), static_cast<double>(p.x), static_cast<double>(p.y),
                        static_cast<int>(p.x / 24.0f), static_cast<int>(p.y / 24.0f), sim.facing(),
                        static_cast<int>(sim.playerState()), static_cast<int>(sim.gameState()), sim.coins());
        lastPlayer = sim.playerState();
        lastGame = sim.gameState();
        if (sim.gameState() == GamePlayState::SCORE_PANEL) {
            std::printf("score panel at frame %lld, total %d\n", sim.frame(), sim.total());
            return 0;
        }
    }
    return 1;
}

// Exit code 0 needs both the score panel and a total equal to the stored one, so this works as a
// regression check on a replay file.
int Play(const std::string& path) {
    std::vector<ScriptedTap> taps;
    std::string error;
    std::map<std::string, std::string> headers;
    if (!LoadReplay(path, taps, error, &headers)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // A missing header reads as an empty string, which atoi turns into 0, so the check below
    // covers absent and non-numeric levels alike.
    const int level = std::atoi(headers["level"].c_str());
    if (level <= 0) {
        std::fprintf(stderr, "%s: no '# level=N' header\n", path.c_str());
        return 1;
    }
    const PlayResult r = PlayReplay(level, taps);
    std::printf("level %d: %s at frame %lld, total %d (stored %s), %d taps\n", level,
                r.scorePanel ? "score panel" : "no score panel", r.frame, r.total,
                headers["total"].c_str(), static_cast<int>(taps.size()));
    // Compared as text, so a missing total header never matches.
    return r.scorePanel && std::to_string(r.total) == headers["total"] ? 0 : 1;
}

/// Plays a replay again and rewrites its header (after a change of a level's time limit, which
/// moves the total but not the run).
int Rescore(const std::string& path) {
    std::vector<ScriptedTap> taps;
    std::string error;
    std::map<std::string, std::string> headers;
    if (!LoadReplay(path, taps, error, &headers)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const int level = std::atoi(headers["level"].c_str());
    const PlayResult r = PlayReplay(level, taps);
    if (level <= 0 || !r.scorePanel) {
        std::fprintf(stderr, "%s: does not reach the score panel any more; solve the level again\n", path.c_str());
        return 1;
    }
    // Only the taps are filled in, as no search took place; the new outcome is passed separately
    // in r.
    SearchResult found;
    found.taps = taps;
    // Overwrites the input file, reached only once the run has ended at the score panel. The old
    // total printed below is still in headers, read before the write.
    if (!WriteReplay(path, level, found, r)) return 1;
    std::printf("level %d: total %d (was %s)\n", level, r.total, headers["total"].c_str());
    return 0;
}

// Searches, replays the result from scratch, drops unneeded taps and only then writes the file, so
// a failed search or mismatch leaves no output. Relies on main having checked that argv[2] exists.
int Solve(int argc, char** argv) {
    SearchOptions options;
    options.level = std::atoi(argv[2]);
    std::string out = "TileMap_" + std::to_string(options.level) + ".replay";
    for (int i = 3; i < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--verbose") {
            options.verbose = true;
            // Options are read in pairs, but this one has no value. Stepping back one makes the
            // loop's i += 2 advance by a single argument: from 3 to 2, then to 4.
            --i;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        if (key == "--out") out = argv[i + 1];
        else if (key == "--budget") options.budget = std::atoi(argv[i + 1]);
        else if (key == "--step") options.step = std::atoi(argv[i + 1]);
        else if (key == "--workers") options.workers = std::atoi(argv[i + 1]);
        else return Usage();
    }
    if (options.level <= 0) return Usage();
    SearchResult r = Search(options);
    if (!r.solved) {
        std::fprintf(stderr, "level %d: no solution within %d rollouts (best distance %d)\n", options.level,
                     r.rollouts, r.bestDistance);
        return 1;
    }
    // The search ran in forks of one process; a fresh run must see the same.
    PlayResult check = PlayReplay(options.level, r.taps);
    if (!check.scorePanel || check.total != r.total) {
        std::fprintf(stderr, "level %d: the found taps do not replay the same (total %d vs %d)\n",
                     options.level, check.total, r.total);
        return 1;
    }
    const std::size_t found = r.taps.size();
    // The file and the summary below take their results from check, so it must describe the
    // shortened taps after this call.
    r.taps = Simplify(options.level, r.taps, check);
    std::printf("level %d: %d of %d taps needed\n", options.level, static_cast<int>(r.taps.size()),
                static_cast<int>(found));
    if (!WriteReplay(out, options.level, r, check)) return 1;
    // Play time counts from startFrame, not from frame 0: a start at 120 and a goal at 1620 print
    // as 25.00 s.
    std::printf("level %d: %d taps, goal at %.2f s of play, score panel at frame %lld, total %d, %d rollouts -> %s\n",
                options.level, static_cast<int>(r.taps.size()),
                static_cast<double>(check.goalFrame - check.startFrame) / 60.0, check.frame, check.total,
                r.rollouts, out.c_str());
    return 0;
}

}  // namespace
}  // namespace tw::solver

int main(int argc, char** argv) {
    using namespace tw::solver;
    // Every command needs an argument after its name, so argv[2] can be read freely below.
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    if (command == "trace") {
        const std::string taps = argc > 3 ? argv[3] : "";
        std::vector<tw::ScriptedTap> replay;
        std::string error;
        // The path must contain ".replay" to be loaded as a file; any other text is parsed as a
        // tap list. With no argument the list is empty and the trace runs without taps.
        if (taps.find(".replay") != std::string::npos) {
            if (!tw::LoadReplay(taps, replay, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            return Trace(std::atoi(argv[2]), {}, replay);
        }
        return Trace(std::atoi(argv[2]), ParseTaps(taps), replay);
    }
    if (command == "play") return Play(argv[2]);
    if (command == "rescore") return Rescore(argv[2]);
    if (command == "solve") return Solve(argc, argv);
    return Usage();
}
