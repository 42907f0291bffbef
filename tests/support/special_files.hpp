#pragma once
// Named pipes and devices where the museum expects a file, and a guard for the calls that
// used to wait on them for ever: a call that has not returned in time ends the test process
// with a message naming it (a thread stuck in open(2) or read(2) cannot be called back).
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <utility>

namespace testsupport {

// A named pipe at `path` (its folder made), removed with the object.
struct Fifo {
    std::string path;
    explicit Fifo(std::string p) : path(std::move(p)) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        if (::mkfifo(path.c_str(), 0644) != 0) std::perror(("mkfifo " + path).c_str());
    }
    ~Fifo() { ::unlink(path.c_str()); }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;
};

// What `f` returns, when it returns within `seconds`; otherwise the process ends with
// "<what> did not return within N s".
template <class F>
auto ReturnsWithin(double seconds, const char* what, F&& f) {
    auto task = std::packaged_task<decltype(f())()>(std::forward<F>(f));
    auto result = task.get_future();
    std::thread(std::move(task)).detach();
    if (result.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not return within %.0f s (it waits on a pipe or a device)\n", what, seconds);
        std::fflush(stderr);
        std::_Exit(3);
    }
    return result.get();
}

}  // namespace testsupport
