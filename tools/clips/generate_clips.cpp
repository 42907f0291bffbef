// Makes the museum's synthesised clips: Shepard tones for the twelve pitch classes,
// piano-like, organ, harp and plucked notes per pitch class, clicks, ticks and two interface
// sounds, looping planet tones, background loops of exactly 4.0 s (two bars at 120 bpm), and the
// instruments of the tiling room's two sound sets, and the hat's four Shepard sets (harp, piano,
// a reed-like "Brevan" and organ: each partial of the timbre sounds in every octave under the
// Shepard tones' envelope, so the twelve samples name pitch classes, not notes). Everything is computed from fixed formulas, so a
// build gives the same files every time. The note timbres are in timbres.hpp, which the music
// video's generator mixes too.
//
//   generate_clips <resources folder>
//
// Writes Audio/<Kind>/<Kind>_NN.wav (NN = pitch class 00..11), Audio/Clicks/*.wav (clicks,
// ticks, a refusal and a fill chime), Audio/Loops/Loop_NN.wav, the Ent room's planet loops
// Audio/Ent/PNN.wav (NN = planet 00..23), Audio/RizezOvorido/<Set>_<Instrument>_<Ring>.wav and
// Audio/HatShepard/<Timbre>_NN.wav, the tiling edition's bookend Audio/RizezOvorido/OmbrixStar.wav,
// 16-bit PCM at 48 kHz.
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "rooms/chordgraph/tetraquark_chords.hpp"
#include "rooms/chordgraph/tristan_tables.hpp"
#include "timbres.hpp"
#include "tools/phase_tables/phase_sets.hpp"

namespace fs = std::filesystem;

namespace {

using timbres::Additive;
using timbres::AddSine;
using timbres::Harp;
using timbres::kRate;
using timbres::kTwoPi;
using timbres::Lcg;
using timbres::Normalise;
using timbres::NoteHz;
using timbres::Organ;
using timbres::Partials;
using timbres::Piano;
using timbres::Pluck;
using timbres::Sound;

bool Write(const fs::path& file, const Sound& s) {
    fs::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = s.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sf) {
        std::fprintf(stderr, "generate_clips: cannot write %s: %s\n", file.c_str(), sf_strerror(nullptr));
        return false;
    }
    sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_writef_float(sf, s.data.data(), static_cast<sf_count_t>(s.frames()));
    sf_close(sf);
    return true;
}

// ---------------------------------------------------------------- Shepard tones
// Octave-spaced partials of one pitch class under a Gaussian envelope over log
// frequency. Each partial is rounded to a whole number of cycles in the clip, so the
// clip loops without a click.
Sound Shepard(int pc) {
    const double seconds = 4.0;
    const int n = static_cast<int>(seconds * kRate);
    const double base = NoteHz(12 + pc);  // C0 .. B0
    const double centre = std::log2(330.0), sigma = 1.25;
    Sound s;
    s.data.assign(static_cast<std::size_t>(n), 0.0f);
    for (int k = 0; k < 10; ++k) {
        double hz = base * std::pow(2.0, k);
        if (hz < 20.0 || hz > 12000.0) continue;
        double z = (std::log2(hz) - centre) / sigma;
        double w = std::exp(-0.5 * z * z);
        if (w < 1e-3) continue;
        double cycles = std::round(hz * seconds);  // whole cycles in the clip
        AddSine(s.data, kTwoPi * cycles / n, 0.7 * k, w, 1.0);
    }
    Normalise(s, 0.5f);
    return s;
}

// The hat's Shepard sets: the timbre's partials on every octave of the pitch class, weighted
// by the same envelope over log frequency as the Shepard tones, 3.5 s long.
struct HatTimbre {
    const char* key;
    Partials partials;
    double attack, release;
};

std::vector<HatTimbre> HatTimbres() {
    static const double drawbar[] = {0, 1.0, 0.7, 0.5, 0.45, 0, 0.25};
    return {{"Harp",
             {6, [](int k) { return std::abs(std::sin(k * M_PI * 0.28)) / std::pow(k, 1.5); },
              [](int k) { return 2.2 / (1.0 + 0.6 * (k - 1)); }},
             0.002, 0.1},
            {"Piano",
             {6, [](int k) { return 1.0 / std::pow(k, 1.3); }, [](int k) { return 1.6 / (1.0 + 0.45 * (k - 1)); },
              0.0004},
             0.003, 0.08},
            {"Brevan",
             {7, [](int k) { return k % 2 == 1 ? 1.0 / k : 0.08 / k; }, [](int k) { return 6.0 / k; }},
             0.06, 0.12},
            {"Organ", {6, [](int k) { return drawbar[k]; }, [](int) { return 1e9; }}, 0.015, 0.08}};
}

Sound HatShepard(const HatTimbre& timbre, int pc) {
    const double seconds = 3.5;
    const double base = NoteHz(12 + pc);  // C0 .. B0
    const double centre = std::log2(330.0), sigma = 1.25;
    Sound s;
    s.data.assign(static_cast<std::size_t>(seconds * kRate), 0.0f);
    for (int k = 0; k < 10; ++k) {
        const double hz = base * std::pow(2.0, k);
        if (hz < 20.0 || hz > 6000.0) continue;
        const double z = (std::log2(hz) - centre) / sigma;
        const double w = std::exp(-0.5 * z * z);
        if (w < 1e-3) continue;
        const Sound octave = Additive(hz, seconds, timbre.partials, timbre.attack, timbre.release, 1.0f);
        for (std::size_t i = 0; i < s.data.size() && i < octave.data.size(); ++i)
            s.data[i] += static_cast<float>(w) * octave.data[i];
    }
    Normalise(s, 0.5f);
    return s;
}

// ---------------------------------------------------------------- planet loops
// The Ent room's planets: a soft tone of pitch class pc, loop-ready (every partial a whole
// number of cycles in the clip), an octave higher for the second grid (planets 12 to 23).
Sound PlanetLoop(int planet) {
    const double seconds = 2.0;
    const int n = static_cast<int>(seconds * kRate);
    const double f0 = NoteHz(60 + planet % 12 + (planet >= 12 ? 12 : 0));
    Sound s;
    s.data.assign(static_cast<std::size_t>(n), 0.0f);
    const double amps[3] = {1.0, 0.35, 0.12};
    for (int k = 0; k < 3; ++k) {
        const double cycles = std::round(f0 * (k + 1) * seconds);
        AddSine(s.data, kTwoPi * cycles / n, 0.0, amps[k], 1.0);
    }
    // A slow swell, one whole cycle a loop.
    for (int i = 0; i < n; ++i)
        s.data[static_cast<std::size_t>(i)] *= static_cast<float>(0.8 + 0.2 * std::cos(kTwoPi * i / n));
    Normalise(s, 0.4f);
    return s;
}

// ---------------------------------------------------------------- clicks and ticks
Sound Burst(double hz, double seconds, double decay, float peak, double noise) {
    const int n = static_cast<int>(seconds * kRate);
    Sound s;
    s.data.resize(static_cast<std::size_t>(n));
    Lcg rnd;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::exp(-t / decay) * std::min(1.0, i / 24.0);
        double v = (1.0 - noise) * std::sin(kTwoPi * hz * t) + noise * rnd.next();
        s.data[static_cast<std::size_t>(i)] = static_cast<float>(env * v);
    }
    s.data.back() = 0.0f;
    Normalise(s, peak);
    return s;
}

// A refused click: two short, reedy tones falling a fourth.
Sound ErrorBuzz() {
    Partials reed{9, [](int k) { return k % 2 ? 1.0 / k : 0.35 / k; }, [](int) { return 1e9; }};
    Sound a = Additive(233.08, 0.11, reed, 0.004, 0.03, 0.5f);
    Sound b = Additive(174.61, 0.16, reed, 0.004, 0.06, 0.5f);
    Sound s;
    const std::size_t gap = kRate / 50;
    s.data.assign(a.data.size() + gap + b.data.size(), 0.0f);
    std::copy(a.data.begin(), a.data.end(), s.data.begin());
    std::copy(b.data.begin(), b.data.end(), s.data.begin() + static_cast<std::ptrdiff_t>(a.data.size() + gap));
    return s;
}

// One backward turn played back: a soft bell rising a fifth.
Sound FillChime() {
    Partials bell{5, [](int k) { return 1.0 / (k * k); }, [](int k) { return 0.35 / k; }, 0.002};
    Sound a = Additive(NoteHz(76), 0.45, bell, 0.003, 0.1, 0.4f);
    Sound b = Additive(NoteHz(83), 0.6, bell, 0.003, 0.15, 0.4f);
    Sound s;
    const std::size_t offset = kRate / 12;
    s.data.assign(offset + b.data.size(), 0.0f);
    for (std::size_t i = 0; i < a.data.size(); ++i) s.data[i] += a.data[i];
    for (std::size_t i = 0; i < b.data.size(); ++i) s.data[offset + i] += b.data[i];
    Normalise(s, 0.45f);
    return s;
}

// ---------------------------------------------------------------- the Zadara-4D song
// The recording of the phase room's first built-in song: each row's set sounds from the
// row's time to the next row's, as soft organ chords a fifth below middle C to the octave
// above, with 40 ms ramps at each change; two seconds of silence after the last row.
Sound Dremont() {
    const std::vector<phasesets::SongRow> rows = phasesets::FirstSong();
    const double total = static_cast<double>(rows.back().time) + 2.0;
    Sound s;
    s.data.assign(static_cast<std::size_t>(total * kRate), 0.0f);
    const double ramp = 0.04;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const double t0 = rows[i].time, t1 = rows[i + 1].time;
        const auto n0 = static_cast<std::size_t>(t0 * kRate), n1 = static_cast<std::size_t>(t1 * kRate);
        for (int pc : rows[i].pcs) {
            const double hz = NoteHz(55 + (pc + 5) % 12);
            for (int k = 1; k <= 4; ++k) {
                const double step = kTwoPi * hz * k / kRate, amp = 0.5 / (k * k);
                for (std::size_t n = n0; n < n1 && n < s.data.size(); ++n) {
                    const double t = static_cast<double>(n - n0) / kRate, left = t1 - t0 - t;
                    const double g = std::min({1.0, t / ramp, left / ramp});
                    s.data[n] += static_cast<float>(amp * g * std::sin(step * static_cast<double>(n)));
                }
            }
        }
    }
    Normalise(s, 0.5f);
    return s;
}

// ---------------------------------------------------------------- loops
// A loop is rendered round a circle: what a note rings on past the end comes back in at
// the start, so the loop joins itself without a seam.
struct Loop {
    int n = static_cast<int>(4.0 * kRate);  // two bars at 120 bpm
    Sound s;
    Loop() {
        s.channels = 2;
        s.data.assign(static_cast<std::size_t>(n) * 2, 0.0f);
    }
    // Adds a note sound at beat `beat` (0..8), panned -1..1.
    void add(const Sound& note, double beat, float gain, float pan) {
        int at = static_cast<int>(std::lround(beat * 0.5 * kRate));
        float l = gain * std::min(1.0f, 1.0f - pan), r = gain * std::min(1.0f, 1.0f + pan);
        for (std::size_t i = 0; i < note.frames(); ++i) {
            std::size_t f = (static_cast<std::size_t>(at) + i) % static_cast<std::size_t>(n);
            s.data[2 * f] += note.data[i] * l;
            s.data[2 * f + 1] += note.data[i] * r;
        }
    }
};

Sound PadTone(int midi, double seconds) {
    Partials p{6, [](int k) { return 1.0 / (k * k); }, [](int) { return 1e9; }};
    return Additive(NoteHz(midi), seconds, p, 0.4, 0.6, 0.3f);
}

Sound Kick() {
    const int n = kRate / 4;
    Sound s;
    s.data.resize(static_cast<std::size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double hz = 45.0 + 90.0 * std::exp(-t / 0.03);
        phase += kTwoPi * hz / kRate;
        s.data[static_cast<std::size_t>(i)] = static_cast<float>(std::exp(-t / 0.09) * std::sin(phase) * std::min(1.0, i / 48.0));
    }
    s.data.back() = 0;
    Normalise(s, 0.8f);
    return s;
}

std::vector<Sound> Loops() {
    std::vector<Sound> out;
    const int cmaj7[] = {48, 55, 64, 71}, am7[] = {45, 52, 60, 67};
    {  // 1: a slow pad, C major seventh then A minor seventh
        Loop lp;
        for (int m : cmaj7) lp.add(PadTone(m, 2.3), 0, 0.5f, (m % 3 - 1) * 0.3f);
        for (int m : am7) lp.add(PadTone(m, 2.3), 4, 0.5f, (m % 3 - 1) * 0.3f);
        Normalise(lp.s, 0.5f);
        out.push_back(lp.s);
    }
    {  // 2: a plucked arpeggio in sixteenths over the same chords
        Loop lp;
        for (int step = 0; step < 32; ++step) {
            const int* chord = step < 16 ? cmaj7 : am7;
            int midi = chord[step % 4] + 12 * ((step / 4) % 2);
            lp.add(Pluck(60 + midi % 12), step * 0.5, 0.35f * (step % 4 == 0 ? 1.0f : 0.7f), (step % 4 - 1.5f) * 0.3f);
        }
        Normalise(lp.s, 0.5f);
        out.push_back(lp.s);
    }
    {  // 3: a pulse: kick on the beats, ticks between, a soft bass
        Loop lp;
        Sound kick = Kick(), tick = Burst(6000, 0.03, 0.006, 0.3f, 0.7);
        for (int b = 0; b < 8; ++b) {
            lp.add(kick, b, 0.6f, 0.0f);
            lp.add(tick, b + 0.5, 0.4f, 0.2f);
            Partials bass{3, [](int k) { return 1.0 / k; }, [](int) { return 0.35; }};
            lp.add(Additive(NoteHz(b < 4 ? 36 : 33), 0.45, bass, 0.005, 0.05, 0.4f), b, 0.6f, 0.0f);
        }
        Normalise(lp.s, 0.5f);
        out.push_back(lp.s);
    }
    {  // 4: sparse harp bells on a pentatonic scale
        Loop lp;
        const int notes[] = {0, 4, 7, 9, 2, 7, 4, 11};
        const double beats[] = {0, 1.5, 2, 3.5, 4, 5.5, 6, 7.5};
        for (int i = 0; i < 8; ++i) lp.add(Harp(60 + notes[i]), beats[i], 0.4f, (i % 2 ? 0.4f : -0.4f));
        Normalise(lp.s, 0.5f);
        out.push_back(lp.s);
    }
    return out;
}

// ---------------------------------------------------------------- the tiling room's instruments
// A tour walks the elements of one ring, and its clip sets the pace: each clip is a phrase
// with one note per element of its ring (five for rings A and C, ten for B and D), note k
// starting on frame round(k × length / n), so a note sounds on every step of the walk. The
// "Ormeline" set plucks strings (a mandolin's course of two strings a little apart); its
// clips keep the lengths of the recorded mandolin they stand for (4.087, 2.694, 4.082 and
// 2.67 s for rings A to D). The "Dorvan" set is struck (bars with a marimba's partials), its
// clips 4.0 s long, so its steps lie on a grid of 0.4 s. Every phrase is on G major
// pentatonic, so any voices sound together; the phrase ends with a short release, so a tour
// that loops joins itself without a click.
struct RingPhrase {
    char letter;
    std::vector<int> degrees;   // pentatonic degrees from the instrument's root, one per element
};

const RingPhrase kRingPhrases[] = {
    {'A', {4, 3, 2, 1, 0}},                      // the sun faces: a slow fall
    {'B', {0, 1, 2, 3, 4, 5, 4, 3, 2, 1}},       // the green cubes: up and back
    {'C', {0, 2, 4, 3, 1}},                      // the flowers: an arch
    {'D', {5, 3, 4, 2, 3, 1, 2, 0, 1, -1}},      // the blue cubes: a falling ripple
};

int PentatonicMidi(int root, int degree) {
    static const int steps[] = {0, 2, 4, 7, 9};
    const int octave = degree >= 0 ? degree / 5 : -((4 - degree) / 5);
    return root + 12 * octave + steps[degree - 5 * octave];
}

// A plucked course: two strings 1.5 cents apart, plucked near a sixth of their length.
Sound MandolinNote(int midi, double seconds, double ring) {
    Sound s;
    for (double cents : {-1.5, 1.5}) {
        Partials p{16, [](int k) { return std::abs(std::sin(k * M_PI * 0.17)) / k; },
                   [ring](int k) { return ring / (1.0 + 0.5 * (k - 1)); }, 0.00005};
        Sound one = Additive(NoteHz(midi) * std::pow(2.0, cents / 1200.0), seconds, p, 0.0015, 0.02, 0.5f);
        if (s.data.empty()) s = one;
        else for (std::size_t i = 0; i < s.data.size(); ++i) s.data[i] += one.data[i];
    }
    Normalise(s, 0.8f);
    return s;
}

// A struck bar: the fundamental, its inharmonic 3.93 and 9.2 partials that die fast, and the
// mallet's short knock of noise.
Sound StruckNote(int midi, double seconds, double ring) {
    static const double ratio[] = {1.0, 3.93, 9.2}, level[] = {1.0, 0.35, 0.12};
    Sound s = Additive(NoteHz(midi), seconds, Partials{1, [](int) { return 1.0; }, [ring](int) { return ring; }}, 0.001,
                       0.02, 0.6f);
    for (int k = 1; k < 3; ++k) {
        Sound over = Additive(NoteHz(midi) * ratio[k], seconds,
                              Partials{1, [](int) { return 1.0; }, [ring, k](int) { return ring / (3.0 * k); }}, 0.0005,
                              0.02, static_cast<float>(0.6 * level[k]));
        for (std::size_t i = 0; i < s.data.size(); ++i) s.data[i] += over.data[i];
    }
    Lcg rnd;
    for (int i = 0; i < kRate / 250; ++i)
        s.data[static_cast<std::size_t>(i)] +=
            0.08f * rnd.next() * static_cast<float>(std::exp(-i / (0.0008 * kRate)) * std::min(1.0, i / 24.0));
    Normalise(s, 0.8f);
    return s;
}

Sound Phrase(int frames, const std::vector<int>& midis, const std::function<Sound(int midi, double step)>& note) {
    Sound s;
    s.data.assign(static_cast<std::size_t>(frames), 0.0f);
    const int n = static_cast<int>(midis.size());
    const double step = static_cast<double>(frames) / (n * static_cast<double>(kRate));
    for (int k = 0; k < n; ++k) {
        const std::size_t at = static_cast<std::size_t>(std::llround(static_cast<double>(k) * frames / n));
        const Sound one = note(midis[static_cast<std::size_t>(k)], step);
        for (std::size_t i = 0; i < one.data.size() && at + i < s.data.size(); ++i) s.data[at + i] += one.data[i];
    }
    const int release = kRate / 100;
    for (int i = 0; i < release; ++i)
        s.data[static_cast<std::size_t>(frames - 1 - i)] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / release));
    Normalise(s, 0.5f);
    return s;
}

struct RoomInstrument {
    std::string set, name;
    int root;                    // MIDI note of degree 0
    int rotate;                  // how far the phrase's degrees are moved up
    bool struck;
    std::array<int, 4> frames;   // rings A, B, C, D
};

std::vector<RoomInstrument> RoomInstruments() {
    const std::array<int, 4> mandolin{196176, 129312, 195936, 128160};
    const std::array<int, 4> bars{192000, 192000, 192000, 192000};
    std::vector<RoomInstrument> out{{"Ormeline", "Star0", 67, 0, false, mandolin},
                                    {"Ormeline", "MandoTreb", 79, 1, false, mandolin},
                                    {"Ormeline", "MandoBass", 43, 0, false, mandolin}};
    const int dorvanRoots[] = {55, 62, 67, 74, 79, 50};
    for (int n = 0; n < 6; ++n) out.push_back({"Dorvan", std::to_string(n), dorvanRoots[n], n % 3, true, bars});
    return out;
}

Sound RoomClip(const RoomInstrument& instrument, const RingPhrase& phrase, int frames) {
    std::vector<int> midis;
    for (int d : phrase.degrees) midis.push_back(PentatonicMidi(instrument.root, d + instrument.rotate));
    if (instrument.struck)
        return Phrase(frames, midis, [](int midi, double step) { return StruckNote(midi, 2.5 * step, 0.7 * step + 0.15); });
    return Phrase(frames, midis, [](int midi, double step) { return MandolinNote(midi, 2.5 * step, 0.6 * step + 0.1); });
}

// The tiling edition's bookend: the star ring's five notes and the octave plucked upwards,
// one every 0.15 s, each left to ring 0.85 s; 1.6 s in all, with a short release at the end.
Sound BookendStar() {
    Sound s;
    s.data.assign(static_cast<std::size_t>(1.6 * kRate), 0.0f);
    for (int k = 0; k < 6; ++k) {
        const Sound one = MandolinNote(PentatonicMidi(79, k), 0.85, 0.35);
        const std::size_t at = static_cast<std::size_t>(k * 0.15 * kRate);
        for (std::size_t i = 0; i < one.data.size() && at + i < s.data.size(); ++i) s.data[at + i] += one.data[i];
    }
    const int release = kRate / 50;
    for (int i = 0; i < release; ++i)
        s.data[s.data.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / release));
    Normalise(s, 0.6f);
    return s;
}

std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// ---------------------------------------------------------------- the Tristan wave
// The chord graph room's recording: each chord of the wave held from its departure to the
// next one's, four soft voices (three partials each, the notes between F3 and E4), with short
// fades at every change, and the last chord ringing out to 38.5 s.
Sound TristanWave() {
    using museum::tristan::kWave;
    const std::vector<museum::tetraquark::ChordRecord> graph = museum::tetraquark::BuildGraph();
    auto pcsOf = [&](std::string_view id) {
        for (const auto& r : graph)
            if (museum::tetraquark::RewriteSigns(r.id) == id) return r.pitchClasses;
        return std::vector<int>{};
    };
    constexpr double kLength = 38.5, kFade = 0.04;
    Sound s;
    s.data.assign(static_cast<std::size_t>(kLength * kRate), 0.0f);
    for (std::size_t i = 0; i < kWave.size(); ++i) {
        const double from = kWave[i].dep, to = i + 1 < kWave.size() ? kWave[i + 1].dep : kLength;
        const int a = static_cast<int>(from * kRate), b = static_cast<int>(to * kRate);
        for (int pc : pcsOf(kWave[i].node)) {
            const double hz = NoteHz(53 + (pc + 7) % 12);  // F3 up to E4
            for (int k = 1; k <= 3; ++k) {
                const double step = kTwoPi * hz * k / kRate, amp = 0.25 / (k * k);
                for (int n = a; n < b; ++n) {
                    const double t = (n - a) / double(kRate), left = (b - n) / double(kRate);
                    const double g = std::min({1.0, t / kFade, left / kFade});
                    s.data[static_cast<std::size_t>(n)] += static_cast<float>(amp * g * std::sin(step * n));
                }
            }
        }
    }
    Normalise(s, 0.6f);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_clips <resources folder>\n");
        return 2;
    }
    const fs::path audio = fs::path(argv[1]) / "Audio";
    bool ok = true;
    for (int pc = 0; pc < 12; ++pc) {
        ok &= Write(audio / "Shepard" / ("Shepard_" + Two(pc) + ".wav"), Shepard(pc));
        ok &= Write(audio / "Piano" / ("Piano_" + Two(pc) + ".wav"), Piano(60 + pc));
        ok &= Write(audio / "Organ" / ("Organ_" + Two(pc) + ".wav"), Organ(60 + pc));
        ok &= Write(audio / "Harp" / ("Harp_" + Two(pc) + ".wav"), Harp(60 + pc));
        ok &= Write(audio / "Pluck" / ("Pluck_" + Two(pc) + ".wav"), Pluck(60 + pc));
    }
    for (const HatTimbre& timbre : HatTimbres())
        for (int pc = 0; pc < 12; ++pc)
            ok &= Write(audio / "HatShepard" / (std::string(timbre.key) + "_" + Two(pc) + ".wav"), HatShepard(timbre, pc));
    for (int planet = 0; planet < 24; ++planet)
        ok &= Write(audio / "Ent" / ("P" + Two(planet) + ".wav"), PlanetLoop(planet));
    ok &= Write(audio / "Clicks" / "Click.wav", Burst(3000, 0.01, 0.0015, 0.7f, 0.5));
    ok &= Write(audio / "Clicks" / "Tick.wav", Burst(2000, 0.05, 0.006, 0.6f, 0.05));
    ok &= Write(audio / "Clicks" / "TickAccent.wav", Burst(2800, 0.06, 0.008, 0.8f, 0.05));
    ok &= Write(audio / "Tristan" / "TristanWave.wav", TristanWave());
    ok &= Write(audio / "Clicks" / "Error.wav", ErrorBuzz());
    ok &= Write(audio / "Clicks" / "Fill.wav", FillChime());
    for (const RoomInstrument& instrument : RoomInstruments())
        for (int r = 0; r < 4; ++r) {
            const RingPhrase& phrase = kRingPhrases[r];
            ok &= Write(audio / "RizezOvorido" / (instrument.set + "_" + instrument.name + "_" + phrase.letter + ".wav"),
                        RoomClip(instrument, phrase, instrument.frames[static_cast<std::size_t>(r)]));
        }
    ok &= Write(audio / "RizezOvorido" / "OmbrixStar.wav", BookendStar());
    ok &= Write(audio / "Clicks" / "PanelStart.wav", Burst(1500, 0.14, 0.04, 0.7f, 0.02));
    ok &= Write(audio / "Clicks" / "PanelStop.wav", Burst(700, 0.14, 0.04, 0.7f, 0.02));
    ok &= Write(audio / "Songs" / "dremont.wav", Dremont());
    auto loops = Loops();
    for (std::size_t i = 0; i < loops.size(); ++i)
        ok &= Write(audio / "Loops" / ("Loop_" + Two(static_cast<int>(i) + 1) + ".wav"), loops[i]);
    return ok ? 0 : 1;
}
