#include "solver/Search.h"

#include "engine/replay/StateHash.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "engine/replay/ReplayFile.h"
#include "solver/GoalDistance.h"
#include "solver/Simulation.h"

namespace tw::solver {

namespace {

constexpr int UNREACHABLE = GoalDistance::UNREACHABLE;
constexpr int GOAL_TO_PANEL_FRAMES = 600;
constexpr int START_FRAMES = 60 * 30;
constexpr int MAX_CANDIDATES = 256;
constexpr int MAX_SOLUTION_TAPS = 1024;
constexpr std::size_t VISITED_SLOTS = 1u << 20;
/// The cell size, in world units, of the states the search treats as the same.
constexpr float SAME_STATE_UNITS = 6.0f;
/// The button that closes level 1's instructions and starts the level.
constexpr const char* INSTRUCTIONS_BUTTON = "Go";

enum class TapKind : int { NONE = -1, TURN = 0, JUMP = 1 };

struct Candidate {
    int delay = 0;
    TapKind tap = TapKind::NONE;
};

struct Outcome {
    int best = -UNREACHABLE;     ///< highest progress (minus the distance) reached
    long long bestFrame = 0;
    long long endFrame = 0;      ///< the frame the rollout stopped: hurt, goal or look-ahead over
    Vec2 end;                 ///< where the character was then
    bool hurt = false;
    bool goal = false;
    bool panel = false;
    int total = 0;
    long long goalFrame = 0;
};

struct VisitedSlot {
    std::uint64_t key;
    long long frame;
};

/// Memory every fork shares: the outcomes of a node's rollouts, the solution, the states seen.
struct Shared {
    int rollouts;
    int bestDistance;
    bool solved;
    int total;
    long long goalFrame;
    int solutionTaps;
    ScriptedTap taps[MAX_SOLUTION_TAPS];
    Outcome outcomes[MAX_CANDIDATES];
    VisitedSlot visited[VISITED_SLOTS];
};

/// Frames within which two rollouts count as equally fast, so that the candidate listed first
/// (no tap, then later taps) wins: a solution without needless taps.
constexpr long long SAME_TIME_FRAMES = 6;

/// Taps in a row that bring the character no closer before a branch is given up.
constexpr int MAX_STALLED_TAPS = 1;
/// Rollouts ending further apart than this (world units) count as different tries.
constexpr float SAME_END_UNITS = 24.0f;

/// Points of total a simpler solution may give up (two seconds of time bonus).
constexpr int SIMPLER_MAY_COST = 50;

bool Better(const Outcome& a, const Outcome& b) {
    if (a.goal != b.goal) return a.goal;
    if (a.goal) return a.goalFrame < b.goalFrame;
    if (a.best != b.best) return a.best > b.best;
    // Sooner first, even if hurt later: a rollout is only "no more taps", and the child node
    // that follows it may still tap its way past what hurt it.
    const long long ta = a.bestFrame / SAME_TIME_FRAMES;
    const long long tb = b.bestFrame / SAME_TIME_FRAMES;
    if (ta != tb) return ta < tb;
    return !a.hurt && b.hurt;
}

class Searcher {
public:
    Searcher(const SearchOptions& o, Shared* shared, const GoalDistance& field)
        : o_(o), shared_(shared), field_(field) {}

    int Progress(const Simulation& sim) const {
        const PlayerState s = sim.playerState();
        const bool inTube = s == PlayerState::ENTRY_TUBE || s == PlayerState::ON_TUBE ||
                            s == PlayerState::ON_TUBE_CHANGE_DIRECTION;
        return -field_.At(sim.playerPosition(), inTube);
    }

    /// Runs the candidate from the current state; called in a throwaway fork.
    Outcome Rollout(Simulation& sim, const Candidate& c, int frames) const {
        Outcome out;
        out.best = Progress(sim);
        out.bestFrame = sim.frame();
        for (int f = 0; f < frames; ++f) {
            if (f == c.delay && c.tap != TapKind::NONE) sim.Tap(c.tap == TapKind::JUMP);
            sim.Step();
            const GamePlayState g = sim.gameState();
            if (g == GamePlayState::IN_GOAL || g == GamePlayState::SCORE_PANEL) {
                out.goal = true;
                out.goalFrame = sim.frame();
                for (int k = 0; k < GOAL_TO_PANEL_FRAMES && sim.gameState() != GamePlayState::SCORE_PANEL; ++k)
                    sim.Step();
                out.panel = sim.gameState() == GamePlayState::SCORE_PANEL;
                out.total = sim.total();
                break;
            }
            if (IsHurt(sim.playerState()) || g == GamePlayState::TIME_OVER) {
                out.hurt = true;
                break;
            }
            const int p = Progress(sim);
            if (p > out.best) {
                out.best = p;
                out.bestFrame = sim.frame();
            }
        }
        out.endFrame = sim.frame();
        out.end = sim.playerPosition();
        return out;
    }

    /// Runs the rollouts of `cands` in forks, `workers` at a time, into shared_->outcomes.
    void Evaluate(Simulation& sim, const std::vector<Candidate>& cands, int frames) {
        int running = 0;
        for (std::size_t i = 0; i < cands.size(); ++i) {
            if (running == o_.workers) {
                wait(nullptr);
                --running;
            }
            ++shared_->rollouts;
            const pid_t pid = fork();
            if (pid == 0) {
                shared_->outcomes[i] = Rollout(sim, cands[i], frames);
                _exit(0);
            }
            if (pid < 0) {
                shared_->outcomes[i] = Outcome{};
                shared_->outcomes[i].hurt = true;
                continue;
            }
            ++running;
        }
        while (running-- > 0) wait(nullptr);
    }

    /// Whether a state like this one was already searched from at this frame or earlier.
    bool SeenBefore(const Simulation& sim) {
        const Vec2 p = sim.playerPosition();
        const auto qx = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(p.x / SAME_STATE_UNITS)) & 0xFFFFF);
        const auto qy = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(p.y / SAME_STATE_UNITS)) & 0xFFFFF);
        const auto state = static_cast<std::uint64_t>(sim.playerState());
        const std::uint64_t face = sim.facing() > 0 ? 1u : 0u;
        const std::uint64_t key = (qx << 40) | (qy << 20) | (state << 2) | face | (1ull << 63);
        std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 44) % VISITED_SLOTS;
        for (std::size_t probe = 0; probe < VISITED_SLOTS; ++probe, slot = (slot + 1) % VISITED_SLOTS) {
            VisitedSlot& s = shared_->visited[slot];
            if (s.key == 0) {
                s.key = key;
                s.frame = sim.frame();
                return false;
            }
            if (s.key == key) {
                if (s.frame <= sim.frame()) return true;
                s.frame = sim.frame();
                return false;
            }
        }
        return false;
    }

    void RecordSolution(const std::vector<ScriptedTap>& taps, const Outcome& o) {
        shared_->solved = true;
        shared_->total = o.total;
        shared_->goalFrame = o.goalFrame;
        shared_->solutionTaps = static_cast<int>(std::min<std::size_t>(taps.size(), MAX_SOLUTION_TAPS));
        std::copy_n(taps.begin(), shared_->solutionTaps, shared_->taps);
    }

    /// The candidates of a node: taps on either side at each delay up to the last frame before
    /// the character would be hurt anyway, and running on without a tap.
    std::vector<Candidate> Candidates(const Outcome& base, long long now) const {
        int last = o_.maxDelay;
        if (base.hurt) last = std::min<int>(last, static_cast<int>(base.endFrame - now) - 2);
        // Listed in the order of preference among equal outcomes.
        std::vector<Candidate> cands;
        if (!base.hurt || base.endFrame - now > o_.maxDelay + 2) cands.push_back({o_.maxDelay, TapKind::NONE});
        for (int d = last - last % o_.step; d >= 0; d -= o_.step) cands.push_back({d, TapKind::JUMP});
        for (int d = last - last % o_.turnStep; d >= 0; d -= o_.turnStep) cands.push_back({d, TapKind::TURN});
        if (cands.size() > MAX_CANDIDATES) cands.resize(MAX_CANDIDATES);
        return cands;
    }

    /// `stalled`: taps since the last one that got closer to the goal. When no candidate gets
    /// closer, the best ones are still tried, a few taps deep, since some moves pay off only after
    /// two taps (a jump, then a turn in the air) before a branch is given up.
    void Node(Simulation& sim, std::vector<ScriptedTap>& taps, int stalled) {
        if (shared_->solved || shared_->rollouts >= o_.budget || static_cast<int>(taps.size()) >= o_.maxTaps) return;
        if (SeenBefore(sim)) return;
        const int here = Progress(sim);
        shared_->bestDistance = std::min(shared_->bestDistance, -here);
        const int frames = o_.maxDelay + o_.horizon;
        const long long now = sim.frame();

        Evaluate(sim, {Candidate{0, TapKind::NONE}}, frames);
        const Outcome base = shared_->outcomes[0];
        const std::vector<Candidate> cands = Candidates(base, now);
        if (cands.empty()) return;
        Evaluate(sim, cands, frames);
        std::vector<std::pair<Outcome, Candidate>> ranked;
        for (std::size_t i = 0; i < cands.size(); ++i) ranked.emplace_back(shared_->outcomes[i], cands[i]);
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return Better(a.first, b.first); });

        if (ranked.front().first.goal && ranked.front().first.panel) {
            std::vector<ScriptedTap> done = taps;
            const Candidate& c = ranked.front().second;
            if (c.tap != TapKind::NONE) {
                // The tap's screen side depends on the facing at the tap: find it in a fork.
                done.push_back(TapOf(sim, c));
            }
            RecordSolution(done, ranked.front().first);
            return;
        }
        if (o_.verbose) {
            const Vec2 p = sim.playerPosition();
            std::fprintf(stderr, "node depth %zu frame %lld at (%.0f, %.0f) distance %d state %d:", taps.size(), now,
                         static_cast<double>(p.x), static_cast<double>(p.y), -here, static_cast<int>(sim.playerState()));
            for (std::size_t i = 0; i < ranked.size() && i < 4; ++i)
                std::fprintf(stderr, "  [%c%d -> %d @%lld%s]", ranked[i].second.tap == TapKind::JUMP ? 'j' : ranked[i].second.tap == TapKind::TURN ? 't' : 'n',
                             ranked[i].second.delay, -ranked[i].first.best, ranked[i].first.bestFrame, ranked[i].first.hurt ? " hurt" : "");
            std::fprintf(stderr, "\n");
        }
        std::vector<Outcome> tried;
        // Named, not bound: clang 14 (the web build's) cannot capture a structured binding.
        for (const auto& ranking : ranked) {
            const Outcome& outcome = ranking.first;
            const auto& cand = ranking.second;
            if (shared_->solved || static_cast<int>(tried.size()) >= o_.branching) break;
            const bool closer = outcome.best > here;
            if (!closer && (stalled >= MAX_STALLED_TAPS || !tried.empty())) break;
            const bool same = std::any_of(tried.begin(), tried.end(), [&](const Outcome& t) {
                return t.best == outcome.best && t.hurt == outcome.hurt &&
                       std::llabs(t.bestFrame - outcome.bestFrame) <= o_.step * 2 &&
                       std::floor(t.end.x / SAME_END_UNITS) == std::floor(outcome.end.x / SAME_END_UNITS) &&
                       std::floor(t.end.y / SAME_END_UNITS) == std::floor(outcome.end.y / SAME_END_UNITS);
            });
            if (same) continue;
            tried.push_back(outcome);
            const pid_t pid = fork();
            if (pid == 0) {
                for (int f = 0; f < cand.delay; ++f) sim.Step();
                if (cand.tap != TapKind::NONE) {
                    taps.push_back(sim.Tap(cand.tap == TapKind::JUMP));
                    sim.Step();
                }
                if (!IsHurt(sim.playerState())) Node(sim, taps, closer ? 0 : stalled + 1);
                _exit(0);
            }
            if (pid > 0) waitpid(pid, nullptr, 0);
        }
    }

    /// The tap a candidate makes, as the replay stores it (its side follows the facing then).
    ScriptedTap TapOf(Simulation& sim, const Candidate& c) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (int f = 0; f < c.delay; ++f) sim.Step();
            const ScriptedTap t = sim.Tap(c.tap == TapKind::JUMP);
            shared_->taps[MAX_SOLUTION_TAPS - 1] = t;
            _exit(0);
        }
        waitpid(pid, nullptr, 0);
        return shared_->taps[MAX_SOLUTION_TAPS - 1];
    }

private:
    const SearchOptions& o_;
    Shared* shared_;
    const GoalDistance& field_;
};

}  // namespace

SearchResult Search(const SearchOptions& options) {
    SearchResult result;
    GoalDistance field;
    const std::string map = options.mapFile.empty() ? GoalDistance::LevelPath(options.level) : options.mapFile;
    if (!field.Load(map)) {
        std::fprintf(stderr, "%s: cannot read the map or its goal\n", map.c_str());
        return result;
    }
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        std::perror("mmap");
        return result;
    }
    auto* shared = static_cast<Shared*>(memory);
    shared->bestDistance = UNREACHABLE;

    // The search runs in a fork so that the game of the search leaves this process clean.
    const pid_t pid = fork();
    if (pid == 0) {
        Simulation sim(options.level, options.mapFile);
        std::vector<ScriptedTap> taps;
        for (int f = 0; f < START_FRAMES && !sim.started(); ++f) {
            ScriptedTap go;
            if (taps.empty() && sim.instructionsShown() && sim.TapButton(INSTRUCTIONS_BUTTON, go)) taps.push_back(go);
            sim.Step();
        }
        Searcher searcher(options, shared, field);
        searcher.Node(sim, taps, 0);
        _exit(0);
    }
    if (pid > 0) waitpid(pid, nullptr, 0);
    result.solved = shared->solved;
    result.rollouts = shared->rollouts;
    result.bestDistance = shared->bestDistance;
    result.total = shared->total;
    result.goalFrame = shared->goalFrame;
    result.taps.assign(shared->taps, shared->taps + (shared->solved ? shared->solutionTaps : 0));
    munmap(memory, sizeof(Shared));
    return result;
}

PlayResult PlayReplay(int level, const std::vector<ScriptedTap>& taps, int maxFrames, const std::string& mapFile) {
    PlayResult r;
    Simulation sim(level, mapFile);
    for (const ScriptedTap& t : taps) sim.TapAt(t);
    for (int f = 0; f < maxFrames; ++f) {
        sim.Step();
        if (r.startFrame == 0 && sim.started()) r.startFrame = sim.frame();
        const GamePlayState g = sim.gameState();
        if (r.goalFrame == 0 && (g == GamePlayState::IN_GOAL || g == GamePlayState::SCORE_PANEL))
            r.goalFrame = sim.frame();
        if (g == GamePlayState::SCORE_PANEL) {
            r.scorePanel = true;
            break;
        }
    }
    r.frame = sim.frame();
    r.total = sim.total();
    r.coins = sim.coins();
    r.attempts = sim.attempts();
    r.stateHash = sim.stateHash();
    return r;
}

MapSolution SolveMap(const std::string& mapFile, int level, int budget, int workers) {
    SearchOptions options;
    options.workers = workers;
    options.level = level;
    options.mapFile = mapFile;
    options.budget = budget;
    const SearchResult found = Search(options);
    MapSolution out;
    out.rollouts = found.rollouts;
    out.bestDistance = found.bestDistance;
    if (!found.solved) return out;
    const PlayResult check = PlayReplay(level, found.taps, MAX_REPLAY_FRAMES, mapFile);
    out.solved = check.scorePanel;
    out.seconds = static_cast<double>(check.goalFrame - check.startFrame) / 60.0;
    out.total = check.total;
    out.taps = static_cast<int>(found.taps.size());
    return out;
}

std::vector<ScriptedTap> Simplify(int level, std::vector<ScriptedTap> taps, PlayResult& best) {
    const int minTotal = best.total - SIMPLER_MAY_COST;
    const long long lastFrame = best.frame + SIMPLER_MAY_COST / 25 * 60 + 60;
    for (std::size_t i = taps.size(); i-- > 0;) {
        std::vector<ScriptedTap> fewer = taps;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        // Without a needed tap the run may never end: it only counts if it is about as fast.
        const PlayResult r = PlayReplay(level, fewer, static_cast<int>(lastFrame));
        if (r.scorePanel && r.total >= minTotal) {
            taps = std::move(fewer);
            best = r;
        }
    }
    return taps;
}

bool WriteReplay(const std::string& path, int level, const SearchResult& found, const PlayResult& check) {
    std::ofstream out(path);
    if (!out) {
        std::fprintf(stderr, "cannot write %s: check that its folder exists and is writable\n", path.c_str());
        return false;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f",
                  static_cast<double>(check.goalFrame - check.startFrame) / 60.0);
    out << "# Winning taps of level " << level << ", found by tools/solver (tapway_solver solve " << level << ").\n";
    out << "# level=" << level << "\n";
    out << "# total=" << check.total << "\n";
    out << "# state_hash=" << FormatStateHash(check.stateHash) << "\n";
    out << "# coins=" << check.coins << "\n";
    out << "# screen=" << SCREEN_WIDTH << "x" << SCREEN_HEIGHT << "\n";
    out << "# taps=" << found.taps.size() << "\n";
    out << "# seconds=" << seconds << "\n";
    out << "# panel_frame=" << check.frame << "\n";
    for (const ScriptedTap& t : found.taps) out << FormatReplayLine(t) << "\n";
    return static_cast<bool>(out);
}

}  // namespace tw::solver
