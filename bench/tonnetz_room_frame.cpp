// The Tonnetz room ("2Tonnetz" as the museum builds it, with every system of the app, see
// room_world.hpp) while a song of the data set plays: the follower gliding from chord to chord,
// the TV camera following it into the menu's picture and the visitor riding along, drawn
// off-screen at 1280x720:
// - a frame without its picture: the loop's step with the drawing off, then the gathering for
//   the main camera as its pass does it;
// - whole off-screen frames, GPU finished ("fps").
// The song is started again whenever it has ended, outside the measured time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "rooms/planets/lmd_tonnetz_visualizer.hpp"
#include "rooms/planets/midi_song_player.hpp"
#include "rooms/planets/tonnetz_scene.hpp"

using namespace engine;
using namespace museum;

namespace {

struct Parts {
    LmdTonnetzVisualizer* vis = nullptr;
    LmdSongData* song = nullptr;
};
using World = bench::Room<Parts>;

void Play(World& w) {
    w.vis->StartRoutine(w.vis->PlaySong(w.song));
    w.loop.step(2);
}

World& world() {
    return World::Once({{{2, "2Tonnetz", BuildTonnetzScene}}}, [](World& w) {
        w.vis = LmdTonnetzVisualizer::Instance;
        // The data set and the SoundFont load on workers.
        for (int i = 0; i < 4000; ++i) {
            MidiSongPlayer* p = MidiSongPlayer::Instance();
            const bool ready = p && p->midiFilePlayer && p->midiFilePlayer->soundFontReady();
            if (ready && LmdJsonLoader::Instance && LmdJsonLoader::Instance->IsLoaded) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            w.loop.step();
        }
        for (auto& s : LmdJsonLoader::Instance->Songs)
            if (s->folderName == "Riemann_Steps") w.song = s.get();
        w.vis->SetCam2FromTV(true);
        w.vis->SetOnPath(true);
        Play(w);
        w.loop.step(30);
    });
}

// Inside the timing loop only: the benchmark library refuses a pause outside it.
void KeepPlaying(benchmark::State& state, World& w) {
    if (w.vis->isPlaying()) return;
    state.PauseTiming();
    Play(w);
    state.ResumeTiming();
}

void BM_SongPlayingFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    roombench::SimulatedFrames(state, w.loop, w.camera, [&] { KeepPlaying(state, w); });
    state.counters["playing"] = w.vis->isPlaying();
}
BENCHMARK(BM_SongPlayingFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond);

void BM_SongPlayingOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    roombench::OffscreenFrames(state, w.loop, w.render, [&] { KeepPlaying(state, w); });
    state.counters["playing"] = w.vis->isPlaying();
}
BENCHMARK(BM_SongPlayingOffscreen1280x720)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
