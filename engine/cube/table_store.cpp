/*
 * Keeps one shared set of solver tables behind a mutex and runs the threads that load or build
 * them. A caller that finds the state idle starts the table thread and waits; the thread tries the
 * cache file, builds if allowed, then publishes tables, note and state together under the lock and
 * wakes the waiters. Published tables are const and shared, so they are read without the lock.
 * Search workers are kept in a list beside them, each with a stop flag, and once stopping is set
 * no thread of either kind starts.
 */
#include "engine/cube/table_store.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/files.hpp"
#include "engine/base/format.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"

namespace engine::cube::store {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

class Store {
public:
    // The engine's shutdown stops the workers before the objects, tables and folders they
    // read are destroyed; static destruction is only the last resort, when it never ran.
    Store() {
        Engine::instance().addWorkerStop([this] { stopAll(); });
    }
    ~Store() { stopAll(); }

    // Stops and joins every worker; nothing starts after it.
    void stopAll() {
        // The handles are moved out under the lock and joined after it is released: the table
        // thread needs the same lock to publish its result, so joining while holding it would
        // deadlock. A second call finds nothing left to join.
        std::vector<Worker> workers;
        std::thread table;
        {
            std::lock_guard lock(m_);
            stopping_ = true;
            workers.swap(workers_);
            for (auto& w : workers) w.stop->store(true);
            table = std::move(tableThread_);
        }
        cv_.notify_all();
        for (auto& w : workers) w.thread.join();
        if (table.joinable()) table.join();
    }

    Acquired acquire(bool mayBuild, const std::atomic<bool>* stop) {
        const auto t0 = Clock::now();
        std::unique_lock lock(m_);
        bool tried = false;
        int attempt = attempts_;
        for (;;) {
            if (state_ == State::Ready) return {tables_, secondsSince(t0), note_};
            if (stopping_) return {nullptr, secondsSince(t0), "stopped while waiting for the tables"};
            if (state_ == State::Idle) {
                // Reached idle again after an attempt this call started, so it reports that
                // attempt's note instead of retrying forever. A caller that merely waited on
                // someone else's failed attempt has tried == false and makes one of its own.
                if (tried && (!mayBuild || attempts_ != attempt)) return {nullptr, secondsSince(t0), note_};
                mayBuild_ = mayBuild;
                start();
                tried = true;
                attempt = attempts_;
            } else if (mayBuild) {
                // The table thread reads this flag only after the cache file has failed, so a
                // caller that may build can still turn a read-only attempt into a build.
                mayBuild_ = true;
            }
            // The caller's stop flag is not tied to the condition variable, so the wait wakes
            // every 20 ms to look at it.
            cv_.wait_for(lock, std::chrono::milliseconds(20));
            if (stopping_ || (stop && stop->load())) return {nullptr, secondsSince(t0), "stopped while waiting for the tables"};
        }
    }

    void prepare(bool mayBuild) {
        std::lock_guard lock(m_);
        if (mayBuild) mayBuild_ = true;
        if (state_ != State::Idle || stopping_) return;
        mayBuild_ = mayBuild;
        start();
    }

    bool ready() {
        std::lock_guard lock(m_);
        return state_ == State::Ready;
    }

    void release() {
        std::unique_lock lock(m_);
        // A running table thread would set the state to Ready after the reset, so its end is
        // awaited first.
        cv_.wait(lock, [&] { return state_ != State::Working; });
        // This drops only the store's reference; whoever still holds an Acquired keeps its tables
        // alive.
        tables_.reset();
        state_ = State::Idle;
    }

    // The stop flag must not be null, since stopAll raises it unchecked. After shutdown has begun
    // the work is dropped without being run.
    void runWorker(std::function<void()> work, std::shared_ptr<std::atomic<bool>> stop) {
        std::lock_guard lock(m_);
        // Join the workers that have ended.
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
        if (stopping_) return;
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread t([work = std::move(work), done] {
            work();
            done->store(true);
        });
        workers_.push_back(Worker{std::move(t), std::move(stop), std::move(done)});
    }

private:
    enum class State { Idle, Working, Ready };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> stop, done;
    };

    // Called with the lock held and the state idle.
    void start() {
        if (tableThread_.joinable()) tableThread_.join();  // it has ended: the state is idle
        state_ = State::Working;
        // The path is worked out on the calling thread and captured by value, so the worker owns
        // its copy.
        tableThread_ = std::thread([this, path = tableCachePath()] { work(path); });
    }

    void work(const std::string& path) {
        auto t0 = Clock::now();
        std::string why, note;
        std::unique_ptr<Tables> t;
        // A file larger than the tables is refused by its size alone, unread; a shorter one by the parser.
        if (auto bytes = File::ReadAllBytes(path, tableFileBytes(), &why)) t = parseTables(*bytes, &why);
        if (t) {
            note = Format("the tables were read from the cache file in {0:F3} s", secondsSince(t0));
        } else {
            bool build;
            {
                std::lock_guard lock(m_);
                build = mayBuild_;
            }
            if (!build) {
                note = "the tables are missing (" + why + ") and may not be built";
            } else {
                t0 = Clock::now();
                // Polls stopping_ without the lock, which is why that member is atomic. A stopped
                // build gives null, and the state goes back to idle.
                t = buildTables(&stopping_);
                const double buildSeconds = secondsSince(t0);
                if (t) {
                    std::string err;
                    // A failed write costs only the cache: the tables are still published, and the
                    // error goes into the note.
                    const bool written = Directory::CreateDirectory(Paths::DirectoryName(path), &err) &&
                                         File::WriteAllBytes(path, serializeTables(*t), &err);
                    note = Format("the tables were built in {0:F3} s ({1}); ", buildSeconds, why) +
                           (written ? "the cache file was written" : "the cache file could not be written: " + err);
                }
            }
        }
        std::lock_guard lock(m_);
        // Counts successes and failures alike, so a waiter can tell that the attempt it started
        // has ended.
        ++attempts_;
        note_ = note;
        if (t) {
            tables_ = std::shared_ptr<const Tables>(std::move(t));
            state_ = State::Ready;
        } else {
            state_ = State::Idle;
        }
        cv_.notify_all();
    }

    std::mutex m_;
    std::condition_variable cv_;
    State state_ = State::Idle;
    std::shared_ptr<const Tables> tables_;
    bool mayBuild_ = false;
    int attempts_ = 0;
    std::string note_;
    std::thread tableThread_;
    std::atomic<bool> stopping_{false};
    std::vector<Worker> workers_;
};

Store& theStore() {
    static Store s;
    return s;
}

}  // namespace

Acquired acquire(bool mayBuild, const std::atomic<bool>* stop) { return theStore().acquire(mayBuild, stop); }
void prepare(bool mayBuild) { theStore().prepare(mayBuild); }
bool ready() { return theStore().ready(); }
void release() { theStore().release(); }
void runWorker(std::function<void()> work, std::shared_ptr<std::atomic<bool>> stop) {
    theStore().runWorker(std::move(work), std::move(stop));
}

}  // namespace engine::cube::store
