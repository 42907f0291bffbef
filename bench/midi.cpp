// MIDI songs and file requests:
// - reading a standard MIDI file of about 1 MB;
// - rendering one second of audio while 32 organ notes sound, through the player's
//   sequencer, the synthesiser and the mixer ("x_realtime": seconds of audio a second of one core);
// - making the synthesiser and loading its SoundFont (TimGM6mb);
// - a file request of 16 MB: the time until it completes, and the main thread's share
//   ("main_ms": the call plus the frame in which it completes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "bench/bench_main.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/file_request.hpp"
#include "engine/base/files.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/midi/midi_file.hpp"
#include "engine/midi/midi_file_player.hpp"
#include "engine/midi/soundfont_synth.hpp"

using namespace engine;

namespace {

// Songs are composed in memory, turned into file bytes and either parsed directly or played
// through an offline mixer, while two further benchmarks load a SoundFont and a large file.
// Rendering and the file request share one engine, made by whichever runs first, so each has to
// leave it as the other expects: the player stopped and the clock deterministic. The rate here
// sets the audio system, the synthesiser and the number of frames that make one second.
constexpr int kRate = 48000;

// A note carries its own length in ticks, so callers add no separate event for its end. The
// velocity is the same for every note.
MidiEvent Note(std::int64_t tick, int channel, int key, std::int64_t duration) {
    MidiEvent e;
    e.kind = MidiEventKind::NoteOn;
    e.tick = tick;
    e.channel = static_cast<std::uint8_t>(channel);
    e.data1 = static_cast<std::uint8_t>(key);
    e.data2 = 90;
    e.durationTicks = duration;
    return e;
}

// Sixteen parts of running eighth notes with a controller now and then: about 1 MB.
std::vector<std::uint8_t> BigSong() {
    MidiSong song;
    // The second tempo starts at tick 192000, which is the 800th of the 7600 eighth-note steps, so
    // the reader meets a tempo change inside the song.
    song.tempos = {{0, 500000}, {480 * 400, 450000}};
    for (int p = 0; p < 16; ++p) {
        MidiPart part;
        part.name = "Part " + std::to_string(p);
        for (int i = 0; i < 7600; ++i) {
            // Keys stay within 40 to 87: for step 7 of part 3, (49 + 3) % 48 is 4, giving key 44.
            // Since 7 and 48 share no factor, a part passes through all 48 keys before repeating
            // one. Each note lasts 200 of its 240 ticks, so it ends before the next begins.
            part.events.push_back(Note(i * 240, p, 40 + (i * 7 + p) % 48, 200));
            // One step in sixteen adds a controller at the same tick as its note, 475 for each
            // part, with values running 0, 16, 32 up to 112 and round again.
            if (i % 16 == 0) {
                MidiEvent cc;
                cc.kind = MidiEventKind::ControlChange;
                cc.tick = i * 240;
                cc.channel = static_cast<std::uint8_t>(p);
                cc.data1 = 11;
                cc.data2 = static_cast<std::uint8_t>(i % 128);
                part.events.push_back(cc);
            }
        }
        song.parts.push_back(std::move(part));
    }
    return WriteMidiFile(song);
}

void BM_ReadMidiFileOfOneMegabyte(benchmark::State& state) {
    const auto bytes = BigSong();
    std::size_t events = 0;
    for (auto _ : state) {
        MidiFile f = ReadMidiFile(bytes);
        events = f.events.size();
        benchmark::DoNotOptimize(f.events.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["file_kB"] = static_cast<double>(bytes.size()) / 1024.0;
    state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_ReadMidiFileOfOneMegabyte)->Unit(benchmark::kMillisecond);

// One engine for the whole run, on the offline output; never shut down.
struct Bench {
    TestLoop loop{1.0f / 60.0f};
    MidiFilePlayer* player = nullptr;
    Bench() {
        AudioSystem::Install(AudioOutput::Offline, kRate);
        loop.start({{"Bench", [](Scene&) {}}});
        player = GameObject::Create("Player")->AddComponent<MidiFilePlayer>();
        // The wait ends on failure as well as on success, so a SoundFont that cannot be loaded
        // does not hang the run.
        while (!player->soundFont()->ready() && !player->soundFont()->failed()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            loop.step();
        }
    }
    static Bench& get() {
        static Bench* e = new Bench();
        return *e;
    }
};

void BM_RenderOneSecondWith32Notes(benchmark::State& state) {
    Bench& e = Bench::get();
    MidiSong song;
    MidiPart part;
    for (int ch = 0; ch < 2; ++ch) {
        MidiEvent organ;
        organ.kind = MidiEventKind::ProgramChange;
        organ.channel = static_cast<std::uint8_t>(ch);
        organ.data1 = 16;  // drawbar organ: notes hold their level
        part.events.push_back(organ);
        // Channel 0 takes the even keys 40 to 70 and channel 1 the odd keys 41 to 71, so the 32
        // notes are all different. The song sets no tempo; at MIDI's default of 120 quarter notes
        // a minute, 480 * 2 ticks are one second and each note lasts an hour, longer than the
        // timed rendering should need.
        for (int k = 0; k < 16; ++k) part.events.push_back(Note(0, ch, 40 + k * 2 + ch, 480 * 2 * 3600));
    }
    song.parts = {part};
    auto bytes = WriteMidiFile(song);
    e.player->SetSong(e.player->Load(bytes));
    if (!e.player->Play()) {
        state.SkipWithError("the player did not start");
        return;
    }
    AudioSystem& audio = AudioSystem::Get();
    // A tenth of a second is rendered untimed, so the start of the notes stays out of the
    // measurement.
    audio.Render(kRate / 10);
    for (auto _ : state) benchmark::DoNotOptimize(audio.Render(kRate).data());
    // One pass renders one second of audio, so passes per second of processor time is the
    // real-time factor: 20 passes in 0.5 s give 40.
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["synth_voices"] = e.player->soundFont()->synth()->activeVoices();
    e.player->Stop();
    audio.Render(512);
}
BENCHMARK(BM_RenderOneSecondWith32Notes)->Unit(benchmark::kMillisecond);

void BM_SoundFontLoad(benchmark::State& state) {
    const std::string path = midi_detail::SoundFontSynth::DefaultSoundFontPath();
    for (auto _ : state) {
        std::string error;
        // The synthesiser is released at the end of each pass, so its destruction is timed along
        // with the loading.
        auto synth = midi_detail::SoundFontSynth::Create(path, kRate, error);
        if (!synth) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(synth.get());
    }
}
BENCHMARK(BM_SoundFontLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FileRequestOf16Megabytes(benchmark::State& state) {
    Bench& e = Bench::get();
    const std::string path = (std::filesystem::temp_directory_path() / "zelm-bench-16mb.bin").string();
    {
        std::vector<std::uint8_t> bytes(16u << 20);
        // The fixed seed gives the same file contents on every run.
        std::mt19937 rng(1);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        File::WriteAllBytes(path, bytes);
    }
    Engine::instance().setDeterministicClock(false);  // completion as the read ends
    using clock = std::chrono::steady_clock;
    double mainSeconds = 0, worstMain = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        auto req = FileRequest::Get(path);
        double main = std::chrono::duration<double>(clock::now() - t0).count();
        while (!req->isDone()) {
            auto s0 = clock::now();
            e.loop.step();
            double step = std::chrono::duration<double>(clock::now() - s0).count();
            // Only the frame in which the request completes is added to the cost of the call; the
            // frames spent waiting are measured and dropped. With a call of 0.1 ms, three idle
            // frames and a completing frame of 0.3 ms, the share is 0.4 ms.
            if (req->isDone()) main += step;
            else std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!req->succeeded()) {
            state.SkipWithError(req->error().c_str());
            // Leaves the loop and not the function, so the clock is still restored and the file
            // removed.
            break;
        }
        benchmark::DoNotOptimize(req->bytes().data());
        mainSeconds += main;
        worstMain = std::max(worstMain, main);
    }
    Engine::instance().setDeterministicClock(true);
    std::filesystem::remove(path);
    // The lower bound of 1 avoids a division by zero when no pass was counted.
    state.counters["main_ms"] = mainSeconds * 1000.0 / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["worst_main_ms"] = worstMain * 1000.0;
}
// Most of a request's time is spent waiting, which processor time would not show, so wall time is
// reported.
BENCHMARK(BM_FileRequestOf16Megabytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
