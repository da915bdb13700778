// Command line -> engine -> scene 0; or the check of a level maker's map.
#include <algorithm>
#include <cstdio>
#include <thread>

#include "content/LevelCheck.h"
#include "engine/api/Log.h"
#include "main/CommandLine.h"
#include "main/Run.h"
#include "solver/GoalDistance.h"
#include "solver/Search.h"

namespace {

constexpr int EXIT_FAULTS = 1;
/// Rollouts of the search before it gives up: the game's own levels need up to about a third.
constexpr int SOLVE_BUDGET = 60000;
constexpr int MAX_WORKERS = 8;

/// `tapway --check-map FILE [--solve]`: each fault on a line of its own, then, with --solve,
/// whether a search finds a win and how fast against the time limit. Exit 0 when it plays (and,
/// with --solve, can be won).
int CheckMap(const tw::Options& o) {
    const std::string& path = o.checkMap;
    const tw::content::LevelReport report = tw::content::CheckLevelMap(path);
    for (const std::string& fault : report.faults) std::printf("%s: %s\n", path.c_str(), fault.c_str());
    if (!report.faults.empty()) {
        std::printf("%s: %zu fault%s\n", path.c_str(), report.faults.size(), report.faults.size() == 1 ? "" : "s");
        return EXIT_FAULTS;
    }
    std::printf("%s: plays as a level (time limit %d s)\n", path.c_str(), report.durationInSeconds);
    if (!o.solve) return 0;
    std::fflush(stdout);
    tw::SetLogQuiet(true);
    const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u,
                                                    static_cast<unsigned>(MAX_WORKERS)));
    const tw::solver::MapSolution s = tw::solver::SolveMap(path, tw::LevelForMap(o, path), SOLVE_BUDGET, workers);
    if (!s.solved) {
        if (s.bestDistance >= tw::solver::GoalDistance::UNREACHABLE)
            std::printf("%s: no win found in %d tries; no way from the Spawn to the Goal was seen\n", path.c_str(),
                        s.rollouts);
        else
            std::printf("%s: no win found in %d tries (the closest came %d steps from the goal); it may still be "
                        "winnable with taps the search does not try\n", path.c_str(), s.rollouts, s.bestDistance);
        return EXIT_FAULTS;
    }
    std::printf("%s: can be won in %.2f s of its %d s limit (%d taps, total %d)\n", path.c_str(), s.seconds,
                report.durationInSeconds, s.taps, s.total);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    tw::Options options;
    std::string error;
    if (!tw::ParseCommandLine(argc, argv, options, error)) {
        if (!error.empty()) {
            std::fprintf(stderr, "tapway: %s (see tapway --help)\n", error.c_str());
            return 2;
        }
        std::fputs(tw::HelpText(), stdout);
        return 0;
    }
    if (!options.checkMap.empty()) return CheckMap(options);
    return tw::Run(options);
}
