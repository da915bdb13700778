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
/// Solutions kept, the latest (the widest so far) last.
constexpr int MAX_SOLUTIONS = 8;
/// No ground reached after the tap within the look-ahead.
constexpr int NO_LANDING = -1;
/// Landing keys of tube rides start here (plus the mouth cell), apart from ground surfaces.
constexpr int TUBE_LANDING = 1 << 24;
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
    /// Where the tap took the character: the ground it first stood on after leaving the ground,
    /// the tube it rode into, or NO_LANDING.
    int landing = NO_LANDING;
};

struct VisitedSlot {
    std::uint64_t key;
    long long frame;
    int narrowest;
};

struct Solution {
    int narrowest;  ///< the narrowest run of equal outcomes among its taps, in frames
    int total;
    long long goalFrame;
    int count;
    ScriptedTap taps[MAX_SOLUTION_TAPS];
};

/// Memory every fork shares: the outcomes of a node's rollouts, the solution, the states seen.
struct Shared {
    int rollouts;
    int bestDistance;
    int solved;               ///< solutions found
    int firstRollouts;        ///< rollouts spent when the first was found
    int narrowest;            ///< of the latest (widest) solution
    Solution solutions[MAX_SOLUTIONS];
    ScriptedTap scratch;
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

/// Same outcome for the purpose of a timing window: the tap lands the character on the same
/// ground (or in the same tube), hurt or not alike.
bool SameOutcome(const Outcome& a, const Outcome& b) {
    if (a.goal != b.goal || a.hurt != b.hurt) return false;
    if (a.goal) return true;
    if (a.landing != b.landing) return false;
    return a.landing != NO_LANDING || a.best == b.best;
}

/// A run of candidate taps of one kind at consecutive delays with the same outcome: a tap
/// anywhere in it does the same, so the search taps at its middle.
struct Run {
    std::size_t centre = 0;  ///< index of the middle candidate
    int width = 0;           ///< frames the run covers
};

class Searcher {
public:
    Searcher(const SearchOptions& o, Shared* shared, const GoalDistance& field)
        : o_(o), shared_(shared), field_(field) {}

    int Progress(const Simulation& sim) const {
        const PlayerState s = sim.playerState();
        return -field_.At(sim.playerPosition(), InTube(s));
    }

    static bool InTube(PlayerState s) {
        return s == PlayerState::ENTRY_TUBE || s == PlayerState::ON_TUBE || s == PlayerState::ON_TUBE_CHANGE_DIRECTION;
    }

    static bool Airborne(PlayerState s) {
        return s == PlayerState::JUMP_BASIC || s == PlayerState::JUMP_DOUBLE || s == PlayerState::FALLEN;
    }

    /// Runs the candidate from the current state; called in a throwaway fork.
    Outcome Rollout(Simulation& sim, const Candidate& c, int frames) const {
        Outcome out;
        out.best = Progress(sim);
        out.bestFrame = sim.frame();
        bool leftGround = false;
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
            const PlayerState s = sim.playerState();
            if (IsHurt(s) || g == GamePlayState::TIME_OVER) {
                out.hurt = true;
                break;
            }
            if (f >= c.delay && out.landing == NO_LANDING) {
                if (InTube(s)) {
                    out.landing = TUBE_LANDING + std::max(0, field_.Surface(sim.playerPosition()));
                } else if (Airborne(s)) {
                    leftGround = true;
                } else if (leftGround && s == PlayerState::RUN) {
                    out.landing = field_.Surface(sim.playerPosition());
                }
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

    /// Whether a state like this one was already searched from, at this frame or earlier, on a
    /// path whose taps were no narrower.
    bool SeenBefore(const Simulation& sim, int narrowest) {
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
                s = VisitedSlot{key, sim.frame(), narrowest};
                return false;
            }
            if (s.key == key) {
                if (s.frame <= sim.frame() && s.narrowest >= narrowest) return true;
                s.frame = std::min(s.frame, sim.frame());
                s.narrowest = std::max(s.narrowest, narrowest);
                return false;
            }
        }
        return false;
    }

    void RecordSolution(const std::vector<ScriptedTap>& taps, const Outcome& o, int narrowest) {
        Solution& s = shared_->solutions[shared_->solved % MAX_SOLUTIONS];
        if (shared_->solved == 0) shared_->firstRollouts = shared_->rollouts;
        ++shared_->solved;
        shared_->narrowest = narrowest;
        s.narrowest = narrowest;
        s.total = o.total;
        s.goalFrame = o.goalFrame;
        s.count = static_cast<int>(std::min<std::size_t>(taps.size(), MAX_SOLUTION_TAPS));
        std::copy_n(taps.begin(), s.count, s.taps);
        if (o_.verbose)
            std::fprintf(stderr, "solution %d: %d taps, narrowest run %d frames, goal at frame %lld, %d rollouts\n",
                         shared_->solved, s.count, narrowest, o.goalFrame, shared_->rollouts);
    }

    bool Done() const {
        if (shared_->rollouts >= o_.budget) return true;
        if (shared_->solved == 0) return false;
        return shared_->solved >= o_.solutions || shared_->narrowest >= o_.maxDelay ||
               shared_->rollouts - shared_->firstRollouts >= o_.widerBudget;
    }

    /// The candidates of a node: taps on either side at each delay up to the last frame before
    /// the character would be hurt anyway, and running on without a tap. The taps of a kind are
    /// listed by delay, earliest first.
    std::vector<Candidate> Candidates(const Outcome& base, long long now) const {
        int last = o_.maxDelay;
        if (base.hurt) last = std::min<int>(last, static_cast<int>(base.endFrame - now) - 2);
        std::vector<Candidate> cands;
        if (!base.hurt || base.endFrame - now > o_.maxDelay + 2) cands.push_back({o_.maxDelay, TapKind::NONE});
        for (int d = 0; d <= last; d += o_.step) cands.push_back({d, TapKind::JUMP});
        for (int d = 0; d <= last; d += o_.turnStep) cands.push_back({d, TapKind::TURN});
        if (cands.size() > MAX_CANDIDATES) cands.resize(MAX_CANDIDATES);
        return cands;
    }

    /// Groups the candidates into runs of one kind with the same outcome, each led by its middle.
    std::vector<Run> Runs(const std::vector<Candidate>& cands, const std::vector<Outcome>& outcomes) const {
        std::vector<Run> runs;
        std::size_t i = 0;
        while (i < cands.size()) {
            std::size_t j = i + 1;
            if (cands[i].tap != TapKind::NONE)
                while (j < cands.size() && cands[j].tap == cands[i].tap && SameOutcome(outcomes[j], outcomes[i])) ++j;
            const int step = cands[i].tap == TapKind::JUMP ? o_.step : o_.turnStep;
            Run r;
            r.centre = i + (j - i - 1) / 2;
            // Waiting is as wide as the wait: the taps after it get their own runs.
            r.width = cands[i].tap == TapKind::NONE ? o_.maxDelay : cands[j - 1].delay - cands[i].delay + step;
            runs.push_back(r);
            i = j;
        }
        return runs;
    }

    /// `stalled`: taps since the last one that got closer to the goal. When no candidate gets
    /// closer, the best ones are still tried, a few taps deep, since some moves pay off only after
    /// two taps (a jump, then a turn in the air) before a branch is given up. `narrowest`: the
    /// narrowest run among the taps so far; once a solution is found only wider paths go on.
    void Node(Simulation& sim, std::vector<ScriptedTap>& taps, int stalled, int narrowest) {
        if (Done() || static_cast<int>(taps.size()) >= o_.maxTaps) return;
        if (shared_->solved > 0 && narrowest <= shared_->narrowest) return;
        if (SeenBefore(sim, narrowest)) return;
        const int here = Progress(sim);
        shared_->bestDistance = std::min(shared_->bestDistance, -here);
        const int frames = o_.maxDelay + o_.horizon;
        const long long now = sim.frame();

        Evaluate(sim, {Candidate{0, TapKind::NONE}}, frames);
        const Outcome base = shared_->outcomes[0];
        const std::vector<Candidate> cands = Candidates(base, now);
        if (cands.empty()) return;
        Evaluate(sim, cands, frames);
        const std::vector<Outcome> outcomes(shared_->outcomes, shared_->outcomes + cands.size());
        std::vector<Run> runs = Runs(cands, outcomes);
        // Ranked by how close they get, then the wider first.
        std::stable_sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) {
            if (Better(outcomes[a.centre], outcomes[b.centre])) return true;
            if (Better(outcomes[b.centre], outcomes[a.centre])) return false;
            return a.width > b.width;
        });
        // Second, the widest run that gets closer unhurt: the surest step on, if not the furthest.
        std::size_t widest = runs.size();
        for (std::size_t i = 1; i < runs.size(); ++i) {
            const Outcome& o = outcomes[runs[i].centre];
            if (o.best <= here || o.hurt) continue;
            if (widest == runs.size() || runs[i].width > runs[widest].width) widest = i;
        }
        if (widest < runs.size() && widest > 1 && runs[widest].width > runs[0].width)
            std::rotate(runs.begin() + 1, runs.begin() + static_cast<std::ptrdiff_t>(widest),
                        runs.begin() + static_cast<std::ptrdiff_t>(widest) + 1);
        // A run counts towards a path's narrowest only when its taps land unhurt: a jump that
        // needs a second tap to get anywhere is measured by that tap's run.
        const auto narrowed = [&](const Run& r) {
            const bool counts = cands[r.centre].tap != TapKind::NONE && !outcomes[r.centre].hurt;
            return counts ? std::min(narrowest, r.width) : narrowest;
        };
        const Run& top = runs.front();
        if (outcomes[top.centre].goal && outcomes[top.centre].panel) {
            std::vector<ScriptedTap> done = taps;
            const Candidate& c = cands[top.centre];
            if (c.tap != TapKind::NONE) done.push_back(TapOf(sim, c));  // its side follows the facing then
            const int width = narrowed(top);
            if (shared_->solved == 0 || width > shared_->narrowest) RecordSolution(done, outcomes[top.centre], width);
            return;
        }
        if (o_.verbose) {
            const Vec2 p = sim.playerPosition();
            std::fprintf(stderr, "node depth %zu frame %lld at (%.0f, %.0f) distance %d state %d:", taps.size(), now,
                         static_cast<double>(p.x), static_cast<double>(p.y), -here, static_cast<int>(sim.playerState()));
            for (std::size_t i = 0; i < runs.size() && i < 4; ++i) {
                const Candidate& c = cands[runs[i].centre];
                const Outcome& out = outcomes[runs[i].centre];
                std::fprintf(stderr, "  [%c%d w%d -> %d @%lld%s]", c.tap == TapKind::JUMP ? 'j' : c.tap == TapKind::TURN ? 't' : 'n',
                             c.delay, runs[i].width, -out.best, out.bestFrame, out.hurt ? " hurt" : "");
            }
            std::fprintf(stderr, "\n");
        }
        std::vector<Outcome> tried;
        for (const Run& run : runs) {
            if (Done() || static_cast<int>(tried.size()) >= o_.branching) break;
            const Outcome& outcome = outcomes[run.centre];
            const Candidate& cand = cands[run.centre];
            const bool closer = outcome.best > here;
            if (!closer && (stalled >= MAX_STALLED_TAPS || !tried.empty())) break;
            const int width = narrowed(run);
            if (shared_->solved > 0 && width <= shared_->narrowest) continue;
            const bool same = std::any_of(tried.begin(), tried.end(), [&](const Outcome& t) {
                return t.best == outcome.best && t.hurt == outcome.hurt &&
                       std::llabs(t.bestFrame - outcome.bestFrame) <= o_.step * 6 &&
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
                if (!IsHurt(sim.playerState())) Node(sim, taps, closer ? 0 : stalled + 1, width);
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
            shared_->scratch = sim.Tap(c.tap == TapKind::JUMP);
            _exit(0);
        }
        waitpid(pid, nullptr, 0);
        return shared_->scratch;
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
        std::vector<ScriptedTap> taps = options.prefix;
        for (const ScriptedTap& t : taps) sim.TapAt(t);
        for (int f = 0; f < START_FRAMES && !sim.started(); ++f) {
            ScriptedTap go;
            if (taps.empty() && sim.instructionsShown() && sim.TapButton(INSTRUCTIONS_BUTTON, go)) taps.push_back(go);
            sim.Step();
        }
        if (!taps.empty())
            while (sim.frame() < taps.back().frame && !IsHurt(sim.playerState())) sim.Step();
        Searcher searcher(options, shared, field);
        searcher.Node(sim, taps, 0, options.maxDelay);
        _exit(0);
    }
    if (pid > 0) waitpid(pid, nullptr, 0);
    result.solved = shared->solved > 0;
    result.rollouts = shared->rollouts;
    result.bestDistance = shared->bestDistance;
    // The latest solutions are the widest: best first.
    for (int k = 0; k < std::min(shared->solved, MAX_SOLUTIONS); ++k) {
        const Solution& s = shared->solutions[(shared->solved - 1 - k) % MAX_SOLUTIONS];
        FoundTaps f;
        f.taps.assign(s.taps, s.taps + s.count);
        f.total = s.total;
        f.goalFrame = s.goalFrame;
        f.narrowest = s.narrowest;
        result.found.push_back(std::move(f));
    }
    if (!result.found.empty()) {
        result.taps = result.found.front().taps;
        result.total = result.found.front().total;
        result.goalFrame = result.found.front().goalFrame;
    }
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
    if (found.tightest >= 0) {
        char median[32];
        std::snprintf(median, sizeof median, "%.1f", found.median);
        out << "# tightest=" << found.tightest << "\n";
        out << "# median=" << median << "\n";
    }
    for (const ScriptedTap& t : found.taps) out << FormatReplayLine(t) << "\n";
    return static_cast<bool>(out);
}

}  // namespace tw::solver
