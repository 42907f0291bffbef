// The cost of one kept message (main file line, ring entry, side file) with a full ring,
// of one log reader refresh over 500 entries, and of one settings setter (atomic save).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/bench_main.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "frame/logs/log_reader_panel.hpp"
#include "frame/logs/logger.hpp"
#include "frame/settings/zelm_settings.hpp"

using namespace engine;
using namespace museum;

namespace {

// One world, built on first use and shared by the four benchmarks, holds a logger, the settings
// and a log reader panel over a scratch directory. Its constructor points the persistent data path
// there before the scene starts, then logs 500 warnings so that timing begins with a filled ring.
// The benchmarks then send messages, refresh the panel or change a setting on that same state. The
// destructor shuts the loop down first and removes the directory afterwards.
struct World {
    std::string dir;
    TestLoop loop;
    LogReaderPanel* panel = nullptr;
    World() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/zelm-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        Application::setPersistentDataPath(dir);
        Debug::SetConsoleOutput(false);
        loop.start({{"Bench", [this](Scene&) {
            GameObject::Create("Logger")->AddComponent<Logger>();
            GameObject::Create("ZELMSettings")->AddComponent<ZELMSettings>();
            auto* root = GameObject::Create("LogReader");
            panel = root->AddComponent<LogReaderPanel>();
            panel->_entriesContainer = GameObject::Create("Entries", root->transform())->transform();
            auto* tmpl = GameObject::Create("Row");
            tmpl->SetActive(false);
            panel->_entryPrefab = tmpl->AddComponent<LogReaderEntry>();
        }}});
        loop.step();
        for (int i = 0; i < 500; ++i) Debug::LogWarning("[Bench] filling the ring " + std::to_string(i));
    }
    ~World() {
        loop.shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

World& world() {
    static World w;
    return w;
}

void BM_KeptWarning(benchmark::State& state) {
    // Called for its effect alone: the first call builds the logger that the messages go to.
    world();
    for (auto _ : state) Debug::LogWarning("[Bench] a warning with some text in it");
}
BENCHMARK(BM_KeptWarning);

void BM_DroppedPlainMessage(benchmark::State& state) {
    world();
    for (auto _ : state) Debug::Log("[Bench] a plain message, verbose mode off");
}
BENCHMARK(BM_DroppedPlainMessage);

void BM_ReaderRefresh500(benchmark::State& state) {
    auto& w = world();
    // Each pass times the refresh together with a whole frame, so the figure includes the removal
    // of the old rows.
    for (auto _ : state) {
        w.panel->Refresh();
        w.loop.step();  // the replaced rows go at the end of the frame
    }
}
BENCHMARK(BM_ReaderRefresh500)->Unit(benchmark::kMillisecond);

void BM_SettingsSetter(benchmark::State& state) {
    world();
    float v = 0;
    for (auto _ : state) {
        ZELMSettings::Instance->SetMasterVolume(v);
        // The volume climbs by 0.01 to just past 0.9 and then drops to 0, so no two calls in a row
        // pass the same value.
        v = v > 0.9f ? 0 : v + 0.01f;
    }
}
BENCHMARK(BM_SettingsSetter)->Unit(benchmark::kMicrosecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
