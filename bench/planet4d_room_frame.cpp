// The Zazuze-4Z room ("4Planet4D" as the museum runs it, with every system of the app, see
// room_world.hpp) drawn off-screen at 1280x720, with every family of balls the room state can
// show at once: in the mode of notes and chords the P, L and J balls with the six generalised
// Tonnetze (2,160 balls), in the JQZ mode the three partner families with the Tonnetze (1,920),
// the planet lines on:
// - a frame of a move (the drawing turns, so every note, chord, line and shown ball is placed
//   through the surface map): the loop's step with the camera off, then the gathering of every
//   renderer for the main camera, as the drawing pass does it;
// - a forced redraw (with the chord map it logs);
// - whole off-screen frames of a move, GPU finished ("fps");
// - a frame of the random walk in the chicken-wire view (P, L and R balls), its tones sounding
//   through the path player in every frame, with the room's menu open: simulation and
//   submission, as above;
// - a frame with a MIDI song of the data set playing on the planets, started from its card on
//   the room's song tab, which stays open with its read-outs: the same;
// - a frame with the visitor's own song playing (the demo song folder the build makes, copied
//   into the run's Songs folder), started from its card on the "My songs" tab, in the room's
//   opening view, the torus stepping to its rows and the random walk on: simulation and
//   submission, and whole off-screen frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "frame/records/planet_records.hpp"
#include "rooms/planets/draw_any.hpp"
#include "rooms/planets/game_manager_p4d.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/lmd_path_player.hpp"
#include "rooms/planets/lmd_planet_gui.hpp"
#include "rooms/planets/lmd_songs.hpp"
#include "rooms/planets/midi_song_player.hpp"
#include "rooms/planets/planet4d_scene.hpp"
#include "rooms/planets/song_manager.hpp"
#include "engine/ui/kit/kit_widgets.hpp"

using namespace engine;
using namespace museum;
using Pilot = DodovuPilotP4D;

namespace {

struct Parts {
    DrawAny* draw = nullptr;
};
using World = bench::Room<Parts>;

World& world() {
    return World::Once({{{4, "4Planet4D", BuildPlanet4DScene}}}, [](World& w) {
        // The demo song, in place before the room lists its Songs folder (two seconds in).
        namespace fs = std::filesystem;
        const fs::path demo = fs::path(SongManager::SongsPath()) / "Demo_Triads";
        std::error_code ec;
        fs::remove_all(demo, ec);
        fs::create_directories(demo.parent_path(), ec);
        fs::copy(fs::path(ZELM_BUILD_DIR) / "generated/demo_songs/Demo_Triads", demo, fs::copy_options::recursive, ec);
        w.draw = FindObjectOfType<DrawAny>();
    });
}

// Every family the mode lets show, and the planet lines (the chord lines have no switch in the
// room).
void ShowEverything(int mode) {
    Pilot::currentMode = mode;
    for (bool* f : {&Pilot::showPBalls, &Pilot::showLBalls, &Pilot::showRBalls, &Pilot::showJBalls, &Pilot::showT1Balls,
                    &Pilot::showT2aBalls, &Pilot::showT2bBalls, &Pilot::showT3Balls, &Pilot::showT4Balls,
                    &Pilot::showT5Balls, &Pilot::showPlanetLines})
        *f = true;
    Pilot::forceRedraw = true;
    world().loop.step(2);
}

// Keeps a long move going.
void KeepMoving() {
    if (Pilot::isMoving) return;
    Pilot::Alpha0 = Pilot::Alpha;
    Pilot::Theta0 = Pilot::Theta;
    Pilot::Alpha1 = Pilot::Alpha + 120;
    Pilot::Theta1 = Pilot::Theta + 90;
    Pilot::timeToGo = 1000;
    Pilot::fireAnimation = true;
}

void BM_MoveFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    ShowEverything(static_cast<int>(state.range(0)));
    roombench::SimulatedFrames(state, w.loop, w.camera, KeepMoving);
    state.counters["balls"] = w.draw->ActiveBallCount();
}
BENCHMARK(BM_MoveFrameSimulationAndSubmission)->Arg(1)->Arg(6)->ArgName("mode")->Unit(benchmark::kMillisecond);

void BM_ForcedRedraw(benchmark::State& state) {
    World& w = world();
    ShowEverything(1);
    for (auto _ : state) w.draw->forceRedraw();
    state.counters["balls"] = w.draw->ActiveBallCount();
}
BENCHMARK(BM_ForcedRedraw)->Unit(benchmark::kMillisecond);

void BM_MoveOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    ShowEverything(static_cast<int>(state.range(0)));
    roombench::OffscreenFrames(state, w.loop, w.render, KeepMoving);
    state.counters["balls"] = w.draw->ActiveBallCount();
}
BENCHMARK(BM_MoveOffscreen1280x720)->Arg(1)->Arg(6)->ArgName("mode")->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_WalkFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    for (bool* f : {&Pilot::showJBalls, &Pilot::showT1Balls, &Pilot::showT2aBalls, &Pilot::showT2bBalls, &Pilot::showT3Balls,
                    &Pilot::showT4Balls, &Pilot::showT5Balls, &Pilot::showPlanetLines, &Pilot::showPLines,
                    &Pilot::showLLines, &Pilot::showRLines})
        *f = false;
    Pilot::showPBalls = Pilot::showLBalls = Pilot::showRBalls = true;
    Pilot::currentMode = 2;
    Pilot::forceRedraw = true;
    auto* gm = FindObjectOfType<GameManagerP4D>();
    if (!gm->randomWalk) gm->RandomMove_Clicked();
    w.loop.step(2);
    // The walk's tones sound in every measured frame: a chord a second, as the walk's arrivals.
    auto* player = FindObjectOfType<LmdPathPlayer>();
    long items = 0, frame = 0;
    int voices = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) player->PlayWalkChord(static_cast<int>(frame / 60) % 12, false);
        items = roombench::SimulateAndSubmit(w.loop, w.camera);
        voices = std::max(voices, AudioSystem::Get().voicesInUse());
    }
    state.counters["balls"] = w.draw->ActiveBallCount();
    state.counters["draw_items"] = static_cast<double>(items);
    state.counters["voices"] = voices;
}
BENCHMARK(BM_WalkFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond)->MinTime(4);

// A frame with a MIDI song of the data set playing on the planets (the visualiser firing its
// chords by the song player's clock, the SoundFont synthesising), the menu open on the song tab
// (its time, chord, strip and angle read-outs).
void BM_SongFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    auto* gm = FindObjectOfType<GameManagerP4D>();
    LmdPlanetVisualizer* viz = LmdPlanetVisualizer::Instance;
    MidiSongPlayer* player = MidiSongPlayer::Instance();
    LmdPlanetGUI* gui = gm ? gm->lmdPlanetGUI.get() : nullptr;
    if (!gui || !viz || !player) {
        state.SkipWithError("the room has no song panel");
        return;
    }
    gm->randomWalk = false;
    for (int i = 0; i < 300 && !gui->listPopulated; ++i) w.loop.step();
    for (int i = 0; i < 2000 && !player->SoundFontSettled(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        w.loop.step();
    }
    bool found = false;
    if (LmdJsonLoader* loader = LmdJsonLoader::Instance)
        for (const auto& s : loader->Songs) found = found || s->folderName == "Riemann_Steps";
    if (!found || !player->midiFilePlayer->soundFontReady()) {
        state.SkipWithError("no song or no SoundFont");
        return;
    }
    gm->theGUI->SelectItemQX("ItemMidiSongs");
    w.loop.step(2);
    long items = 0;
    for (auto _ : state) {
        if (!viz->IsPlaying()) {
            state.PauseTiming();
            Vodavi::lastButtonName = "Riemann_Steps";
            Vodavi::HorizontalMovieCardClicked = true;
            for (int i = 0; i < 120 && !viz->IsPlaying(); ++i) w.loop.step();
            if (!viz->IsPlaying()) {
                state.SkipWithError("the song did not start");
                break;
            }
            state.ResumeTiming();
        }
        items = roombench::SimulateAndSubmit(w.loop, w.camera);
    }
    viz->StopPlayback();
    state.counters["draw_items"] = static_cast<double>(items);
    state.counters["voices"] = AudioSystem::Get().voicesInUse();
}
BENCHMARK(BM_SongFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond)->MinTime(4);

// The visitor's own song from its card, the walk switched on after the click (which stops it);
// started again whenever it ends. False when it cannot play.
bool KeepRecordedSongPlaying(benchmark::State& state, World& w, SongManager* songs, GameManagerP4D* gm) {
    if (w.draw->songPlaying && songs->IsSongPlaying()) return true;
    state.PauseTiming();
    GameObject* card = GameObject::Find("Song card Demo_Triads");
    auto* item = card ? card->GetComponent<ui::kit::CardItem>() : nullptr;
    if (item) item->Click();
    for (int i = 0; i < 120 && !(w.draw->songPlaying && songs->IsSongPlaying()); ++i) w.loop.step();
    if (!gm->randomWalk) gm->RandomMove_Clicked();
    state.ResumeTiming();
    return item && w.draw->songPlaying && songs->IsSongPlaying();
}

// Ready when the room has listed the demo song and loaded its recording; the "My songs" tab open.
SongManager* RecordedSongRoom(benchmark::State& state, World& w) {
    auto* songs = FindObjectOfType<SongManager>();
    for (int i = 0; i < 400 && songs && !(songs->menuLoaded && songs->soundLoaded); ++i) w.loop.step();
    if (!songs || songs->songsList != std::vector<std::string>{"Demo_Triads"} || !songs->soundLoaded) {
        state.SkipWithError("no demo song (the build makes it in generated/demo_songs)");
        return nullptr;
    }
    auto* gm = FindObjectOfType<GameManagerP4D>();
    gm->theGUI->SelectItemQX("ItemSongsFolder");
    // The room's opening view: notes and triads with their P, L and R rows of balls.
    for (bool* f : {&Pilot::showJBalls, &Pilot::showT1Balls, &Pilot::showT2aBalls, &Pilot::showT2bBalls, &Pilot::showT3Balls,
                    &Pilot::showT4Balls, &Pilot::showT5Balls, &Pilot::showPlanetLines, &Pilot::showPLines,
                    &Pilot::showLLines, &Pilot::showRLines})
        *f = false;
    Pilot::showPBalls = Pilot::showLBalls = Pilot::showRBalls = true;
    Pilot::currentMode = 1;
    Pilot::forceRedraw = true;
    w.loop.step(2);
    return songs;
}

void BM_RecordedSongFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    SongManager* songs = RecordedSongRoom(state, w);
    if (!songs) return;
    auto* gm = FindObjectOfType<GameManagerP4D>();
    long items = 0, frames = 0, moving = 0;
    for (auto _ : state) {
        if (!KeepRecordedSongPlaying(state, w, songs, gm)) {
            state.SkipWithError("the song did not start");
            break;
        }
        items = roombench::SimulateAndSubmit(w.loop, w.camera);
        ++frames;
        if (Pilot::isMoving) ++moving;
    }
    state.counters["draw_items"] = static_cast<double>(items);
    state.counters["moving_share"] = frames ? static_cast<double>(moving) / static_cast<double>(frames) : 0;
    state.counters["voices"] = AudioSystem::Get().voicesInUse();
    state.counters["balls"] = w.draw->ActiveBallCount();
}
BENCHMARK(BM_RecordedSongFrameSimulationAndSubmission)->Unit(benchmark::kMillisecond)->MinTime(4);

void BM_RecordedSongOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    SongManager* songs = RecordedSongRoom(state, w);
    if (!songs) return;
    auto* gm = FindObjectOfType<GameManagerP4D>();
    roombench::OffscreenFrames(state, w.loop, w.render, [&] {
        if (!KeepRecordedSongPlaying(state, w, songs, gm)) state.SkipWithError("the song did not start");
    });
}
BENCHMARK(BM_RecordedSongOffscreen1280x720)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
