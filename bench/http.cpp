// Cost of the HTTP client's per-frame poll with ten requests in flight: each request has
// reached a local peer on loopback, which holds its answer until the benchmark ends.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "bench/bench_main.hpp"
#include "engine/net/http.hpp"

namespace {

// A loopback server counts each POST as it arrives and blocks its handler on a condition variable
// until the destructor opens the gate. The benchmark sends ten requests, polls until the server
// has counted all ten or five seconds have passed, and only then times the poll. The count and the
// gate share one mutex, since handler threads and the benchmark's thread both touch them.
struct HoldingPeer {
    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    int arrived = 0;
    int port = 0;

    HoldingPeer() {
        // A held request keeps its worker thread blocked, so the pool needs at least ten threads
        // or the count would never reach ten.
        server.new_task_queue = [] { return new httplib::ThreadPool(16); };
        server.Post("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            ++arrived;
            released.wait(lock, [this] { return open; });
            res.set_content(R"({"ok":true})", "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HoldingPeer() {
        {
            // Set under the mutex, so a handler between its check and its wait cannot miss the
            // wake-up. The handlers must be let go before the join, because the listening thread
            // ends only once its workers have.
            std::lock_guard lock(mutex);
            open = true;
        }
        released.notify_all();
        server.stop();
        thread.join();
    }
    int arrivedCount() {
        std::lock_guard lock(mutex);
        return arrived;
    }
};

void BM_PollWithTenRequestsInFlight(benchmark::State& s) {
    HoldingPeer peer;
    std::vector<std::shared_ptr<engine::HttpOperation>> ops;
    std::string row = R"({"secret":"","client_id":"5b1f","duration_seconds":59,"tab_main":1,"session_id":"a1"})";
    for (int i = 0; i < 10; ++i)
        ops.push_back(engine::Http::Send(
            engine::HttpRequest::PostJson("http://127.0.0.1:" + std::to_string(peer.port) + "/hold", row)));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (peer.arrivedCount() < 10 && std::chrono::steady_clock::now() < until) {
        engine::Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (peer.arrivedCount() < 10) s.SkipWithError("the requests did not reach the peer");
    for (auto _ : s) engine::Http::Poll();
    s.counters["in_flight"] = static_cast<double>(engine::Http::InFlight());
    engine::Http::AbortAll();
}
BENCHMARK(BM_PollWithTenRequestsInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
