// tapway_solver: finds and checks winning tap sequences for the levels by re-running the
// deterministic headless game.
//
//   tapway_solver solve N [--out FILE] [--budget ROLLOUTS] [--step FRAMES] [--workers W] ...
//                                    a winning replay with wide timing windows
//   tapway_solver play FILE          plays a replay and prints where it ends
//   tapway_solver rescore FILE       plays a replay and rewrites its header (new time limit),
//                                    its timing windows measured again
//   tapway_solver trace N [TAPS]     prints the character's path; TAPS is a replay file or a list
//                                    like "120j,180t" (frame, j = jump side, t = turn side)
//   tapway_solver windows N [FILE] [--workers W] [--max-shift FRAMES]
//                                    each tap's timing window, the tightest and the median
//   tapway_solver widen N [FILE] [--out FILE]
//                                    centres a replay's taps in their windows, widens the tightest
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/AssetFolder.h"
#include "engine/replay/ReplayFile.h"
#include "solver/Search.h"
#include "solver/Simulation.h"
#include "solver/Widen.h"
#include "solver/Windows.h"

namespace tw::solver {
namespace {

// Each command turns its arguments into a level and a tap list, runs the game on them through the
// search, window and replay helpers, and returns the process exit code: 0 for success, 1 for a run
// that fails or does not win, 2 for bad usage. Solve is the longest path: a search yields
// solutions, TryFound trims, centres and replays them into one best Candidate, and later rounds
// search again from a prefix of that candidate's taps. Tap lists that get written have first
// reached the score panel in a replay of those same taps, and that replay's result goes to
// WriteReplay along with them.
constexpr int TRACE_FRAMES = 60 * 200;
// At 60 frames a second this samples ten lines per second of play, and the limit above, 12000
// frames, ends a trace after 200 seconds.
constexpr int TRACE_EVERY = 6;

// Returns 2 so that callers can write `return Usage()` and scripts can tell bad arguments from a
// run that failed, which gives 1.
int Usage() {
    std::fputs("usage: tapway_solver solve N [--out FILE] [--budget ROLLOUTS] [--step FRAMES] [--workers W]\n"
               "                          [--solutions N] [--wider-budget ROLLOUTS] [--tries N] [--enough FRAMES]\n"
               "                          [--repairs N] [--improve MOVES] [--verbose]\n"
               "       tapway_solver play FILE\n"
               "       tapway_solver rescore FILE\n"
               "       tapway_solver trace N [FRAMEj|FRAMEt,...]\n"
               "       tapway_solver windows N [FILE] [--workers W] [--max-shift FRAMES]\n"
               "       tapway_solver widen N [FILE] [--out FILE] [--workers W] [--improve MOVES]\n", stderr);
    return 2;
}

// A tap by side rather than by screen position; Trace turns it into a real one through
// Simulation::Tap, which depends on where the character faces at that moment.
struct PlannedTap {
    int frame;
    bool jump;
};

// Splits at commas and skips empty items, so a trailing comma does no harm. atoi stops at the
// first non-digit, and only a final 't' means a turn: "120j,180t" gives a jump at 120 and a turn
// at 180, and a bare "120" is a jump too.
std::vector<PlannedTap> ParseTaps(const std::string& text) {
    std::vector<PlannedTap> taps;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(at, end - at);
        if (!item.empty()) taps.push_back({std::atoi(item.c_str()), item.back() != 't'});
        at = end + 1;
    }
    return taps;
}

// Takes taps in one of two forms, and main fills only one of them per call. The planned list must
// be in strictly rising frame order: only its next entry is compared, so an entry whose frame has
// already passed would hold back all those after it.
int Trace(int level, const std::vector<PlannedTap>& taps, const std::vector<ScriptedTap>& replay) {
    Simulation sim(level);
    for (const ScriptedTap& t : replay) sim.TapAt(t);
    std::size_t next = 0;
    PlayerState lastPlayer = PlayerState::VOID;
    GamePlayState lastGame = GamePlayState::VOID;
    for (int f = 0; f < TRACE_FRAMES; ++f) {
        // A queued tap is read by the next Step, so a tap planned for frame 120 has to be queued
        // while the game is still at frame 119.
        if (next < taps.size() && taps[next].frame == sim.frame() + 1) sim.Tap(taps[next++].jump);
        sim.Step();
        const Vec2 p = sim.playerPosition();
        const bool changed = sim.playerState() != lastPlayer || sim.gameState() != lastGame;
        // A change of player or game state is printed on the very frame it happens, even between
        // samples, so short states do not slip through the six-frame grid.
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
    // The frame limit ran out before the score panel, which counts as a failed run.
    return 1;
}

int Play(const std::string& path) {
    std::vector<ScriptedTap> taps;
    std::string error;
    std::map<std::string, std::string> headers;
    if (!LoadReplay(path, taps, error, &headers)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // A missing header reads as an empty string through operator[], which atoi turns into 0, so
    // the check below catches both a missing level and one that is not a number.
    const int level = std::atoi(headers["level"].c_str());
    if (level <= 0) {
        std::fprintf(stderr, "%s: no '# level=N' header\n", path.c_str());
        return 1;
    }
    const PlayResult r = PlayReplay(level, taps);
    std::printf("level %d: %s at frame %lld, total %d (stored %s), %d taps\n", level,
                r.scorePanel ? "score panel" : "no score panel", r.frame, r.total,
                headers["total"].c_str(), static_cast<int>(taps.size()));
    // Succeeds only if the replay wins and its total matches the header as text; a file without a
    // total header therefore fails even when it wins.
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
    // The taps are replayed as they stand; the new total comes from this run and not from the old
    // header.
    const PlayResult r = PlayReplay(level, taps);
    if (level <= 0 || !r.scorePanel) {
        std::fprintf(stderr, "%s: does not reach the score panel any more; solve the level again\n", path.c_str());
        return 1;
    }
    // Only the taps and their window figures are filled in, and the other fields keep their
    // defaults; the result of the run travels separately in `r`.
    SearchResult found;
    found.taps = taps;
    // The windows are measured with default options, and only after the replay is known to win, so
    // a lost replay costs no further runs and its file is left as it was.
    const WindowReport windows = MeasureWindows(level, taps, WindowOptions{});
    found.tightest = windows.Tightest();
    found.median = windows.Median();
    if (!WriteReplay(path, level, found, r)) return 1;
    std::printf("level %d: total %d (was %s), tightest window %d, median %.1f\n", level, r.total,
                headers["total"].c_str(), found.tightest, found.median);
    return 0;
}

// For level 3 this is replays/TileMap_3.replay inside the asset folder. Widen and Windows use it
// when no file is named.
std::string DefaultReplay(int level) {
    return FindAssetFolder() + "/replays/TileMap_" + std::to_string(level) + ".replay";
}

// The steady clock never jumps when the system time is set, so elapsed times cannot come out
// negative.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Centres a replay's taps in their windows and widens its tightest window, into --out.
int Widen(int argc, char** argv) {
    const int level = std::atoi(argv[2]);
    std::string path = DefaultReplay(level);
    std::string out;
    WindowOptions options;
    int improve = 6;
    for (int i = 3; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--workers" && i + 1 < argc) options.workers = std::atoi(argv[++i]);
        else if (key == "--improve" && i + 1 < argc) improve = std::atoi(argv[++i]);
        else if (key == "--out" && i + 1 < argc) out = argv[++i];
        else if (key.rfind("--", 0) == 0) return Usage();
        else path = key;
    }
    if (level <= 0) return Usage();
    // Without --out the result replaces the file it was read from, whether that was named or the
    // default.
    if (out.empty()) out = path;
    std::vector<ScriptedTap> taps;
    std::string error;
    if (!LoadReplay(path, taps, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    // Used only for the "before" figures in the final message; the improved taps start again from
    // the loaded ones.
    const Centred before = CentreTaps(level, taps, options, 0);
    const Centred after = ImproveTightest(level, CentreTaps(level, taps, options, 2), options, improve);
    // The final taps are played once more because centring and widening have moved them. Nothing
    // is written unless both the window report and this run say they win, so a failure leaves the
    // existing file alone.
    const PlayResult check = PlayReplay(level, after.taps);
    if (!after.report.won || !check.scorePanel) {
        std::fprintf(stderr, "level %d: %s does not win\n", level, path.c_str());
        return 1;
    }
    SearchResult found;
    found.taps = after.taps;
    found.tightest = after.report.Tightest();
    found.median = after.report.Median();
    if (!WriteReplay(out, level, found, check)) return 1;
    std::printf("level %d: tightest window %d -> %d, median %.1f -> %.1f, %.1f s -> %s\n", level,
                before.report.Tightest(), found.tightest, before.report.Median(), found.median, SecondsSince(start),
                out.c_str());
    return 0;
}

int Windows(int argc, char** argv) {
    const int level = std::atoi(argv[2]);
    std::string path = DefaultReplay(level);
    WindowOptions options;
    for (int i = 3; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--workers" && i + 1 < argc) options.workers = std::atoi(argv[++i]);
        else if (key == "--max-shift" && i + 1 < argc) options.maxShift = std::atoi(argv[++i]);
        else if (key.rfind("--", 0) == 0) return Usage();
        else path = key;
    }
    if (level <= 0) return Usage();
    std::vector<ScriptedTap> taps;
    std::string error;
    if (!LoadReplay(path, taps, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const WindowReport r = MeasureWindows(level, taps, options);
    const double seconds = SecondsSince(start);
    if (!r.won) {
        std::fprintf(stderr, "level %d: %s does not reach the goal\n", level, path.c_str());
        return 1;
    }
    std::printf("level %d: %zu taps under control, goal at frame %lld\n", level, r.taps.size(), r.goalFrame);
    std::printf("  tap  frame  side    cell     early  late  window  moved\n");
    for (const TapWindow& w : r.taps) {
        // The report's entries need not line up with the replay's taps, so each carries its index
        // in the full list. Tap numbers are printed from 1, hence the +1.
        const ScriptedTap& t = taps[static_cast<std::size_t>(w.index)];
        // The screen is 960 wide, so a tap with x above 480 is on the right and one at exactly 480
        // counts as left. Positions are divided by 24 to give map cells: x 100 falls in column 4.
        // The early side is printed with its sign flipped, so 3 shows as -3.
        std::printf("  %3d  %5d  %-5s  %3d,%-3d  %5d  %4d  %6d  %s\n", w.index + 1, w.frame,
                    t.x > SCREEN_WIDTH * 0.5f ? "right" : "left", static_cast<int>(w.x / 24.0f),
                    static_cast<int>(w.y / 24.0f), -w.early, w.late, w.Width(),
                    w.withLater ? "with later taps" : "alone");
    }
    // This is a position in r.taps, not in the replay, and may be negative when there is no such
    // tap; the message then prints 0 for tap and frame.
    const int k = r.TightestTap();
    std::printf("level %d: tightest %d frames (tap %d, frame %d), median %.1f, %d tries in %.2f s on %d workers\n",
                level, r.Tightest(), k < 0 ? 0 : r.taps[static_cast<std::size_t>(k)].index + 1,
                k < 0 ? 0 : r.taps[static_cast<std::size_t>(k)].frame, r.Median(), r.trials, seconds, options.workers);
    return 0;
}

// The two fields belong together: `check` must be the replay of exactly `centred.taps`, because
// Solve writes both to the file as one result. Replace them as a pair.
struct Candidate {
    Centred centred;
    PlayResult check;
};

/// The solutions of one search, each cut to the taps it needs and centred in its windows; the
/// preferred one joins `best` if it beats it. Returns how many were tried.
int TryFound(const SearchOptions& options, const SearchResult& r, const WindowOptions& windows, int tries, int enough,
             bool& have, Candidate& best) {
    int tried = 0;
    // Solutions come widest first, so a small `tries` goes to the most promising ones. One that
    // fails its first replay does not use up a try, but one that stops winning after centring
    // does.
    for (std::size_t k = 0; k < r.found.size() && tried < tries; ++k) {
        const FoundTaps& f = r.found[k];
        // The search ran in forks of one process; a fresh run must see the same.
        PlayResult check = PlayReplay(options.level, f.taps);
        // Reaching the panel is not enough: a different total means that the run went another way
        // than the one the search scored.
        if (!check.scorePanel || check.total != f.total) {
            std::fprintf(stderr, "level %d: a solution does not replay the same (total %d vs %d)\n", options.level,
                         check.total, f.total);
            continue;
        }
        ++tried;
        // Simplify needs `check` to hold the result of f.taps on entry and updates it to match the
        // shortened list.
        const std::vector<ScriptedTap> needed = Simplify(options.level, f.taps, check);
        Centred c = CentreTaps(options.level, needed, windows, 1);
        // Centring shifts the taps, so the result from Simplify no longer describes them and has
        // to be replaced before it is stored with them.
        check = PlayReplay(options.level, c.taps);
        if (!check.scorePanel) continue;
        if (options.verbose)
            std::fprintf(stderr, "level %d: %zu of %zu taps needed, narrowest run %d, tightest window %d, median %.1f\n",
                         options.level, c.taps.size(), f.taps.size(), f.narrowest, c.report.Tightest(),
                         c.report.Median());
        // The first winner is taken without comparison, since `best` holds nothing yet. `have` and
        // `best` belong to the caller, so solutions from a later search compete with those from
        // earlier ones.
        if (!have || PreferredTo(c.report, best.centred.report, enough)) {
            // `c` is moved from here, so anything that reads it, such as the message above, has to
            // come first.
            best = Candidate{std::move(c), check};
            have = true;
        }
    }
    return tried;
}

/// Searches, keeps the found solution whose taps, centred in their windows, leave the widest
/// tightest window, then searches again from a little before its tightest tap (a tap or two
/// further back each time that does not help) while that tap is narrower than `enough`.
int Solve(int argc, char** argv) {
    SearchOptions options;
    options.level = std::atoi(argv[2]);
    // Replaces the default of 2 from SearchOptions; the same number is later used for measuring
    // windows.
    options.workers = 8;
    // Without --out the replay lands in the current directory, not in the asset folder that Widen
    // and Windows read by default.
    std::string out = "TileMap_" + std::to_string(options.level) + ".replay";
    int tries = 4;
    int enough = 24;
    int repairs = 2;
    int improve = 3;
    // Options are read as key and value pairs, two arguments at a time. --verbose has no value, so
    // it steps back by one to make the net advance one argument.
    for (int i = 3; i < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--verbose") {
            options.verbose = true;
            --i;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        // Converted before the key is known; --out ignores the number and uses the text itself.
        const int value = std::atoi(argv[i + 1]);
        if (key == "--out") out = argv[i + 1];
        else if (key == "--budget") options.budget = value;
        else if (key == "--step") options.step = value;
        else if (key == "--workers") options.workers = value;
        else if (key == "--solutions") options.solutions = value;
        else if (key == "--wider-budget") options.widerBudget = value;
        else if (key == "--tries") tries = value;
        else if (key == "--enough") enough = value;
        else if (key == "--repairs") repairs = value;
        else if (key == "--improve") improve = value;
        else return Usage();
    }
    if (options.level <= 0) return Usage();
    const auto start = std::chrono::steady_clock::now();
    const SearchResult first = Search(options);
    if (!first.solved) {
        std::fprintf(stderr, "level %d: no solution within %d rollouts (best distance %d)\n", options.level,
                     first.rollouts, first.bestDistance);
        return 1;
    }
    int rollouts = first.rollouts;
    WindowOptions windows;
    windows.workers = options.workers;
    bool have = false;
    Candidate best;
    TryFound(options, first, windows, tries, enough, have, best);
    // The search may report success and still leave nothing here, if no solution survived its
    // replays. The code below reads `best` freely because of this check.
    if (!have) return 1;
    const int firstTightest = best.centred.report.Tightest();

    // How many taps before the tightest one to give up as well, so that the new search can
    // approach the difficult place differently.
    int back = 2;
    for (int repair = 0; repair < repairs && best.centred.report.Tightest() < enough; ++repair) {
        const WindowReport& report = best.centred.report;
        // TightestTap gives a position in the report; `index` converts it to a position in the
        // full tap list, which is what the prefix is cut from.
        const int k = report.taps[static_cast<std::size_t>(report.TightestTap())].index;
        // If the tightest tap has index 7 and `back` is 2, taps 0 to 4 are kept and the search
        // chooses anew from the sixth tap on. If that does not help, `back` becomes 4 and only
        // taps 0 to 2 are kept. A negative result is raised to 0 below and gives an empty prefix.
        const int keep = k - back;  // taps kept before the search starts again
        SearchOptions again = options;
        again.prefix.assign(best.centred.taps.begin(), best.centred.taps.begin() + std::max(keep, 0));
        if (keep < 0 && options.level == 1) again.prefix.clear();
        // Copied as a number because TryFound may overwrite `best`, and `report` refers into it.
        const int before = best.centred.report.Tightest();
        const SearchResult r = Search(again);
        rollouts += r.rollouts;
        if (r.solved) TryFound(again, r, windows, tries, enough, have, best);
        if (options.verbose)
            std::fprintf(stderr, "level %d: again from tap %d: tightest window %d -> %d\n", options.level, keep + 1,
                         before, best.centred.report.Tightest());
        // After a gain the tightest tap may be a different one, so the distance starts again at 2.
        // Only the tightest window counts here.
        if (best.centred.report.Tightest() > before) {
            back = 2;
        } else {
            // The prefix was already empty, so going back further would repeat the same search
            // from the start.
            if (keep < 0) break;
            back += 2;
        }
    }

    // A last polish that moves the taps already chosen instead of searching for new ones; it is
    // skipped when the tightest window already reaches `enough` or when --improve is 0.
    if (improve > 0 && best.centred.report.Tightest() < enough) {
        Centred wider = ImproveTightest(options.level, CentreTaps(options.level, best.centred.taps, windows, 1),
                                        windows, improve);
        const PlayResult check = PlayReplay(options.level, wider.taps);
        // The polished taps replace the best only if they still win and their windows are wider;
        // otherwise the earlier candidate stays, with its own matching result.
        if (check.scorePanel && WiderThan(wider.report, best.centred.report)) best = Candidate{std::move(wider), check};
    }

    SearchResult chosen;
    chosen.taps = best.centred.taps;
    chosen.tightest = best.centred.report.Tightest();
    chosen.median = best.centred.report.Median();
    if (!WriteReplay(out, options.level, chosen, best.check)) return 1;
    // Play time runs from getting control to the goal at 60 frames a second: a start at frame 300
    // and a goal at frame 1500 give 20.00 s. The rollout count adds up the first search and the
    // repeated ones, but not the runs spent on measuring windows.
    std::printf("level %d: %d taps, goal at %.2f s of play, score panel at frame %lld, total %d, tightest window %d "
                "(first found %d), median %.1f; %d rollouts, %.1f s -> %s\n",
                options.level, static_cast<int>(chosen.taps.size()),
                static_cast<double>(best.check.goalFrame - best.check.startFrame) / 60.0, best.check.frame,
                best.check.total, chosen.tightest, firstTightest, chosen.median, rollouts, SecondsSince(start),
                out.c_str());
    return 0;
}

}  // namespace
}  // namespace tw::solver

int main(int argc, char** argv) {
    using namespace tw::solver;
    // Every command needs at least one argument, and this check is what lets them read argv[2]
    // without testing for it.
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    if (command == "trace") {
        const std::string taps = argc > 3 ? argv[3] : "";
        std::vector<tw::ScriptedTap> replay;
        std::string error;
        // Any text containing ".replay" is taken as a file name and everything else as a tap list,
        // so a replay file under another ending would be parsed as taps. With no argument the list
        // is empty and the game runs untouched.
        if (taps.find(".replay") != std::string::npos) {
            if (!tw::LoadReplay(taps, replay, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            return Trace(std::atoi(argv[2]), {}, replay);
        }
        return Trace(std::atoi(argv[2]), ParseTaps(taps), replay);
    }
    // Play and rescore take a file and find the level in its header, while the other commands take
    // the level number in the same place.
    if (command == "play") return Play(argv[2]);
    if (command == "rescore") return Rescore(argv[2]);
    if (command == "solve") return Solve(argc, argv);
    if (command == "windows") return Windows(argc, argv);
    if (command == "widen") return Widen(argc, argv);
    return Usage();
}
