// Theater: the content tests run when a video starts (the HEVC scan and the spherical
// markers, on files of 1 MiB and 256 MiB: both read a bounded prefix, so the time must not
// grow with the file), and the library's listing of an external folder of 200 videos with
// side files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_main.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/ui/kit/kit_widgets.hpp"
#include "rooms/theater/populate_theater.hpp"
#include "rooms/theater/theater_controller.hpp"

using namespace engine;
using namespace museum;
namespace fs = std::filesystem;

namespace {

std::string Scratch() {
    static const std::string dir = [] {
        std::string d = (fs::temp_directory_path() / "zelm-bench-theater").string();
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// A file of `mib` MiB (sparse beyond its first bytes) without any marker.
std::string BigFile(int mib) {
    const std::string f = Scratch() + "/film" + std::to_string(mib) + ".mp4";
    if (!fs::exists(f)) {
        std::ofstream(f, std::ios::binary) << "....ftypisom....moov";
        fs::resize_file(f, static_cast<std::uintmax_t>(mib) << 20);
    }
    return f;
}

void BM_HevcScan(benchmark::State& state) {
    const std::string f = BigFile(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(TheaterControllerV3::IsHevcFile(f));
}
BENCHMARK(BM_HevcScan)->Arg(1)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_Detect360ByMarkers(benchmark::State& state) {
    const std::string f = BigFile(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(TheaterControllerV3::Detect360(f));
}
BENCHMARK(BM_Detect360ByMarkers)->Arg(1)->Arg(256)->Unit(benchmark::kMicrosecond);

// The library of 200 external files, each with an info file, in a scene of its own, made
// once: the engine starts once per process, so later runs and repetitions reuse it.
struct Library {
    TestLoop loop;
    PopulateTheater* library = nullptr;
};

Library& library() {
    static Library* made = [] {
        const std::string root = Scratch() + "/videos";
        for (int i = 0; i < 200; ++i) {
            const std::string f = root + "/flat/film" + std::to_string(i) + ".mp4";
            fs::create_directories(fs::path(f).parent_path());
            std::ofstream(f) << "v";
            std::ofstream(f + ".info") << "Resolution: 1920x1080\nDuration: 1:00\nCodec: h264\n";
        }
        auto* l = new Library();
        l->loop.start({{"S", [l, root](Scene&) {
                            l->library = GameObject::Create("Library")->AddComponent<PopulateTheater>();
                            l->library->cardListManagerFlat = GameObject::Create("Flat")->AddComponent<ui::kit::CardList>();
                            l->library->externalVideosRoot = root;
                            l->library->logToConsole = false;
                        }}});
        l->loop.step();
        return l;
    }();
    return *made;
}

// Both tabs from the built-in clips and the 200 external files.
void BM_ScanFolder(benchmark::State& state) {
    Library& l = library();
    for (auto _ : state) {
        l.library->ScanAndPopulate();
        l.loop.step();   // the removed cards go
    }
    state.counters["cards"] = static_cast<double>(l.library->videoPathsFlat.size());
}
BENCHMARK(BM_ScanFolder)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

ZELM_BENCHMARK_MAIN();
