#include "engine/base/background.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::Background {

namespace {
// Jobs handed over while the process tears down, after the pool is gone, are dropped here.
std::atomic<bool> g_poolGone{false};

class Pool {
public:
    ~Pool() {
        g_poolGone.store(true);
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            dropped.swap(jobs_);
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
    }

    void run(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
            jobs_.push_back(std::move(job));
            // Threads are made as the work asks for them, up to a few.
            if (idle_ == 0 && threads_.size() < kThreads) threads_.emplace_back([this] { work(); });
        }
        cv_.notify_one();
    }

private:
    static constexpr std::size_t kThreads = 3;

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            --idle_;
            if (stop_) return;
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            try {
                job();
            } catch (...) {
                // A job reports its own failures; the worker carries on.
            }
            job = nullptr;  // its captures go here, off the main thread
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stop_ = false;
};

Pool& pool() {
    static Pool p;
    return p;
}
}  // namespace

void Run(std::function<void()> job) {
    if (!job || g_poolGone.load()) return;
    pool().run(std::move(job));
}

}  // namespace engine::Background
