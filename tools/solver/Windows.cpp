/*
 * Measures timing slack by brute force: the replay is played once for a baseline, then again with
 * a tap shifted further until the level is no longer won or a limit is reached. MeasureWindows
 * forks a driver that advances one simulation from tap to tap and forks a process per measured
 * tap, which in turn forks one try per shift. A try reports by exit status; a tap process writes
 * its counts into shared memory, which the parent reads after the driver has ended.
 */
#include "solver/Windows.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "solver/Simulation.h"

namespace tw::solver {

namespace {

/// A try that has not reached the goal this long after the replay did is lost (the clock ends
/// most of them sooner).
constexpr long long LATE_GOAL_FRAMES = 60 * 60;

enum Model { ALONE = 0, WITH_LATER = 1 };

// Won shifts on either side of a tap, indexed by Model. One tap process writes each slot, so no
// lock is needed, and the zeroed mapping makes an untouched slot a window 1 frame wide.
struct Slot {
    int early[2];
    int late[2];
};

struct Shared {
    int trials;
};

bool Won(const Simulation& sim) {
    const GamePlayState g = sim.gameState();
    return g == GamePlayState::IN_GOAL || g == GamePlayState::SCORE_PANEL;
}

bool Lost(const Simulation& sim) {
    return IsHurt(sim.playerState()) || sim.gameState() == GamePlayState::TIME_OVER;
}

// The goal is tested before a loss, so a frame that shows both counts as won.
bool RunToGoal(Simulation& sim, long long lastFrame) {
    while (sim.frame() < lastFrame) {
        sim.Step();
        if (Won(sim)) return true;
        if (Lost(sim)) return false;
    }
    return false;
}

// Works inside one tap's process. The simulation there stays at its checkpoint, because the forked
// tries queue taps and step their own copies.
class TapMeasure {
public:
    TapMeasure(Simulation& sim, const std::vector<ScriptedTap>& taps, std::size_t index, int lowest, int maxShift,
               long long lastFrame, Shared* shared)
        : sim_(sim), taps_(taps), i_(index), lowest_(lowest), maxShift_(maxShift), lastFrame_(lastFrame),
          shared_(shared) {}

    /// Widens the run of won shifts of one model from 0 outwards, earlier first, then later;
    /// `batch` shifts of a side are tried at once.
    void Run(Model m, int enough, int batch, int& early, int& late) {
        const int f = taps_[i_].frame;
        int highest = maxShift_;
        // Alone, a tap at frame 100 with the next at 110 may come at most 9 later, which keeps
        // their order.
        if (m == ALONE && i_ + 1 < taps_.size()) highest = std::min(highest, taps_[i_ + 1].frame - 1 - f);
        early = Widen(m, -1, -lowest_, enough, batch, 0);
        // The early count goes in as `other`: with `enough` 12 and 7 early frames, the late side
        // stops at 4, as 7 + 4 + 1 = 12.
        late = Widen(m, 1, highest, enough, batch, early);
    }

private:
    /// How many shifts of `sign` in a row, up to `limit`, still win.
    int Widen(Model m, int sign, int limit, int enough, int batch, int other) {
        int reached = 0;
        while (reached < limit) {
            if (enough > 0 && reached + other + 1 >= enough) break;
            int n = std::min(batch, limit - reached);
            if (enough > 0) n = std::min(n, enough - 1 - other - reached);
            std::vector<pid_t> pids;
            for (int k = 1; k <= n; ++k) pids.push_back(Start(sign * (reached + k), m));
            int wins = 0;
            bool broken = false;
            // Every started try is waited for, even after a loss, but wins past the first loss
            // don't count: win, loss, win adds 1.
            for (const pid_t pid : pids) {
                const bool won = Finish(pid);
                if (!broken && won) ++wins;
                else broken = true;
            }
            reached += wins;
            if (broken) break;
        }
        return reached;
    }

    // Forking copies the simulation with the earlier taps already queued, so the try adds this tap
    // and the later ones and plays on. A failed fork returns -1, which Finish counts as a loss.
    pid_t Start(int delta, Model m) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (std::size_t j = i_; j < taps_.size(); ++j) {
                ScriptedTap t = taps_[j];
                if (j == i_ || m == WITH_LATER) t.frame += delta;
                sim_.TapAt(t);
            }
            _exit(RunToGoal(sim_, lastFrame_) ? 0 : 1);
        }
        return pid;
    }

    bool Finish(pid_t pid) {
        if (pid < 0) return false;
        int status = 0;
        waitpid(pid, &status, 0);
        // Tap processes running side by side add to the same counter, hence the atomic.
        __atomic_fetch_add(&shared_->trials, 1, __ATOMIC_RELAXED);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    Simulation& sim_;
    const std::vector<ScriptedTap>& taps_;
    std::size_t i_;
    int lowest_;
    int maxShift_;
    long long lastFrame_;
    Shared* shared_;
};

}  // namespace

int WindowReport::Tightest() const {
    const int k = TightestTap();
    return k < 0 ? 0 : taps[static_cast<std::size_t>(k)].Width();
}

int WindowReport::TightestTap() const {
    int best = -1;
    for (std::size_t k = 0; k < taps.size(); ++k)
        if (best < 0 || taps[k].Width() < taps[static_cast<std::size_t>(best)].Width()) best = static_cast<int>(k);
    return best;
}

double WindowReport::Median() const {
    if (taps.empty()) return 0.0;
    std::vector<int> w;
    for (const TapWindow& t : taps) w.push_back(t.Width());
    std::sort(w.begin(), w.end());
    const std::size_t n = w.size();
    // Widths 3, 5, 8 and 20 give (5 + 8) * 0.5 = 6.5.
    return n % 2 ? w[n / 2] : (w[n / 2 - 1] + w[n / 2]) * 0.5;
}

GoalRun PlayToGoal(int level, const std::vector<ScriptedTap>& taps, long long lastFrame) {
    GoalRun r;
    r.at.resize(taps.size());
    Simulation sim(level);
    for (const ScriptedTap& t : taps) sim.TapAt(t);
    while (sim.frame() < lastFrame) {
        // Read before the step, so the position is the one the character has as the tap's frame
        // begins.
        for (std::size_t i = 0; i < taps.size(); ++i)
            if (taps[i].frame == sim.frame() + 1) r.at[i] = sim.playerPosition();
        sim.Step();
        if (r.startFrame == 0 && sim.started()) r.startFrame = sim.frame();
        if (Won(sim)) {
            r.goalFrame = sim.frame();
            break;
        }
        // A loss state is ignored until control has begun.
        if (r.startFrame != 0 && Lost(sim)) break;
    }
    return r;
}

WindowReport MeasureWindows(int level, const std::vector<ScriptedTap>& taps, const WindowOptions& o) {
    WindowReport report;
    constexpr long long MAX_FRAMES = 60LL * 60 * 20;
    const GoalRun base = PlayToGoal(level, taps, MAX_FRAMES);
    report.startFrame = base.startFrame;
    report.goalFrame = base.goalFrame;
    if (base.goalFrame == 0) return report;
    report.won = true;

    std::vector<std::size_t> measured;
    for (std::size_t i = 0; i < taps.size(); ++i) {
        if (taps[i].frame <= base.startFrame) continue;  // level 1's button, before the run
        if (!o.only.empty() && std::find(o.only.begin(), o.only.end(), static_cast<int>(i)) == o.only.end()) continue;
        measured.push_back(i);
    }
    // Sized by all taps, not just the measured ones, so that a replay index picks its slot
    // directly.
    const std::size_t bytes = sizeof(Shared) + sizeof(Slot) * std::max<std::size_t>(taps.size(), 1);
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        std::perror("mmap");
        report.won = false;
        return report;
    }
    auto* shared = static_cast<Shared*>(memory);
    auto* slots = reinterpret_cast<Slot*>(static_cast<char*>(memory) + sizeof(Shared));
    const long long lastFrame = base.goalFrame + LATE_GOAL_FRAMES;

    // One process plays the replay once and leaves a fork at each tap's first shift.
    const pid_t driver = fork();
    if (driver == 0) {
        Simulation sim(level);
        std::size_t queued = 0;
        int live = 0;
        const int workers = std::max(o.workers, 1);
        // With 8 workers, 3 measured taps run at once with 2 tries each; 20 taps run 8 at once
        // with 1 try each.
        const int atOnce = std::max(1, std::min<int>(workers, static_cast<int>(measured.size())));
        const int batch = std::max(1, workers / atOnce);
        for (const std::size_t i : measured) {
            const int f = taps[i].frame;
            const int previous = i > 0 ? taps[i - 1].frame : 0;
            // A tap at 100 after one at 95 may come at most 4 earlier, so the checkpoint is frame
            // 95, just before the earliest shifted tap at 96. With taps in frame order the
            // checkpoints never go back, and one simulation serves them all.
            const int lowest = std::max(-o.maxShift, previous + 1 - f);
            const long long checkpoint = f + lowest - 1;
            while (queued < i) sim.TapAt(taps[queued++]);
            while (sim.frame() < checkpoint) sim.Step();
            if (live >= atOnce) {
                wait(nullptr);
                --live;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                TapMeasure measure(sim, taps, i, lowest, o.maxShift, lastFrame, shared);
                Slot& s = slots[i];
                measure.Run(ALONE, o.enough, batch, s.early[ALONE], s.late[ALONE]);
                const bool wideEnough = o.enough > 0 && s.early[ALONE] + s.late[ALONE] + 1 >= o.enough;
                // The last tap has no later ones to move, and a wide enough window needs no second
                // search; the copied counts then tie.
                if (i + 1 < taps.size() && !wideEnough) {
                    measure.Run(WITH_LATER, o.enough, batch, s.early[WITH_LATER], s.late[WITH_LATER]);
                } else {
                    s.early[WITH_LATER] = s.early[ALONE];
                    s.late[WITH_LATER] = s.late[ALONE];
                }
                _exit(0);
            }
            if (pid > 0) ++live;
        }
        while (live-- > 0) wait(nullptr);
        _exit(0);
    }
    // The driver waits for its tap processes before it exits, so they have finished with the slots
    // after this.
    if (driver > 0) waitpid(driver, nullptr, 0);

    for (const std::size_t i : measured) {
        const Slot& s = slots[i];
        TapWindow w;
        w.index = static_cast<int>(i);
        w.frame = taps[i].frame;
        w.x = base.at[i].x;
        w.y = base.at[i].y;
        const int alone = s.early[ALONE] + s.late[ALONE];
        const int later = s.early[WITH_LATER] + s.late[WITH_LATER];
        // On a tie the tap alone is chosen.
        w.withLater = later > alone;
        w.early = w.withLater ? s.early[WITH_LATER] : s.early[ALONE];
        w.late = w.withLater ? s.late[WITH_LATER] : s.late[ALONE];
        report.taps.push_back(w);
    }
    report.trials = shared->trials;
    munmap(memory, bytes);
    return report;
}

}  // namespace tw::solver
