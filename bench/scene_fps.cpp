// The drawing rate of every scene as a user runs it, beside a trivial scene in the same run:
// `zelm --headless --scene N --frames 600 --screenshot F` against the same run of 60 frames
// (start-up and the first frames cancel out: the difference is 540 drawn frames), for the
// museum's twenty scenes at 1280x720 and the three phone editions' programs in their 450x1000
// window. Just before and after each pair of runs this program draws a trivial 1280x720 scene
// itself (three flat-coloured discs turning on a plain background, like a gears demo) for about
// half a second: "fps" is the scene's rate, "trivial_fps" the trivial scene's at that moment
// (the mean of the two), and "ratio" the one over the other, which changes less with the
// machine's load than either rate. "cpu_ms" is the processor time of a frame (all the program's
// threads, the rasteriser's too), "trivial_cpu_ms" the trivial scene's, and "cpu_ratio" the
// trivial scene's over the scene's: the work of a frame, which a loaded machine changes least.
//
// Set LP_NUM_THREADS (two rasteriser threads unless it is set) before running; repetitions
// (--benchmark_repetitions=3) give the medians. ZELM_FPS_APP_DIR runs the programs of another
// build (another folder of zelm and the editions' programs) against the same trivial scene.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/child_run.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderers.hpp"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {
namespace fs = std::filesystem;

constexpr int kShortRun = 60;
constexpr int kLongRun = 600;

struct Case {
    std::string name;
    int scene;            // build index, for the museum's program
    std::string program;  // the program in the app's folder
};

std::vector<Case> Cases() {
    const char* names[] = {"0Main",       "1Orbifold",      "2Tonnetz",       "3ChordGraph",    "4Planet4D",
                           "5CubeDance",  "6.Theater",      "7PlanetDraw",    "8Moebius",       "9PlanetShow",
                           "10Voices",    "11Phases4D",     "12Ent",          "13Pi",           "14Rubik",
                           "15Compass",   "QuastelCompass", "17RizezOvorido", "PELVOPi",        "OmbrixRizezOvorido"};
    std::vector<Case> cases;
    for (int i = 0; i < 20; ++i) cases.push_back({names[i], i, "zelm"});
    for (const char* p : {"zelm-quastel", "zelm-pelvo", "zelm-ombrix"}) cases.push_back({p, -1, p});
    return cases;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; }

// The processor seconds of this process so far (every thread, the rasteriser's too).
double OwnCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

fs::path AppDir() {
    const char* other = std::getenv("ZELM_FPS_APP_DIR");
    return other && *other ? fs::path(other) : fs::path(ZELM_APP_DIR);
}

// One run of the program: the seconds from start to exit, and the processor seconds of all its
// threads (negative when it failed).
struct Run {
    double seconds = -1, cpu = -1;
};

Run RunProgram(const Case& c, int frames) {
    const fs::path dir = fs::temp_directory_path() / ("zelm-bench-fps-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> args{(AppDir() / c.program).string(), "--headless", "--frames",
                                  std::to_string(frames), "--seed", "7", "--data", (dir / "data").string(),
                                  "--screenshot", (dir / "shot.png").string()};
    if (c.scene >= 0) args.insert(args.end(), {"--scene", std::to_string(c.scene)});
    const auto start = Clock::now();
    rusage usage{};
    const bool ok = benchsupport::RunQuietly(std::move(args), usage);
    Run r;
    if (ok) {
        r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        r.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    }
    fs::remove_all(dir);
    return r;
}

// The trivial scene, drawn in this process.
struct Trivial {
    TestLoop loop;
    RenderSystem* render = nullptr;
    std::vector<Transform*> discs;

    Trivial() {
        auto rs = RenderSystem::CreateOffscreen(1280, 720);
        render = rs.get();
        Engine::instance().addSystem(std::move(rs));
        loop.start({{"Trivial", [this](Scene&) {
                         auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
                         cam->gameObject()->setTag("MainCamera");
                         cam->clearFlags = CameraClearFlags::SolidColor;
                         cam->backgroundColor = Vector4(0, 0, 0, 1);
                         cam->transform()->setPosition({0, 0, -20});
                         const Color colours[] = {{0.8f, 0.1f, 0, 1}, {0, 0.8f, 0.2f, 1}, {0.2f, 0.2f, 1, 1}};
                         const Vector3 places[] = {{-4.5f, -3, 0}, {4, -3, 0}, {-4.5f, 5, 0}};
                         for (int i = 0; i < 3; ++i) {
                             auto* disc = CreatePrimitive(PrimitiveType::Cylinder);
                             auto m = std::make_shared<Material>("Unlit/Color");
                             m->setColor(colours[i]);
                             disc->GetComponent<MeshRenderer>()->setSharedMaterial(m);
                             disc->transform()->setPosition(places[i]);
                             disc->transform()->setLocalScale({8.0f - 2 * i, 0.5f, 8.0f - 2 * i});
                             discs.push_back(disc->transform());
                         }
                     }}});
        loop.step(5);
    }

    // Frames drawn as the app draws them off-screen (each frame waits only for the one before
    // the last), over about `seconds`: frames a second, and processor milliseconds a frame.
    std::pair<double, double> measure(double seconds) {
        render->finishGpu();
        const auto start = Clock::now();
        const double cpu = OwnCpuSeconds();
        int frames = 0;
        double elapsed = 0;
        while (elapsed < seconds) {
            for (std::size_t i = 0; i < discs.size(); ++i)
                discs[i]->setEulerAngles({90, (i % 2 ? -2.0f : 2.0f) * frames, 0});
            loop.step();
            ++frames;
            if (frames % 10 == 0) elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        }
        render->finishGpu();
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        return {frames / elapsed, (OwnCpuSeconds() - cpu) * 1000 / frames};
    }
};

Trivial& trivial() {
    static Trivial* t = new Trivial();
    return *t;
}

void BM_SceneOffscreen(benchmark::State& state, const Case& c) {
    double fps = 0, cpu = 0, reference = 0, referenceCpu = 0;
    for (auto _ : state) {
        const auto [fpsBefore, cpuBefore] = trivial().measure(0.5);
        const Run shortRun = RunProgram(c, kShortRun);
        const Run longRun = RunProgram(c, kLongRun);
        const auto [fpsAfter, cpuAfter] = trivial().measure(0.5);
        if (shortRun.seconds < 0 || longRun.seconds < 0 || longRun.seconds <= shortRun.seconds) {
            state.SkipWithError("the program did not finish its run");
            return;
        }
        fps = (kLongRun - kShortRun) / (longRun.seconds - shortRun.seconds);
        cpu = (longRun.cpu - shortRun.cpu) * 1000 / (kLongRun - kShortRun);
        reference = (fpsBefore + fpsAfter) / 2;
        referenceCpu = (cpuBefore + cpuAfter) / 2;
        state.SetIterationTime(longRun.seconds - shortRun.seconds);
    }
    state.counters["fps"] = fps;
    state.counters["trivial_fps"] = reference;
    state.counters["ratio"] = reference > 0 ? fps / reference : 0;
    state.counters["cpu_ms"] = cpu;
    state.counters["trivial_cpu_ms"] = referenceCpu;
    state.counters["cpu_ratio"] = cpu > 0 ? referenceCpu / cpu : 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("ZELM_QUIET", "1", 0);
    for (const Case& c : Cases())
        benchmark::RegisterBenchmark(("BM_SceneOffscreen/" + c.name).c_str(), BM_SceneOffscreen, c)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
