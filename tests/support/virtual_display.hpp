#pragma once
// A virtual X server of a test's own (Xvfb), and the museum's programs run in windows on it as
// a visitor starts them. Each test has its own server, so that windows of tests running side by
// side never cover each other or take each other's keys; Xvfb picks a free display itself.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

inline bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts `argv` with its output (and errors) going to `logFile`; the process id, or -1.
// Descriptors without close-on-exec are inherited; `closeFds` are closed in the child.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::string& logFile, const std::vector<int>& closeFds = {}) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    for (int fd : closeFds) posix_spawn_file_actions_addclose(&actions, fd);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

inline void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    pid = -1;
}

class VirtualDisplay {
public:
    // An empty display() when Xvfb is missing or does not come up; why() says which.
    explicit VirtualDisplay(const std::string& screen = "1600x900x24") {
        if (!OnPath("Xvfb")) {
            why_ = "Xvfb is missing (scripts/install-deps installs it)";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        log_ = (std::filesystem::temp_directory_path() / ("zelm-xvfb-" + std::to_string(getpid()) + ".txt")).string();
        pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"}, log_,
                     {fds[0]});
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (pid_ > 0 && poll(&p, 1, 20000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            why_ = "Xvfb did not start";
            Stop(pid_);
            return;
        }
        display_ = ":" + number;
    }
    ~VirtualDisplay() {
        Stop(pid_);
        std::error_code ec;
        if (!log_.empty()) std::filesystem::remove(log_, ec);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& display() const { return display_; }
    const std::string& why() const { return why_; }
    // The environment of a program in a window here, with its sound on the null device. The X
    // and GLX libraries it loads keep what they allocate beyond the leak check's reach (their
    // frames read as unknown modules), so the leak check is left to the off-screen runs.
    std::vector<std::string> env() const {
        const char* asan = std::getenv("ASAN_OPTIONS");
        return {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                "ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":detect_leaks=0"};
    }
    std::string envPrefix() const {
        std::string s = "env ";
        for (const auto& v : env()) s += "'" + v + "' ";
        return s;
    }

private:
    pid_t pid_ = -1;
    std::string display_, why_, log_;
};

// How often `what` stands in `text`.
inline int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace testsupport
