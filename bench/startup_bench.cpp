// Start-up time of the tapway program next to this one: wall time from starting the process to
// its exit after the first menu frame is drawn and presented (--frames 1), which bounds the time
// to the first menu frame from above. Run it on a display: `xvfb-run -a build/release/startup_bench`.
//   startup_bench [runs]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_RUNS = 15;
constexpr double GOAL_MS = 300.0;

std::string ProgramNextToThis() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "tapway").string();
}

/// Milliseconds from fork to exit; negative when the run failed.
double RunOnce(const std::string& program, const std::vector<std::string>& args, const std::string& dataDir) {
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(const_cast<char*>("--data-dir"));
        argv.push_back(const_cast<char*>(dataDir.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1.0;
}

struct Case {
    const char* what;
    std::vector<std::string> args;
    bool hasGoal;
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : DEFAULT_RUNS;
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "startup_bench: no display; run it as: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    const std::string program = ProgramNextToThis();
    char pattern[] = "/tmp/tapway-startup-XXXXXX";
    if (!mkdtemp(pattern)) return 2;
    const std::string dataDir = pattern;
    const Case cases[] = {
        {"to the first menu frame and exit (window, renderer, audio, saves, scenes, one frame)", {"--frames", "1"}, true},
        {"to exit without a frame (everything but the frame)", {"--frames", "0"}, false},
        {"headless, to the first frame and exit (no window, no audio device)", {"--headless", "--frames", "1"}, false},
    };
    std::printf("%s, %d runs each after one warm-up run\n", program.c_str(), runs);
    int status = 0;
    for (const Case& c : cases) {
        RunOnce(program, c.args, dataDir);  // loads the program and its libraries into the page cache
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) ms.push_back(RunOnce(program, c.args, dataDir));
        std::sort(ms.begin(), ms.end());
        if (ms.front() < 0.0) {
            std::printf("start-up %s: a run failed\n", c.what);
            status = 1;
            continue;
        }
        std::printf("start-up %s: median %.1f ms, min %.1f ms, max %.1f ms", c.what, ms[ms.size() / 2], ms.front(),
                    ms.back());
        if (c.hasGoal) std::printf(" (goal < %.0f ms)", GOAL_MS);
        std::printf("\n");
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return status;
}
