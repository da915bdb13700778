#pragma once
// Runs the built game (or a function) in a child process and collects what it printed and how it
// ended, so a test can tell an orderly exit from a crash.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tw::reliability {

struct ChildResult {
    bool exited = false;  ///< false: killed by a signal (a crash, or the time limit)
    int code = -1;        ///< exit code when exited
    int signal = 0;       ///< the signal when not exited
    std::string out;
    std::string err;

    std::vector<std::string> errLines() const {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < err.size()) {
            const auto end = err.find('\n', start);
            lines.push_back(err.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }
    std::string describe() const {
        return (exited ? "exit code " + std::to_string(code) : std::string("killed by ") + strsignal(signal)) +
               "\n--- stderr:\n" + err + "--- stdout:\n" + out.substr(0, 2000);
    }
};

/// The environment a headless game needs on a machine without display or sound card.
inline void UseHeadlessEnvironment(const std::string& dataHome) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
}

inline void DrainInto(int fd, std::string& sink, bool& open) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
        sink.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
        open = false;
    }
}

/// Forks; the child runs `body` (which ends in exec or _exit) with stdout and stderr captured.
/// A child still running after `limitSeconds` ends by SIGALRM.
inline ChildResult RunChild(const std::function<void()>& body, int limitSeconds = 120) {
    int outPipe[2];
    int errPipe[2];
    ChildResult result;
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return result;
    std::fflush(nullptr);  // or the child prints what this process had buffered
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        ::close(outPipe[1]);
        ::close(errPipe[1]);
        ::alarm(static_cast<unsigned>(limitSeconds));
        body();
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    bool outOpen = true;
    bool errOpen = true;
    while (outOpen || errOpen) {
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
        if (outOpen && (fds[0].revents & (POLLIN | POLLHUP))) DrainInto(outPipe[0], result.out, outOpen);
        if (errOpen && (fds[1].revents & (POLLIN | POLLHUP))) DrainInto(errPipe[0], result.err, errOpen);
    }
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

/// Runs the tapway program with `args` in a headless environment.
inline ChildResult RunTapway(const std::vector<std::string>& args, const std::string& dataHome,
                             const std::function<void()>& beforeExec = {}) {
    return RunChild([&] {
        UseHeadlessEnvironment(dataHome);
        if (beforeExec) beforeExec();
        const std::string program = TAPWAY_BINARY_DIR "/tapway";
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(126);
    });
}

}  // namespace tw::reliability
