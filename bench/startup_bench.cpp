// Start-up of the tapway program next to this one against bare_window (also next to it: an SDL
// window that only clears and presents), in interleaved rounds so that both see the same load.
// Both write a byte to the pipe named by TAPWAY_FIRST_FRAME_FD when their first SDL_RenderPresent
// returns: the time from fork to that byte is the time to the first visible frame. Each run's
// peak resident memory comes from wait4. Run it on a display:
//   ALSOFT_DRIVERS=null xvfb-run -a build/release/startup_bench [rounds]
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_ROUNDS = 15;
constexpr double RATIO_GOAL = 1.25;
constexpr double EXTRA_MEMORY_GOAL_MB = 25.0;
constexpr int FIRST_FRAME_TIMEOUT_MS = 20000;
constexpr std::chrono::milliseconds SETTLE{250};

std::string NextToThis(const char* program) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / program).string();
}

struct Run {
    bool ok = false;
    double firstFrameMs = -1.0;  ///< fork to the first present returning; < 0 when none came
    double exitMs = 0.0;         ///< fork to exit
    double peakMb = 0.0;         ///< peak resident set size
};

Run RunOnce(const std::string& program, const std::vector<std::string>& args) {
    // Back to back, the game took about a third longer when it started just after the bare
    // window had exited than when it started first: each run gets a display left alone a while.
    std::this_thread::sleep_for(SETTLE);
    int fds[2];
    if (pipe(fds) != 0) return {};
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::freopen("/dev/null", "w", stderr);
        setenv("TAPWAY_FIRST_FRAME_FD", std::to_string(fds[1]).c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    Run run;
    pollfd p{fds[0], POLLIN, 0};
    char byte = 0;
    if (poll(&p, 1, FIRST_FRAME_TIMEOUT_MS) == 1 && read(fds[0], &byte, 1) == 1)
        run.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.exitMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Min(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

struct Series {
    std::vector<double> first, exit, peak;
    void Add(const Run& r) {
        first.push_back(r.firstFrameMs);
        exit.push_back(r.exitMs);
        peak.push_back(r.peakMb);
    }
};

void PrintSeries(const char* what, const Series& s, bool frame) {
    if (frame)
        std::printf("  %-44s first frame median %6.1f ms (min %6.1f, max %6.1f); exit median %6.1f ms; peak %5.1f MB\n",
                    what, Median(s.first), Min(s.first), Max(s.first), Median(s.exit), Median(s.peak));
    else
        std::printf("  %-44s exit median %6.1f ms (min %6.1f, max %6.1f); peak %5.1f MB\n", what, Median(s.exit),
                    Min(s.exit), Max(s.exit), Median(s.peak));
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : DEFAULT_ROUNDS;
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "startup_bench: no display; run it as: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    const std::string game = NextToThis("tapway");
    const std::string bare = NextToThis("bare_window");
    char pattern[] = "/tmp/tapway-startup-XXXXXX";
    if (!mkdtemp(pattern)) return 2;
    const std::string dataDir = pattern;
    const std::vector<std::string> menu{"--frames", "1", "--data-dir", dataDir};
    const std::vector<std::string> level{"--level", "1", "--frames", "120", "--data-dir", dataDir};
    const std::vector<std::string> headless{"--headless", "--frames", "1", "--data-dir", dataDir};
    const std::vector<std::string> textured{"--textured"};
    const std::vector<std::string> framebuffer{"--framebuffer"};

    // Warm-up: the programs and their libraries into the page cache, the shader cache filled.
    RunOnce(bare, {});
    RunOnce(bare, textured);
    RunOnce(bare, framebuffer);
    RunOnce(game, menu);
    RunOnce(game, level);

    std::printf("%s against %s, %d interleaved rounds\n", game.c_str(), bare.c_str(), rounds);
    std::printf("round | first frame ms: bare   game  ratio | peak MB: bare   game  extra\n");
    Series bareRuns, texturedRuns, framebufferRuns, gameRuns, levelRuns, headlessRuns;
    std::vector<double> ratios, extras, texturedRatios, texturedExtras, framebufferRatios, framebufferExtras;
    int failed = 0;
    for (int round = 1; round <= rounds; ++round) {
        // Alternate which goes first, so neither always meets a machine the other just warmed.
        Run b, g;
        if (round % 2) {
            b = RunOnce(bare, {});
            g = RunOnce(game, menu);
        } else {
            g = RunOnce(game, menu);
            b = RunOnce(bare, {});
        }
        const Run t = RunOnce(bare, textured);
        const Run f = RunOnce(bare, framebuffer);
        const Run l = RunOnce(game, level);
        const Run h = RunOnce(game, headless);
        if (!b.ok || !t.ok || !f.ok || !g.ok || !l.ok || !h.ok || b.firstFrameMs < 0.0 || t.firstFrameMs < 0.0 ||
            f.firstFrameMs < 0.0 || g.firstFrameMs < 0.0) {
            std::printf("%5d | a run failed (bare %d, textured %d, framebuffer %d, menu %d, level %d, headless %d)\n",
                        round, b.ok, t.ok, f.ok, g.ok, l.ok, h.ok);
            ++failed;
            continue;
        }
        bareRuns.Add(b);
        texturedRuns.Add(t);
        framebufferRuns.Add(f);
        gameRuns.Add(g);
        levelRuns.Add(l);
        headlessRuns.Add(h);
        ratios.push_back(g.firstFrameMs / b.firstFrameMs);
        extras.push_back(g.peakMb - b.peakMb);
        texturedRatios.push_back(g.firstFrameMs / t.firstFrameMs);
        texturedExtras.push_back(g.peakMb - t.peakMb);
        framebufferRatios.push_back(g.firstFrameMs / f.firstFrameMs);
        framebufferExtras.push_back(g.peakMb - f.peakMb);
        std::printf("%5d |               %6.1f %6.1f  %5.2f |       %6.1f %6.1f %6.1f\n", round, b.firstFrameMs,
                    g.firstFrameMs, ratios.back(), b.peakMb, g.peakMb, extras.back());
        std::fflush(stdout);
    }
    std::printf("\n");
    PrintSeries("bare window (SDL only: clear, present)", bareRuns, true);
    PrintSeries("bare window drawing one textured quad", texturedRuns, true);
    PrintSeries("bare window, software into the window's image", framebufferRuns, true);
    PrintSeries("game, first menu frame (--frames 1)", gameRuns, true);
    PrintSeries("game, level 1 for 2 s (--level 1 --frames 120)", levelRuns, true);
    PrintSeries("game headless (--headless --frames 1)", headlessRuns, false);
    std::printf("start-up to the first menu frame: median ratio %.2f (min %.2f, max %.2f) of the bare window "
                "(goal <= %.2f)\n",
                Median(ratios), Min(ratios), Max(ratios), RATIO_GOAL);
    std::printf("peak memory at the first menu frame: bare window %+.1f MB (median; goal <= +%.0f MB); "
                "level 1: bare window %+.1f MB\n",
                Median(extras), EXTRA_MEMORY_GOAL_MB, Median(levelRuns.peak) - Median(bareRuns.peak));
    // Not the goals' yardstick: what is left once the driver's first textured draw is paid for.
    std::printf("against the bare window drawing one textured quad: median ratio %.2f, %+.1f MB (its quad: %+.1f ms, "
                "%+.1f MB over the bare window)\n",
                Median(texturedRatios), Median(texturedExtras), Median(texturedRuns.first) - Median(bareRuns.first),
                Median(texturedRuns.peak) - Median(bareRuns.peak));
    // Where the game finds no graphics card it draws as the --framebuffer bare window does.
    std::printf("against the bare window drawing in software into the window's image (no GL): median ratio %.2f "
                "(min %.2f, max %.2f), %+.1f MB\n",
                Median(framebufferRatios), Min(framebufferRatios), Max(framebufferRatios), Median(framebufferExtras));
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return failed == 0 ? 0 : 1;
}
