// A program of the build run as a child process for its figures: its own output goes nowhere
// (it would drown the figures), and what it used is read when it ends.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace benchsupport {

// True when the program ran to a clean exit; `usage` holds its processor time and peak memory.
inline bool RunQuietly(std::vector<std::string> args, rusage& usage) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    usage = {};
    return pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace benchsupport
