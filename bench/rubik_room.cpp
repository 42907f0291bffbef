// The Rubik room as the museum builds it ("14Rubik": the cube, its rays, the menu with the
// map; every system of a run, see room_world.hpp), drawn off-screen at 1280x720 on Mesa's
// software rasteriser:
// - a reading of the cube: 54 face rays, the six face lists and the map;
// - a named move from its start until it has settled (put down and read again), every frame
//   simulated, no camera drawing;
// - the manager's frame alone: the top face counted, twelve tone sources set, the readouts
//   written;
// - a frame of the room while sides keep turning and the whole cube rolls (so the face on top
//   and its tones change): every per-frame step, the mixer included, and the draw submission
//   (every renderer gathered for the main camera);
// - whole off-screen frames while sides keep turning, GPU finished ("fps").
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "engine/core/log.hpp"
#include "rooms/others/rubik/rubik_scene.hpp"

using namespace engine;
using namespace museum;

namespace {

using World = bench::Room<>;

World& world() {
    Debug::SetConsoleOutput(false);
    return World::Once({{{14, "14Rubik", BuildRubikScene}}}, [](World&) {});
}

// Keeps sides turning, and every 90 frames the whole cube a quarter on, while enabled.
class KeepTurning : public Component {
public:
    void Update() override {
        if (Automate::moveList.empty()) Automate::moveList = {"R", "R'", "U2", "F'", "F"};
        if (++frame_ % 90 == 0)
            if (auto* m = FindObjectOfType<GameManagerRubik>()) m->RotateBigCubeClick(frame_ % 180 ? "X+" : "Z-");
    }

private:
    int frame_ = 0;
};

KeepTurning* turning() {
    static Ref<KeepTurning> k;
    if (!k) {
        k = GameObject::Create("KeepTurning")->AddComponent<KeepTurning>();
        k->setEnabled(false);
    }
    return k.get();
}

void BM_ReadingTheCube(benchmark::State& state) {
    World& w = world();
    turning()->setEnabled(false);
    ReadCube* reader = FindObjectOfType<ReadCube>();
    CubeState* cube = FindObjectOfType<CubeState>();
    w.loop.runUntil([] { return !CubeState::Busy() && Automate::moveList.empty(); });
    for (auto _ : state) {
        reader->ReadState();
        benchmark::DoNotOptimize(cube->front.data());
    }
    state.counters["facelets"] = static_cast<double>(cube->GetStateString().size());
}
BENCHMARK(BM_ReadingTheCube)->Unit(benchmark::kMicrosecond);

void BM_ANamedMoveUntilSettled(benchmark::State& state) {
    World& w = world();
    turning()->setEnabled(false);
    w.loop.runUntil([] { return !CubeState::Busy() && Automate::moveList.empty(); });
    w.camera->setEnabled(false);
    long frames = 0, moves = 0;
    for (auto _ : state) {
        Automate::moveList = {moves % 2 ? "R'" : "R"};
        w.loop.step();
        ++frames;
        while (CubeState::Busy()) {
            w.loop.step();
            ++frames;
        }
        ++moves;
    }
    w.camera->setEnabled(true);
    state.counters["frames_per_move"] = static_cast<double>(frames) / static_cast<double>(moves);
}
BENCHMARK(BM_ANamedMoveUntilSettled)->Unit(benchmark::kMillisecond);

void BM_TonesAndReadouts(benchmark::State& state) {
    World& w = world();
    GameManagerRubik* m = FindObjectOfType<GameManagerRubik>();
    for (auto _ : state) m->Update();
    state.counters["tones"] = m->activeToneCount();
    (void)w;
}
BENCHMARK(BM_TonesAndReadouts)->Unit(benchmark::kMicrosecond);

void BM_TurningRoomFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    turning()->setEnabled(true);
    roombench::SimulatedFrames(state, w.loop, w.camera);
}
BENCHMARK(BM_TurningRoomFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond);

void BM_TurningRoomOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    turning()->setEnabled(true);
    roombench::OffscreenFrames(state, w.loop, w.render);
}
BENCHMARK(BM_TurningRoomOffscreen1280x720)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
