// Makes the song data set "zelm_dataset" of the streaming folder: an index, and for each song
// a manifest, a chord file and (for a playable song) a standard MIDI file written with the
// engine's writer. The songs are composed here by rule from harmony, never copied:
//
// - "Fifths_Wheel": the diatonic circle of fifths in C with seventh chords (each degree a
//   fifth below the last, its quality stacked in thirds from the scale), then the tonic in
//   first inversion; 100 beats a minute.
// - "Riemann_Steps": a walk over the major and minor triads by the neo-Riemannian moves: L
//   and R in turn climb by fifths, P turns the walk round; two beats a chord; 120 beats a
//   minute, then 90.
// - "Borrowed_Light": C major with chords borrowed from C minor, a secondary dominant with its
//   half-diminished approach and a passing diminished chord; 84 beats a minute.
// - "Demo_Notes" and "Demo_Hexatonic": path songs without music: notes stepping by major and
//   minor thirds, and the hexatonic cycle of P and L.
//
// Each playable song has a chord track and a bass track (format 1, 480 ticks a quarter); its
// chord file lists every change at the onset of its notes, after a leading "N" over the bass's
// opening bar. The manifests cover the ways a travel time and a sync offset are given or not.
//
//   generate_song_dataset <streaming folder>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/files.hpp"
#include "engine/base/json.hpp"
#include "engine/midi/midi_file.hpp"

namespace fs = std::filesystem;
using engine::Json::Value;

namespace {

constexpr int kTicks = 480;
const char* const kNames[12] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
constexpr int kMajorScale[7] = {0, 2, 4, 5, 7, 9, 11};

struct Chord {
    std::string symbol;
    int root = 0;
    std::vector<int> intervals;   // above the root
    int bass = 0;                 // pitch class of the bass note
    int beats = 4;
};

int Mod12(int v) { return ((v % 12) + 12) % 12; }

// The chord's name from its root and the intervals above it.
std::string Suffix(const std::vector<int>& iv) {
    struct Kind {
        std::vector<int> iv;
        const char* suffix;
    };
    static const Kind kinds[] = {{{4, 7}, ""},        {{3, 7}, "m"},       {{3, 6}, "dim"},   {{4, 7, 11}, "maj7"},
                                 {{3, 7, 10}, "m7"},  {{4, 7, 10}, "7"},   {{3, 6, 10}, "m7b5"}};
    for (const Kind& k : kinds)
        if (k.iv == iv) return k.suffix;
    return "";
}

Chord Make(int root, std::vector<int> iv, int beats, std::string name = "") {
    Chord c;
    c.root = Mod12(root);
    c.bass = c.root;
    c.intervals = std::move(iv);
    c.beats = beats;
    c.symbol = (name.empty() ? kNames[c.root] : name) + Suffix(c.intervals);
    return c;
}

// The seventh chord on scale degree d (0 = I) of C major, stacked in thirds from the scale.
Chord Diatonic7(int d, int beats) {
    const int root = kMajorScale[d % 7];
    std::vector<int> iv;
    for (int k = 1; k <= 3; ++k) iv.push_back(Mod12(kMajorScale[(d + 2 * k) % 7] - root));
    return Make(root, iv, beats);
}

Chord Triad(int root, bool minor, int beats) { return Make(root, {minor ? 3 : 4, 7}, beats); }

// P, L and R of a triad.
Chord Transform(const Chord& c, char op, int beats) {
    const bool minor = c.intervals[0] == 3;
    switch (op) {
        case 'P': return Triad(c.root, !minor, beats);
        case 'L': return minor ? Triad(c.root + 8, false, beats) : Triad(c.root + 4, true, beats);
        default: return minor ? Triad(c.root + 3, false, beats) : Triad(c.root + 9, true, beats);
    }
}

std::vector<Chord> FifthsWheel() {
    std::vector<Chord> out;
    // I IV vii iii vi ii V I: each degree a fifth below the last (four steps up the scale).
    for (int pass = 0; pass < 2; ++pass)
        for (int k = pass; k < 8; ++k) out.push_back(Diatonic7((k * 3) % 7, 4));
    Chord tonic = Make(0, {4, 7}, 4);
    tonic.bass = 4;
    tonic.symbol = "C/E";
    out.push_back(tonic);
    out.push_back(Diatonic7(5, 4));   // Am7
    out.push_back(Diatonic7(1, 2));   // Dm7
    out.push_back(Diatonic7(4, 2));   // G7
    out.push_back(Make(0, {4, 7}, 4));
    return out;
}

std::vector<Chord> RiemannSteps() {
    // L and R in turn climb by fifths (C, e, G, b, D ...); P turns the walk round by the
    // parallel chord, and the next run of R and L climbs down.
    std::vector<Chord> out{Triad(0, false, 2)};
    const std::string ops = "LRLRLRPRLRLRLPLRLRLRPRL";
    for (char op : ops) out.push_back(Transform(out.back(), op, 2));
    out.back().beats = 4;
    return out;
}

std::vector<Chord> BorrowedLight() {
    std::vector<Chord> out;
    out.push_back(Triad(0, false, 4));            // I
    out.push_back(Make(10, {4, 7, 11}, 4));       // bVII maj7, from C minor
    out.push_back(Triad(5, false, 4));            // IV
    out.push_back(Triad(5, true, 4));             // iv, borrowed
    out.push_back(Triad(0, false, 4));
    out.push_back(Triad(8, false, 4));            // bVI, borrowed
    out.push_back(Make(10, {4, 7, 11}, 4));
    out.push_back(Triad(0, false, 4));
    out.push_back(Make(6, {3, 6, 10}, 2));        // the half-diminished ii of E minor ...
    out.push_back(Make(11, {4, 7, 10}, 2));       // ... its dominant ...
    out.push_back(Triad(4, true, 4));             // ... and E minor
    out.push_back(Make(3, {3, 6}, 4, "Eb"));      // a passing diminished chord down to ...
    out.push_back(Diatonic7(1, 2));               // ... ii7
    out.push_back(Diatonic7(4, 2));               // V7
    out.push_back(Triad(0, true, 4));             // the minor tonic, borrowed
    out.push_back(Triad(0, false, 4));
    return out;
}

// The notes of a chord voiced closely from middle C up.
std::vector<int> Voicing(const Chord& c) {
    std::vector<int> keys{60 + c.root};
    for (int iv : c.intervals) keys.push_back(60 + c.root + iv);
    for (int& k : keys)
        while (k > 72) k -= 12;
    std::sort(keys.begin(), keys.end());
    return keys;
}

engine::MidiEvent Note(std::int64_t tick, int channel, int key, int velocity, std::int64_t length) {
    engine::MidiEvent e;
    e.kind = engine::MidiEventKind::NoteOn;
    e.tick = tick;
    e.channel = static_cast<std::uint8_t>(channel);
    e.data1 = static_cast<std::uint8_t>(key);
    e.data2 = static_cast<std::uint8_t>(velocity);
    e.durationTicks = length;
    return e;
}

engine::MidiEvent Program(int channel, int program) {
    engine::MidiEvent e;
    e.kind = engine::MidiEventKind::ProgramChange;
    e.channel = static_cast<std::uint8_t>(channel);
    e.data1 = static_cast<std::uint8_t>(program);
    return e;
}

struct Song {
    std::string folder, trackId, title, artist;
    std::vector<Chord> chords;
    std::vector<engine::MidiTempo> tempos;
    Value manifestExtra = Value::object();   // ttgo / audioSync keys as this song gives them
};

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

bool WriteJson(const fs::path& file, const Value& v) {
    std::string error;
    if (engine::File::WriteAllText(file.string(), engine::Json::Dump(v, 2) + "\n", &error)) return true;
    std::fprintf(stderr, "generate_song_dataset: cannot write %s: %s\n", file.c_str(), error.c_str());
    return false;
}

Value Manifest(const std::string& trackId, const std::string& title, const std::string& artist, double duration,
               int changes, bool playable, const Value& extra) {
    Value m = Value::object();
    m["track_id"] = trackId;
    m["title"] = title;
    m["artist"] = artist;
    m["duration_seconds"] = Round3(duration);
    m["total_chord_changes"] = changes;
    m["midi_playable"] = playable;
    for (const char* key : {"ttgo", "audioSync", "audioSyncPresent", "ttgoPresent"})
        if (extra.contains(key)) m[key] = extra[key];
    return m;
}

Value ChordFile(const std::string& trackId, const std::string& title, const std::string& artist,
                const std::vector<std::string>& symbols, const std::vector<double>& times) {
    Value chords = Value::object();
    chords["symbol"] = symbols;
    Value t = Value::array();
    for (double v : times) t.push_back(Round3(v));
    chords["timestamp"] = t;
    return Value{{"title", title}, {"artist", artist}, {"track_id", trackId}, {"chords", chords}};
}

Value IndexEntry(const std::string& folder, const std::string& trackId, const std::string& title,
                 const std::string& artist, double duration) {
    Value e = Value::object();
    e["short_folder"] = folder;
    e["track_id"] = trackId;
    e["title"] = title;
    e["artist"] = artist;
    e["duration_seconds"] = Round3(duration);
    return e;
}

// Writes a playable song; returns its duration in seconds (negative on failure).
double WritePlayable(const fs::path& root, const Song& s) {
    engine::MidiSong midi;
    midi.ticksPerQuarter = kTicks;
    midi.tempos = s.tempos;
    engine::MidiPart chords{"Chords", {Program(0, 4)}, {}};
    engine::MidiPart bass{"Bass", {Program(1, 33)}, {}};
    // The opening bar: the bass alone on the first chord's root.
    std::int64_t tick = 0;
    for (int beat = 0; beat < 4; ++beat)
        bass.events.push_back(Note(tick + beat * kTicks, 1, 36 + s.chords.front().bass, beat == 0 ? 96 : 80, kTicks - 40));
    tick += 4 * kTicks;
    std::vector<std::int64_t> changeTicks;
    for (const Chord& c : s.chords) {
        const std::int64_t length = static_cast<std::int64_t>(c.beats) * kTicks;
        changeTicks.push_back(tick);
        for (int key : Voicing(c)) chords.events.push_back(Note(tick, 0, key, 78, length - 30));
        for (int beat = 0; beat < c.beats; beat += 2)
            bass.events.push_back(Note(tick + beat * kTicks, 1, 36 + c.bass, beat == 0 ? 100 : 84, 2 * kTicks - 60));
        tick += length;
    }
    midi.parts = {chords, bass};
    const std::vector<std::uint8_t> bytes = engine::WriteMidiFile(midi);
    // Times of the changes by the file's own tempo map, as a player reads it.
    const engine::MidiFile read = engine::ReadMidiFile(bytes);
    if (!read.ok) {
        std::fprintf(stderr, "generate_song_dataset: %s does not read back: %s\n", s.folder.c_str(), read.reason.c_str());
        return -1;
    }
    std::vector<std::string> symbols{"N"};
    std::vector<double> times{0.0};
    for (std::size_t i = 0; i < s.chords.size(); ++i) {
        symbols.push_back(s.chords[i].symbol);
        times.push_back(read.TickToMs(changeTicks[i]) / 1000.0);
    }
    const fs::path dir = root / s.folder;
    fs::create_directories(dir);
    std::string error;
    if (!engine::File::WriteAllBytes((dir / (s.trackId + ".mid")).string(), bytes, &error)) {
        std::fprintf(stderr, "generate_song_dataset: cannot write the MIDI file of %s: %s\n", s.folder.c_str(),
                     error.c_str());
        return -1;
    }
    const double duration = read.durationMs / 1000.0;
    const int changes = static_cast<int>(s.chords.size());
    if (!WriteJson(dir / "manifest.json", Manifest(s.trackId, s.title, s.artist, duration, changes, true, s.manifestExtra)) ||
        !WriteJson(dir / (s.trackId + ".json"), ChordFile(s.trackId, s.title, s.artist, symbols, times)))
        return -1;
    return duration;
}

struct PathSong {
    std::string folder, trackId, title, artist;
    std::vector<std::string> symbols;
    double step = 2;
    Value manifestExtra = Value::object();
};

double WritePath(const fs::path& root, const PathSong& s) {
    std::vector<double> times;
    for (std::size_t i = 0; i < s.symbols.size(); ++i) times.push_back(i * s.step);
    const double duration = times.back() + s.step;
    const fs::path dir = root / s.folder;
    fs::create_directories(dir);
    const int changes = static_cast<int>(s.symbols.size());
    if (!WriteJson(dir / "manifest.json", Manifest(s.trackId, s.title, s.artist, duration, changes, false, s.manifestExtra)) ||
        !WriteJson(dir / (s.trackId + ".json"), ChordFile(s.trackId, s.title, s.artist, s.symbols, times)))
        return -1;
    return duration;
}

std::vector<std::string> ThirdsWalk() {
    std::vector<std::string> out;
    int n = 0;
    for (int i = 0; i < 12; ++i) {
        out.push_back(std::to_string(n));
        n = Mod12(n + (i % 2 == 0 ? 4 : 3));
    }
    return out;
}

std::vector<std::string> HexatonicCycle() {
    std::vector<std::string> out;
    Chord c = Triad(0, false, 1);
    for (int i = 0; i <= 6; ++i) {
        out.push_back(c.symbol);
        c = Transform(c, i % 2 == 0 ? 'P' : 'L', 1);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_song_dataset <streaming folder>\n");
        return 2;
    }
    const fs::path root = fs::path(argv[1]) / "zelm_dataset";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root);

    std::vector<Song> playable = {
        {"Fifths_Wheel", "fifths_wheel", "The Fifths Wheel", "Kessamic Trio", FifthsWheel(), {{0, 600000}},
         Value{{"ttgo", 750}, {"audioSync", 120}, {"audioSyncPresent", true}, {"ttgoPresent", true}}},
        {"Riemann_Steps", "riemann_steps", "Three Small Steps", "The Tonnetz Walkers", RiemannSteps(),
         {{0, 500000}, {kTicks * (4 + 24), 666667}}, Value::object()},
        {"Borrowed_Light", "borrowed_light", "Borrowed Light", "Mixture Ensemble", BorrowedLight(), {{0, 714286}},
         Value{{"ttgo", 0}, {"audioSync", 0}, {"audioSyncPresent", true}, {"ttgoPresent", true}}},
    };
    std::vector<PathSong> paths = {
        {"Demo_Notes", "demo_notes", "Thirds on the Torus", "ZELM Demo", ThirdsWalk(), 1.5,
         Value{{"ttgo", 600}, {"ttgoPresent", true}}},
        {"Demo_Hexatonic", "demo_hexatonic", "Hexatonic Cycle", "ZELM Demo", HexatonicCycle(), 2.0,
         Value{{"ttgo", 800}, {"ttgoPresent", true}}},
    };

    Value index = Value::array();
    for (const Song& s : playable) {
        const double d = WritePlayable(root, s);
        if (d < 0) return 1;
        index.push_back(IndexEntry(s.folder, s.trackId, s.title, s.artist, d));
    }
    for (const PathSong& s : paths) {
        const double d = WritePath(root, s);
        if (d < 0) return 1;
        index.push_back(IndexEntry(s.folder, s.trackId, s.title, s.artist, d));
    }
    if (!WriteJson(root / "index.json", index)) return 1;
    return 0;
}
