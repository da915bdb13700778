// The game's own figures, from headless play of the levels' winning replays:
//   game_bench                 frame cost during play, level load, peak memory of a play-through
//   game_bench --render [N | A-B] [--size WxH]
//                              the same play drawn by SDL's software renderer (hidden window),
//                              levels 1 to N (or A to B) only when given, at 960x640 unless sized
//   game_bench --sizes [N]     levels 1 to N (default 4) drawn at 960x640, 1920x1080 and 3840x2160:
//                              the cost of a frame against the pixel count
//   game_bench --soak [N]      all replays N times (default 20) in this one process: scores and
//                              peak memory of every round (scripts/soak)
// Each figure is printed with its goal; the exit code is 1 when a soak round differs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "../tests/reliability/HeadlessGame.h"
#include "engine/api/Camera.h"
#include "engine/tmx/TmxLoader.h"

// Every operator new of the process is counted, so that the slowest frames say whether they
// allocated (Box2D's own b2Alloc goes to malloc and is not counted).
namespace {
std::size_t allocationCount = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++allocationCount;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace tw::reliability {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int MAX_LEVELS = 32;
constexpr int DEFAULT_SOAK_ROUNDS = 20;
constexpr double SOAK_MEMORY_TOLERANCE = 0.05;
constexpr double FRAME_P99_GOAL_US = 20.0;
constexpr double FRAME_MAX_GOAL_US = 50.0;
constexpr double LEVEL_LOAD_GOAL_MS = 5.0;
constexpr double PLAY_THROUGH_MEMORY_GOAL_MB = 64.0;
constexpr double RENDERED_PLAY_THROUGH_MEMORY_GOAL_MB = 40.0;
constexpr double RENDERED_MEAN_GOAL_US = 1500.0;
constexpr double RENDERED_P99_GOAL_US = 2500.0;
constexpr int DEFAULT_SIZE_LEVELS = 4;
constexpr std::size_t SLOWEST_SHOWN = 8;
constexpr int LEAST_OF_PLAYS = 3;
constexpr double YARDSTICK_US = 4.0;  ///< about a headless frame
constexpr int PARSE_REPEATS = 20;
constexpr int RENDER_WIDTH = 960;
constexpr int RENDER_HEIGHT = 640;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

/// A /proc/self/status field in kB.
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The name must be followed by a colon, so a field whose name merely begins with this one does
    // not match. atol skips the blanks before the number and stops at the unit.
    const std::size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
    return -1;
}

/// Starts a new peak-memory measurement (Linux: "5" resets the peak resident set size).
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double Mb(long kb) { return static_cast<double>(kb) / 1024.0; }

struct Level {
    int number = 0;
    std::vector<ScriptedTap> taps;
    int expectedScore = -1;  ///< the replay's "# total=" header; -1 when absent
};

std::vector<Level> LevelsWithReplays() {
    std::vector<Level> levels;
    for (int n = 1; n <= MAX_LEVELS; ++n) {
        // A gap in the numbering is skipped and does not end the search, so the list stays in
        // ascending level order.
        if (!std::filesystem::exists(ReplayPath(n)) || !std::filesystem::exists(LevelPath(n))) continue;
        std::map<std::string, std::string> headers;
        Level level;
        level.number = n;
        level.taps = LoadTaps(ReplayPath(n), &headers);
        // Without the header expectedScore stays -1, which turns off the comparison in Figures and
        // Soak.
        if (headers.count("total")) level.expectedScore = std::atoi(headers["total"].c_str());
        levels.push_back(std::move(level));
    }
    return levels;
}

// Takes a copy because it sorts. p runs from 0 to 1 and the index is rounded down, without
// interpolation: for 200 samples and p = 0.99, 0.99 * 199 = 197.01 gives index 197, the third
// largest. p = 1.0 gives the maximum.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values) sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

/// This thread's processor time: other programs share the cores, so wall time is noisy.
double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

/// This thread's minor and major page faults so far.
long ThreadFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

/// How often this thread has been taken off its core so far, by the scheduler or by waiting.
long ThreadSwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw + usage.ru_nvcsw;
}

/// What a frame did besides taking time: page faults taken and allocations made.
struct FrameCounts {
    long faults = 0;
    std::size_t allocations = 0;
    long switches = 0;  ///< times off the core: its caches come back colder
};

struct PlayFigures {
    PlayResult result;
    std::vector<double> frameUs;  ///< every frame but the one that builds the level
    std::vector<double> frameCpuUs;  ///< the same frames' thread processor time
    std::vector<long long> frameNumbers;  ///< the engine's number of each timed frame
    std::vector<FrameCounts> frameCounts;  ///< the same frames' faults and allocations
    double levelArrivalUs = 0.0;  ///< the frame whose end builds the level scene
};

/// The replay's taps, recorded on a 960x640 screen, where they fall on the screen of the window:
/// on the same halves and buttons, so that every size plays (and draws) the same run.
std::vector<ScriptedTap> TapsOnScreen(std::vector<ScriptedTap> taps, const HeadlessOptions& setup) {
    const PixelRect screen = FitScreen(setup.width, setup.height);
    for (ScriptedTap& tap : taps) {
        tap.x *= static_cast<float>(screen.width) / RENDER_WIDTH;
        tap.y *= static_cast<float>(screen.height) / RENDER_HEIGHT;
    }
    return taps;
}

/// The machine's own stalls, timed between the game's frames: a fixed run of arithmetic that
/// touches no memory, so it neither disturbs the game's caches nor waits on them. The stalls of a
/// shared machine come in bursts; timed beside the frames, this meets the same bursts they do.
class Yardstick {
public:
    explicit Yardstick(double us) {
        constexpr int CALIBRATION_STEPS = 1000000;
        const double start = ThreadCpuUs();
        Run(CALIBRATION_STEPS);
        const double perStepUs = (ThreadCpuUs() - start) / CALIBRATION_STEPS;
        steps_ = std::max(1, static_cast<int>(us / std::max(perStepUs, 1e-6)));
    }

    void Time() {
        const double start = ThreadCpuUs();
        Run(steps_);
        times_.push_back(ThreadCpuUs() - start);
    }

    const std::vector<double>& Times() const { return times_; }

private:
    void Run(int steps) {
        std::uint64_t x = state_;
        for (int i = 0; i < steps; ++i) {
            x = x * 6364136223846793005ULL + 1442695040888963407ULL;
            asm volatile("" : "+r"(x));  // one multiply after another, none folded away
        }
        state_ = x;
    }

    int steps_ = 1;
    std::uint64_t state_ = 1;
    std::vector<double> times_;
};

/// Plays one replay to its score, timing every frame (and the yardstick after each, if given).
PlayFigures PlayTimed(const Level& level, const HeadlessOptions& setup, Yardstick* yardstick = nullptr) {
    PlayFigures f;
    HeadlessGame game(level.number, TapsOnScreen(level.taps, setup), std::make_unique<MemoryPreferences>(), setup);
    const std::string key = GameDataManager::PREF_SCORE_LEVEL + std::to_string(level.number);
    const long long limit = (level.taps.empty() ? 0 : level.taps.back().frame) + FRAMES_AFTER_LAST_TAP;
    bool arrived = false;
    while (game.engine().Frame() < limit) {
        const long faultsStart = ThreadFaults();
        const long switchesStart = ThreadSwitches();
        const std::size_t allocationsStart = allocationCount;
        const double cpuStart = ThreadCpuUs();
        const auto start = Clock::now();
        game.RunFrame();
        const double us = Micros(Clock::now() - start);
        const double cpuUs = ThreadCpuUs() - cpuStart;
        const FrameCounts counts{ThreadFaults() - faultsStart, allocationCount - allocationsStart,
                                 ThreadSwitches() - switchesStart};
        if (!arrived && game.InLevel()) {
            arrived = true;
            f.levelArrivalUs = us;
        } else if (arrived) {
            f.frameUs.push_back(us);
            f.frameNumbers.push_back(game.engine().Frame());
            f.frameCpuUs.push_back(cpuUs);
            f.frameCounts.push_back(counts);
            if (yardstick) yardstick->Time();
        }
        if (Preferences::Contains(key)) {
            f.result.scored = true;
            f.result.score = Preferences::Read(key);
            break;
        }
    }
    f.result.frames = game.engine().Frame();
    return f;
}

// Mean over 20 loads, each into a new map. A total of 30,000 us becomes 30 ms and then 1.5 ms per
// load.
double ParseMillis(int level) {
    const auto start = Clock::now();
    for (int i = 0; i < PARSE_REPEATS; ++i) {
        TileMapData map;
        TmxLoader::Load(LevelPath(level), map);
    }
    return Micros(Clock::now() - start) / 1000.0 / PARSE_REPEATS;
}

struct Size {
    int width = RENDER_WIDTH;
    int height = RENDER_HEIGHT;
};

/// The replays are deterministic, so each frame can be played again: its least processor time over
/// a few plays is the game's own work, without the preemptions and stolen time of a shared
/// machine that set the single play's maximum. The first play also pays each library call's first
/// binding, which a player pays once; the single play's figures above keep it.
void LeastOfPlays(const std::vector<Level>& levels, const HeadlessOptions& setup,
                  std::vector<std::vector<double>>& least, const std::vector<std::vector<long long>>& frameNumbers) {
    for (int play = 1; play < LEAST_OF_PLAYS; ++play) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const PlayFigures f = PlayTimed(levels[i], setup);
            if (f.frameCpuUs.size() != least[i].size()) {
                std::printf("level %d played %zu frames, not %zu, the second time: not deterministic\n",
                            levels[i].number, f.frameCpuUs.size(), least[i].size());
                return;
            }
            for (std::size_t k = 0; k < least[i].size(); ++k) least[i][k] = std::min(least[i][k], f.frameCpuUs[k]);
        }
    }
    std::vector<double> all;
    double worst = 0.0;
    int worstLevel = 0;
    long long worstFrame = 0;
    for (std::size_t i = 0; i < least.size(); ++i) {
        for (std::size_t k = 0; k < least[i].size(); ++k) {
            all.push_back(least[i][k]);
            if (least[i][k] > worst) {
                worst = least[i][k];
                worstLevel = levels[i].number;
                worstFrame = frameNumbers[i][k];
            }
        }
    }
    std::printf("each frame's least processor time of %d plays: mean %.1f us, p99 %.1f us, max %.1f us (level %d, "
                "frame %lld) (goal p99 <= %.0f us, max <= %.0f us)\n",
                LEAST_OF_PLAYS, Mean(all), Percentile(all, 0.99), worst, worstLevel, worstFrame, FRAME_P99_GOAL_US,
                FRAME_MAX_GOAL_US);
    // The game's own slowest work: these frames are slow in every play.
    struct Frame {
        double us;
        int level;
        long long frame;
    };
    std::vector<Frame> frames;
    for (std::size_t i = 0; i < least.size(); ++i)
        for (std::size_t k = 0; k < least[i].size(); ++k) frames.push_back({least[i][k], levels[i].number, frameNumbers[i][k]});
    const auto shown = std::min<std::ptrdiff_t>(SLOWEST_SHOWN, static_cast<std::ptrdiff_t>(frames.size()));
    std::partial_sort(frames.begin(), frames.begin() + shown, frames.end(),
                      [](const Frame& a, const Frame& b) { return a.us > b.us; });
    std::printf("slowest by least processor time:");
    for (std::ptrdiff_t i = 0; i < shown; ++i)
        std::printf(" %.1f us (level %d, frame %lld)", frames[static_cast<std::size_t>(i)].us,
                    frames[static_cast<std::size_t>(i)].level, frames[static_cast<std::size_t>(i)].frame);
    std::printf("\n");
}

int Figures(bool render, int firstLevel, int levelCount, Size size) {
    std::vector<Level> levels = LevelsWithReplays();
    if (levelCount > 0 && static_cast<std::size_t>(levelCount) < levels.size()) levels.resize(static_cast<std::size_t>(levelCount));
    std::erase_if(levels, [firstLevel](const Level& l) { return l.number < firstLevel; });
    if (levels.empty()) {
        std::printf("game_bench: no level with a replay in %s\n", TAPWAY_ASSET_DIR);
        return 2;
    }
    HeadlessOptions setup;
    setup.sdlRenderer = render;
    setup.width = size.width;
    setup.height = size.height;
    ResetPeakMemory();
    std::vector<double> frames;
    std::vector<double> frameCpus;
    struct Slow {
        double us;
        int level;
        long long frame;
        FrameCounts counts;
    };
    std::vector<Slow> slowest;
    std::vector<double> arrivals;
    std::vector<double> parses;
    int failed = 0;
    std::vector<std::vector<double>> leastCpuUs;  // per level, each frame's least over the plays
    std::vector<std::vector<long long>> frameNumbers;
    std::optional<Yardstick> yardstick;
    if (!render) yardstick.emplace(YARDSTICK_US);
    std::printf("level  frames  score (replay)  mean us  p99 us  level frame ms  parse ms\n");
    for (const Level& level : levels) {
        const PlayFigures f = PlayTimed(level, setup, yardstick ? &*yardstick : nullptr);
        const double parse = ParseMillis(level.number);
        frames.insert(frames.end(), f.frameUs.begin(), f.frameUs.end());
        frameCpus.insert(frameCpus.end(), f.frameCpuUs.begin(), f.frameCpuUs.end());
        for (std::size_t i = 0; i < f.frameCpuUs.size(); ++i)
            slowest.push_back({f.frameCpuUs[i], level.number, f.frameNumbers[i], f.frameCounts[i]});
        std::partial_sort(slowest.begin(), slowest.begin() + std::min<std::ptrdiff_t>(SLOWEST_SHOWN, static_cast<std::ptrdiff_t>(slowest.size())),
                          slowest.end(), [](const Slow& a, const Slow& b) { return a.us > b.us; });
        if (slowest.size() > SLOWEST_SHOWN) slowest.resize(SLOWEST_SHOWN);
        leastCpuUs.push_back(f.frameCpuUs);
        frameNumbers.push_back(f.frameNumbers);
        arrivals.push_back(f.levelArrivalUs / 1000.0);
        parses.push_back(parse);
        if (!f.result.scored || (level.expectedScore >= 0 && f.result.score != level.expectedScore)) ++failed;
        std::printf("%5d  %6lld  %5d (%5d)  %8.1f  %6.1f  %14.2f  %8.2f%s\n", level.number, f.result.frames,
                    f.result.score, level.expectedScore, Mean(f.frameUs), Percentile(f.frameUs, 0.99),
                    f.levelArrivalUs / 1000.0, parse, f.result.scored ? "" : "  (no score)");
    }
    const long peakKb = StatusKb("VmHWM");
    char what[96];
    if (render) std::snprintf(what, sizeof what, "rendered frame (SDL software, %dx%d)", size.width, size.height);
    else std::snprintf(what, sizeof what, "frame (logic + physics, headless)");
    std::printf("\n%zu levels, %zu frames played; %d without the replay's score\n", levels.size(), frames.size(),
                failed);
    if (render) {
        std::printf("%s: mean %.1f us, median %.1f us, p99 %.1f us, max %.1f us (goal mean <= %.0f us, p99 <= %.0f us)\n",
                    what, Mean(frames), Percentile(frames, 0.5), Percentile(frames, 0.99), Percentile(frames, 1.0),
                    RENDERED_MEAN_GOAL_US, RENDERED_P99_GOAL_US);
        std::printf("%s, thread processor time: mean %.1f us, median %.1f us, p99 %.1f us, max %.1f us\n", what,
                    Mean(frameCpus), Percentile(frameCpus, 0.5), Percentile(frameCpus, 0.99),
                    Percentile(frameCpus, 1.0));
    } else {
        std::printf("%s: mean %.1f us, median %.1f us, p99 %.1f us, max %.1f us (goal p99 <= %.0f us, max <= %.0f us)\n",
                    what, Mean(frames), Percentile(frames, 0.5), Percentile(frames, 0.99), Percentile(frames, 1.0),
                    FRAME_P99_GOAL_US, FRAME_MAX_GOAL_US);
        const auto over = std::count_if(frameCpus.begin(), frameCpus.end(), [](double t) { return t > FRAME_MAX_GOAL_US; });
        std::printf("%s, thread processor time: mean %.1f us, median %.1f us, p99 %.1f us, max %.1f us, %td over %.0f "
                    "us\n",
                    what, Mean(frameCpus), Percentile(frameCpus, 0.5), Percentile(frameCpus, 0.99),
                    Percentile(frameCpus, 1.0), over, FRAME_MAX_GOAL_US);
    }
    std::printf("slowest frames by processor time (page faults, allocations, times off the core):");
    for (const Slow& slow : slowest)
        std::printf(" %.0f us (level %d, frame %lld: %ld, %zu, %ld)", slow.us, slow.level, slow.frame,
                    slow.counts.faults, slow.counts.allocations, slow.counts.switches);
    std::printf("\n");
    if (!render) {
        LeastOfPlays(levels, setup, leastCpuUs, frameNumbers);
        const std::vector<double>& times = yardstick->Times();
        const auto over = std::count_if(times.begin(), times.end(), [](double t) { return t > FRAME_MAX_GOAL_US; });
        std::printf("the machine itself, timed after each of those frames: arithmetic that touches no memory, mean "
                    "%.1f us, p99 %.1f us, max %.1f us, %td over %.0f us\n",
                    Mean(times), Percentile(times, 0.99), Percentile(times, 1.0), over, FRAME_MAX_GOAL_US);
    }
    std::printf("level load, the frame that builds the level scene: mean %.2f ms, max %.2f ms (goal < %.0f ms)\n",
                Mean(arrivals), Percentile(arrivals, 1.0), LEVEL_LOAD_GOAL_MS);
    std::printf("level load, parsing the .tmx alone: mean %.2f ms, max %.2f ms\n", Mean(parses),
                Percentile(parses, 1.0));
    std::printf("peak memory of the play-through: %.1f MB resident (goal < %.0f MB)\n", Mb(peakKb),
                render ? RENDERED_PLAY_THROUGH_MEMORY_GOAL_MB : PLAY_THROUGH_MEMORY_GOAL_MB);
    return 0;
}

/// The machine's own cost against the pixels: a plain copy of a frame's pixels at each size. What
/// a small frame touches stays in the caches and what a 4K frame touches does not, for any program.
class FrameCopies {
public:
    explicit FrameCopies(std::span<const Size> sizes) {
        for (const Size& size : sizes) {
            const auto pixels = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
            from_.emplace_back(pixels, 0xFF336699U);
            to_.emplace_back(pixels, 0U);  // touched now: the timed copies take no page faults
        }
        times_.resize(sizes.size());
    }

    /// Copies size i's pixels, keeping the time if `kept` (the first copy of a run finds the other
    /// sizes' pixels in the caches).
    void Time(std::size_t i, bool kept) {
        const double start = ThreadCpuUs();
        std::memcpy(to_[i].data(), from_[i].data(), to_[i].size() * sizeof(std::uint32_t));
        asm volatile("" : : "r"(to_[i].data()) : "memory");  // the copy is kept, though nothing reads it
        if (kept) times_[i].push_back(ThreadCpuUs() - start);
    }

    double MeanUs(std::size_t i) const { return Mean(times_[i]); }

private:
    std::vector<std::vector<std::uint32_t>> from_, to_;
    std::vector<std::vector<double>> times_;
};

/// Mean and p99 of the drawn frames of levels 1 to N at three window sizes, against 960x640. Each
/// level is played at every size in turn, so that the machine's load changes touch all alike.
int Sizes(int levelCount) {
    std::vector<Level> levels = LevelsWithReplays();
    if (static_cast<std::size_t>(levelCount) < levels.size()) levels.resize(static_cast<std::size_t>(levelCount));
    const Size sizes[] = {{960, 640}, {1920, 1080}, {3840, 2160}};
    constexpr std::size_t SIZES = std::size(sizes);
    std::vector<double> frames[SIZES], cpus[SIZES];
    FrameCopies copies(sizes);
    constexpr int COPIES_PER_LEVEL = 20;
    for (const Level& level : levels) {
        for (std::size_t i = 0; i < SIZES; ++i) {
            HeadlessOptions setup;
            setup.sdlRenderer = true;
            setup.width = sizes[i].width;
            setup.height = sizes[i].height;
            const PlayFigures f = PlayTimed(level, setup);
            frames[i].insert(frames[i].end(), f.frameUs.begin(), f.frameUs.end());
            cpus[i].insert(cpus[i].end(), f.frameCpuUs.begin(), f.frameCpuUs.end());
        }
        // After the plays, not between their frames, where it would empty their caches; one size
        // after another, as the frames are drawn.
        for (std::size_t i = 0; i < SIZES; ++i)
            for (int round = 0; round < COPIES_PER_LEVEL; ++round) copies.Time(i, round > 0);
    }
    std::printf("levels 1-%zu drawn by SDL's software renderer, each at every size in turn; goal: cost no more "
                "than proportional to the pixels\n",
                levels.size());
    std::printf("     size   pixels x | wall: mean us  p99 us      x | cpu: mean us      x | a plain copy of the "
                "pixels: us      x\n");
    for (std::size_t i = 0; i < SIZES; ++i) {
        const double pixels = static_cast<double>(sizes[i].width) * sizes[i].height / (RENDER_WIDTH * RENDER_HEIGHT);
        std::printf("%4dx%-4d %8.2f | %13.1f %7.1f %6.2f | %12.1f %6.2f | %30.1f %6.2f\n", sizes[i].width,
                    sizes[i].height, pixels, Mean(frames[i]), Percentile(frames[i], 0.99),
                    Mean(frames[i]) / Mean(frames[0]), Mean(cpus[i]), Mean(cpus[i]) / Mean(cpus[0]), copies.MeanUs(i),
                    copies.MeanUs(i) / copies.MeanUs(0));
    }
    return 0;
}

// Needs at least one round, which main ensures, because the summary indexes the scores of round 1.
// Returns 2 without levels, 1 when a round is off and 0 otherwise.
int Soak(int rounds) {
    const std::vector<Level> levels = LevelsWithReplays();
    if (levels.empty()) {
        std::printf("soak: no level with a replay in %s\n", TAPWAY_ASSET_DIR);
        return 2;
    }
    std::vector<int> firstScores;
    long firstPeakKb = 0;
    int bad = 0;
    const auto start = Clock::now();
    for (int round = 1; round <= rounds; ++round) {
        ResetPeakMemory();
        std::vector<int> scores;
        for (const Level& level : levels) {
            HeadlessGame game(level.number, level.taps);
            const PlayResult r = game.PlayToTheEnd();
            // -1 holds the place of a replay without a score, so scores[i] still belongs to
            // levels[i]. It also enters the printed score sum.
            scores.push_back(r.scored ? r.score : -1);
        }
        const long peakKb = StatusKb("VmHWM");
        // Round 1 is its own baseline, so only later rounds can be found off.
        if (round == 1) {
            firstScores = scores;
            firstPeakKb = peakKb;
        }
        // With a first peak of 40,000 kB, a later 41,600 kB is a growth of 0.04 and passes, while
        // 42,400 kB is 0.06 and marks the round as off. A smaller peak passes too.
        const double growth = static_cast<double>(peakKb - firstPeakKb) / static_cast<double>(firstPeakKb);
        const bool sameScores = scores == firstScores;
        const bool flat = growth <= SOAK_MEMORY_TOLERANCE;
        if (!sameScores || !flat) ++bad;
        int total = 0;
        for (int s : scores) total += s;
        std::printf("round %2d: %zu replays, score sum %d%s, peak %.1f MB (%+.1f %% of round 1)%s\n", round,
                    scores.size(), total, sameScores ? "" : " DIFFERENT SCORES", Mb(peakKb), growth * 100.0,
                    flat ? "" : " GREW");
        std::fflush(stdout);
    }
    int unscored = 0;
    int offReplay = 0;
    // Judged on round 1 alone, since later rounds are compared with it. Both counts are only
    // printed; the exit code depends on bad.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (firstScores[i] < 0) ++unscored;
        else if (levels[i].expectedScore >= 0 && firstScores[i] != levels[i].expectedScore) ++offReplay;
    }
    std::printf("soak: %d rounds of %zu replays in %.1f s; %d round(s) off; %d replay(s) reach no score, %d score "
                "differently from their header\n",
                rounds, levels.size(), std::chrono::duration<double>(Clock::now() - start).count(), bad, unscored,
                offReplay);
    return bad == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tw::reliability

int main(int argc, char** argv) {
    tw::SetLogQuiet(true);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--soak") {
        const int rounds = argc > 2 ? std::atoi(argv[2]) : tw::reliability::DEFAULT_SOAK_ROUNDS;
        return tw::reliability::Soak(rounds > 0 ? rounds : tw::reliability::DEFAULT_SOAK_ROUNDS);
    }
    if (mode == "--sizes") {
        const int levels = argc > 2 ? std::atoi(argv[2]) : tw::reliability::DEFAULT_SIZE_LEVELS;
        return tw::reliability::Sizes(levels > 0 ? levels : tw::reliability::DEFAULT_SIZE_LEVELS);
    }
    if (mode == "--render") {
        int first = 1, levels = 0;
        tw::reliability::Size size;
        for (int i = 2; i < argc; ++i) {
            if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
                if (std::sscanf(argv[++i], "%dx%d", &size.width, &size.height) != 2 || size.width <= 0 ||
                    size.height <= 0) {
                    std::fprintf(stderr, "game_bench: --size wants WxH, not '%s'\n", argv[i]);
                    return 2;
                }
            } else if (std::sscanf(argv[i], "%d-%d", &first, &levels) != 2) {
                first = 1;
                levels = std::atoi(argv[i]);
            }
        }
        return tw::reliability::Figures(true, first, levels, size);
    }
    if (!mode.empty()) {
        std::fprintf(stderr, "usage: game_bench [--render [N | A-B] [--size WxH] | --sizes [levels] | --soak [rounds]]\n");
        return 2;
    }
    return tw::reliability::Figures(false, 1, 0, {});
}
