// The three planet rooms of the song and show family as the museum runs them (with every
// system of the app, see room_world.hpp), drawn off-screen at 1280x720:
// - room 11, the Zadara-4D room, while a song of the data set plays and turns the phase surface
//   chord by chord (the song started again whenever it has ended, outside the measured time);
// - room 7, the planet drawing, during a move of the whole drawing (every frame redraws its
//   notes, triads, lines and ball rows);
// - room 9, the planet show, running its loop.
// For each: a frame without its picture (the loop's step with the drawing off, then the
// gathering for the main camera as its pass does it), and whole off-screen frames, GPU
// finished ("fps").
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
#include "frame/records/planet_records.hpp"
#include "rooms/planets/draw_planet4d.hpp"
#include "rooms/planets/lmd_phases_visualizer.hpp"
#include "rooms/planets/midi_song_player.hpp"
#include "rooms/planets/phases4d_scene.hpp"
#include "rooms/planets/planet_draw_scene.hpp"
#include "rooms/planets/planet_show_scene.hpp"
#include "rooms/planets/planet_show.hpp"

using namespace engine;
using namespace museum;

namespace {

enum Room { Phases = 11, Drawing = 7, Show = 9 };

// Keeps the room at work between measured frames: the song playing in room 11, a move running
// in room 7.
void KeepGoing(Room room, bench::RoomWorld& w) {
    if (room == Phases) {
        auto* vis = FindObjectOfType<LmdPhasesVisualizer>();
        if (!vis || vis->IsPlaying() || !LmdJsonLoader::Instance) return;
        for (auto& s : LmdJsonLoader::Instance->Songs)
            if (s->folderName == "Riemann_Steps") {
                vis->StartRoutine(vis->PlaySong(s.get()));
                w.loop.step(10);
            }
    } else if (room == Drawing && !DodovuPilotP4D::isMoving) {
        // A long move, so that every measured frame redraws the whole drawing.
        DodovuPilotP4D::Alpha0 = DodovuPilotP4D::Alpha;
        DodovuPilotP4D::Theta0 = DodovuPilotP4D::Theta;
        DodovuPilotP4D::Alpha1 = DodovuPilotP4D::Alpha + 120;
        DodovuPilotP4D::Theta1 = DodovuPilotP4D::Theta + 90;
        DodovuPilotP4D::timeToGo = 1000;
        DodovuPilotP4D::fireAnimation = true;
        w.loop.step();
    }
}

bench::RoomWorld& Enter(Room room) {
    bench::RoomWorld& w = bench::RoomWorld::Get({{{Phases, "11Phases4D", BuildPhases4DScene},
                                                  {Drawing, "7PlanetDraw", BuildPlanetDrawScene},
                                                  {Show, "9PlanetShow", BuildPlanetShowScene}}});
    w.Load(room);
    // The data set and the SoundFont load on workers.
    for (int i = 0; room == Phases && i < 4000; ++i) {
        MidiSongPlayer* p = MidiSongPlayer::Instance();
        const bool ready = p && p->midiFilePlayer && p->midiFilePlayer->soundFontReady();
        if (ready && LmdJsonLoader::Instance && LmdJsonLoader::Instance->IsLoaded) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        w.loop.step();
    }
    KeepGoing(room, w);
    return w;
}

// Restarts the song or the move when it has ended, outside the measured time.
void Refresh(benchmark::State& state, Room room, bench::RoomWorld& w) {
    const bool idle = room == Phases ? !FindObjectOfType<LmdPhasesVisualizer>()->IsPlaying()
                                     : room == Drawing && !DodovuPilotP4D::isMoving;
    if (!idle) return;
    state.PauseTiming();
    KeepGoing(room, w);
    state.ResumeTiming();
}

void BM_FrameSimulationAndSubmission(benchmark::State& state) {
    const Room room = static_cast<Room>(state.range(0));
    bench::RoomWorld& w = Enter(room);
    roombench::SimulatedFrames(state, w.loop, Camera::main(), [&] { Refresh(state, room, w); });
    if (room == Phases) state.counters["playing"] = FindObjectOfType<LmdPhasesVisualizer>()->IsPlaying();
    if (room == Drawing) state.counters["moving"] = DodovuPilotP4D::isMoving;
}
BENCHMARK(BM_FrameSimulationAndSubmission)->Arg(Phases)->Arg(Drawing)->Arg(Show)->ArgName("room")->Unit(benchmark::kMillisecond);

void BM_Offscreen1280x720(benchmark::State& state) {
    const Room room = static_cast<Room>(state.range(0));
    bench::RoomWorld& w = Enter(room);
    roombench::OffscreenFrames(state, w.loop, w.render, [&] { Refresh(state, room, w); });
}
BENCHMARK(BM_Offscreen1280x720)->Arg(Phases)->Arg(Drawing)->Arg(Show)->ArgName("room")->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
