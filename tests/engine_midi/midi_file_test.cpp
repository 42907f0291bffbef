// The standard MIDI file reader and writer: written songs read back whole, the tempo map
// gives the times, each load option changes the list as documented, and damaged files
// fail or stop with a warning, never crash or hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/core/log.hpp"
#include "songs.hpp"

using namespace engine;
using namespace miditest;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes Be32(std::uint32_t v) { return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)}; }
// A chunk with its length (or a length it claims).
Bytes Chunk(const char* id, const Bytes& body, long claimed = -1) {
    return Cat({Bytes(id, id + 4), Be32(claimed < 0 ? static_cast<std::uint32_t>(body.size()) : static_cast<std::uint32_t>(claimed)), body});
}
Bytes Header(int format, int tracks, int division) {
    return Chunk("MThd", {0, std::uint8_t(format), std::uint8_t(tracks >> 8), std::uint8_t(tracks),
                          std::uint8_t(division >> 8), std::uint8_t(division)});
}

std::vector<const MidiEvent*> OfKind(const MidiFile& f, MidiEventKind k) {
    std::vector<const MidiEvent*> out;
    for (const auto& e : f.events)
        if (e.kind == k) out.push_back(&e);
    return out;
}

// One track at 96 ticks a quarter that uses running status, a note-on of velocity 0,
// a note without its note-off, a tempo change and an extended text kind.
const Bytes kLooseTrack = {
    0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // tick 0: tempo 500,000 us a quarter
    0x00, 0xFF, 0x01, 0x02, 'h', 'i',                // tick 0: text "hi"
    0x00, 0xFF, 0x08, 0x04, 'P', 'i', 'a', 'n',      // tick 0: program name "Pian" (an extended text kind)
    0x00, 0x90, 0x3C, 0x64,                          // tick 0: note on, channel 0, C4, velocity 100
    0x60, 0x3E, 0x64,                                // tick 96: (running status) note on D4
    0x60, 0x3C, 0x00,                                // tick 192: (running status) C4 at velocity 0: its note-off
    0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,        // tick 192: tempo 1,000,000 us a quarter
    0x60, 0x80, 0x3E, 0x40,                          // tick 288: note off D4
    0x00, 0x90, 0x40, 0x50,                          // tick 288: note on E4, never let go
    0x60, 0xFF, 0x2F, 0x00,                          // tick 384: end of track
};
Bytes LooseFile() { return Cat({Header(0, 1, 96), Chunk("MTrk", kLooseTrack)}); }

TEST(MidiFiles, AWrittenSongReadsBackWithEveryEventTickAndTempo) {
    MidiSong song;
    song.ticksPerQuarter = 480;
    song.tempos = {{0, 500000}, {1920, 400000}};
    MidiPart piano;
    piano.name = "Piano";
    piano.texts = {"la"};
    MidiEvent lyric;
    lyric.kind = MidiEventKind::Text;
    lyric.tick = 480;
    lyric.data1 = 0x05;
    lyric.text = 0;
    MidiEvent timeSig;
    timeSig.kind = MidiEventKind::TimeSignature;
    timeSig.data1 = 3;
    timeSig.data2 = 2;
    timeSig.value = (24 << 8) | 8;
    MidiEvent keySig;
    keySig.kind = MidiEventKind::KeySignature;
    keySig.data1 = static_cast<std::uint8_t>(-2);
    keySig.data2 = 1;
    piano.events = {timeSig,
                    keySig,
                    Channel(MidiEventKind::ProgramChange, 0, 0, 11),
                    Channel(MidiEventKind::ControlChange, 0, 0, 7, 100),
                    Note(0, 0, 60, 100, 480),
                    Note(480, 0, 64, 90, 480),
                    lyric,
                    Note(960, 0, 67, 80, 960),
                    Channel(MidiEventKind::PitchBend, 1440, 0, 0, 0, 10000),
                    Channel(MidiEventKind::ChannelPressure, 1500, 0, 50),
                    Channel(MidiEventKind::KeyPressure, 1600, 0, 67, 40)};
    MidiPart drums;
    drums.name = "Drums";
    for (int i = 0; i < 5; ++i) drums.events.push_back(Note(i * 480, 9, 36 + i, 127, 120));
    song.parts = {piano, drums};

    MidiFile f = ReadMidiFile(WriteMidiFile(song));
    ASSERT_TRUE(f.ok) << f.reason;
    EXPECT_TRUE(f.warnings.empty());
    EXPECT_EQ(f.format, 1);
    EXPECT_EQ(f.trackCount, 3);
    EXPECT_EQ(f.ticksPerQuarter, 480);

    auto tempos = OfKind(f, MidiEventKind::Tempo);
    ASSERT_EQ(tempos.size(), 2u);
    EXPECT_EQ(tempos[0]->tick, 0);
    EXPECT_EQ(tempos[0]->value, 500000);
    EXPECT_EQ(tempos[1]->tick, 1920);
    EXPECT_EQ(tempos[1]->value, 400000);
    EXPECT_EQ(tempos[1]->track, 0);

    // Every written event comes back in its track, with its tick and data.
    for (std::size_t p = 0; p < song.parts.size(); ++p) {
        for (const MidiEvent& w : song.parts[p].events) {
            SCOPED_TRACE(std::string(MidiEventKindName(w.kind)) + " at " + std::to_string(w.tick));
            auto it = std::find_if(f.events.begin(), f.events.end(), [&](const MidiEvent& r) {
                return r.track == p + 1 && r.kind == w.kind && r.tick == w.tick && r.data1 == w.data1 && r.channel == w.channel;
            });
            ASSERT_NE(it, f.events.end());
            EXPECT_EQ(it->data2, w.data2);
            EXPECT_EQ(it->value, w.value);
            EXPECT_EQ(it->durationTicks, w.durationTicks);
            if (w.kind == MidiEventKind::Text) {
                EXPECT_EQ(f.textOf(*it), song.parts[p].texts[w.text]);
            }
        }
    }
    auto names = OfKind(f, MidiEventKind::Text);
    ASSERT_EQ(names.size(), 3u);  // two track names and the lyric
    EXPECT_EQ(f.textOf(*names[0]), "Piano");
    EXPECT_EQ(names[0]->data1, 0x03);
    EXPECT_EQ(f.textOf(*names[1]), "Drums");
    EXPECT_EQ(OfKind(f, MidiEventKind::NoteOn).size(), 8u);
    EXPECT_TRUE(std::is_sorted(f.events.begin(), f.events.end(),
                               [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; }));
    EXPECT_EQ(f.durationTicks, 2040);  // the last drum's end
}

TEST(MidiFiles, ATempoChangeGivesTheTimesOfTheTempoMap) {
    MidiSong song;
    song.ticksPerQuarter = 480;
    song.tempos = {{0, 500000}, {960, 1000000}};  // 120 beats a minute, then 60 from beat 2
    MidiPart part;
    part.events = {Note(0, 0, 60, 100, 480), Note(720, 0, 62, 100, 480), Note(1440, 0, 64, 100, 480)};
    song.parts = {part};
    MidiFile f = ReadMidiFile(WriteMidiFile(song));
    ASSERT_TRUE(f.ok) << f.reason;
    auto notes = OfKind(f, MidiEventKind::NoteOn);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_DOUBLE_EQ(notes[0]->ms, 0.0);
    EXPECT_DOUBLE_EQ(notes[0]->durationMs, 500.0);
    EXPECT_DOUBLE_EQ(notes[1]->ms, 750.0);
    EXPECT_DOUBLE_EQ(notes[1]->durationMs, 750.0);  // across the change: 250 ms, then 500 ms
    EXPECT_DOUBLE_EQ(notes[2]->ms, 2000.0);
    EXPECT_DOUBLE_EQ(f.durationMs, 3000.0);
    EXPECT_DOUBLE_EQ(f.TickToMs(1200), 1500.0);

    // SMPTE time: 25 frames a second of 40 ticks, 1,000 ticks a second whatever the tempo.
    Bytes smpte = Cat({Header(0, 1, (static_cast<std::uint8_t>(-25) << 8) | 40),
                       Chunk("MTrk", {
                                         0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // tempo 1 s a quarter: no effect
                                         0x83, 0x74, 0x90, 0x45, 0x50,              // tick 500: note on A4
                                         0x83, 0x74, 0x80, 0x45, 0x00,              // tick 1000: note off
                                         0x00, 0xFF, 0x2F, 0x00,                    // end of track
                                     })});
    MidiFile s = ReadMidiFile(smpte);
    ASSERT_TRUE(s.ok) << s.reason;
    EXPECT_EQ(s.smpteFramesPerSecond, 25);
    auto a4 = OfKind(s, MidiEventKind::NoteOn);
    ASSERT_EQ(a4.size(), 1u);
    EXPECT_DOUBLE_EQ(a4[0]->ms, 500.0);
    EXPECT_DOUBLE_EQ(a4[0]->durationMs, 500.0);
    EXPECT_DOUBLE_EQ(s.durationMs, 1000.0);
}

TEST(MidiFiles, EachLoadOptionChangesTheListAsDocumented) {
    struct Case {
        const char* name;
        MidiLoadOptions options;
        std::vector<std::pair<MidiEventKind, std::int64_t>> list;  // kind and tick of each event
        double d4Ms, durationMs;
    };
    using K = MidiEventKind;
    const std::vector<std::pair<K, std::int64_t>> plain = {{K::Tempo, 0}, {K::Text, 0}, {K::NoteOn, 0},
                                                           {K::NoteOn, 96}, {K::Tempo, 192}, {K::NoteOn, 288}};
    auto with = [&](std::vector<std::pair<K, std::int64_t>> extra) {
        auto l = plain;
        for (auto& x : extra) {
            // Inserted after the events of earlier ticks, in file order at its own tick.
            auto at = std::find_if(l.begin(), l.end(), [&](auto& y) { return y.second > x.second; });
            l.insert(at, x);
        }
        return l;
    };
    MidiLoadOptions noteOffs, ends, log, fixedTempo, texts;
    noteOffs.keepNoteOff = true;
    ends.keepEndTrack = true;
    log.logEvents = true;
    fixedTempo.honourTempo = false;
    texts.extendedText = true;
    const Case cases[] = {
        {"defaults", {}, plain, 1500, 3000},
        {"keepNoteOff", noteOffs, {{K::Tempo, 0}, {K::Text, 0}, {K::NoteOn, 0}, {K::NoteOn, 96}, {K::NoteOff, 192},
                                   {K::Tempo, 192}, {K::NoteOff, 288}, {K::NoteOn, 288}}, 1500, 3000},
        {"keepEndTrack", ends, with({{K::EndOfTrack, 384}}), 1500, 3000},
        {"logEvents", log, plain, 1500, 3000},
        {"honourTempo off", fixedTempo, plain, 1000, 2000},
        {"extendedText", texts, {{K::Tempo, 0}, {K::Text, 0}, {K::Text, 0}, {K::NoteOn, 0}, {K::NoteOn, 96},
                                 {K::Tempo, 192}, {K::NoteOn, 288}}, 1500, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        MidiFile f = ReadMidiFile(LooseFile(), c.options);
        ASSERT_TRUE(f.ok) << f.reason;
        std::vector<std::pair<K, std::int64_t>> got;
        for (auto& e : f.events) got.emplace_back(e.kind, e.tick);
        EXPECT_EQ(got, c.list);
        auto notes = OfKind(f, K::NoteOn);
        ASSERT_EQ(notes.size(), 3u);
        EXPECT_DOUBLE_EQ(notes[0]->durationMs, 1000.0);  // C4 ends at its velocity-0 note-on
        EXPECT_DOUBLE_EQ(notes[1]->durationMs, c.d4Ms);
        EXPECT_EQ(notes[2]->durationTicks, 96);  // E4 has no note-off: it lasts to the end of its track
        EXPECT_DOUBLE_EQ(f.durationMs, c.durationMs);
        EXPECT_EQ(logs.count("[MidiFile] "), c.options.logEvents ? static_cast<int>(f.events.size()) + 1 : 0);
        if (c.options.extendedText) {
            EXPECT_EQ(f.textOf(*OfKind(f, K::Text)[1]), "Pian");
        }
        if (c.options.keepNoteOff) {
            EXPECT_EQ(OfKind(f, K::NoteOff)[0]->data1, 0x3C);
        }
    }
}

TEST(MidiFiles, FormatTwoPatternsFollowEachOtherAndUnknownChunksAreSkipped) {
    Bytes track = {0x00, 0x90, 0x3C, 0x64,   // tick 0: note on C4
                   0x83, 0x60, 0x3C, 0x00,   // tick 480: (running status) its note-off
                   0x00, 0xFF, 0x2F, 0x00};  // end of track
    Bytes file = Cat({Header(2, 2, 480), Chunk("MTrk", track), Chunk("XFIH", {1, 2, 3}), Chunk("MTrk", track)});
    MidiFile f = ReadMidiFile(file);
    ASSERT_TRUE(f.ok) << f.reason;
    EXPECT_TRUE(f.warnings.empty());
    auto notes = OfKind(f, MidiEventKind::NoteOn);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]->tick, 0);
    EXPECT_EQ(notes[1]->tick, 480);
    EXPECT_EQ(notes[1]->track, 1);
    EXPECT_DOUBLE_EQ(f.durationMs, 1000.0);
}

TEST(MalformedMidiFiles, FailOrStopAtTheDamageWithAReason) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        const char* why;  // part of the reason
        std::size_t notes;
    };
    const Bytes note = {0x00, 0x90, 0x3C, 0x64};  // tick 0: note on C4
    const Case cases[] = {
        {"empty", {}, false, "no MThd", 0},
        {"a text file", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'}, false, "no MThd", 0},
        {"header cut short", Cat({Bytes{'M', 'T', 'h', 'd'}, Be32(6), Bytes{0, 0, 0, 1}}), false, "longer than the file", 0},
        {"zero ticks a quarter", Header(0, 1, 0), false, "0 ticks", 0},
        {"format 3", Header(3, 1, 96), false, "format 3", 0},
        {"truncated chunk", Cat({Header(0, 1, 96), Chunk("MTrk", note, 100)}), true, "claims 100 bytes", 1},
        {"meta length past the track",
         Cat({Header(0, 1, 96), Chunk("MTrk", Cat({note, Bytes{0x00, 0xFF, 0x01, 0x7F, 'x'}}))}), true,
         "runs past the end", 1},
        {"running status at the start", Cat({Header(0, 1, 96), Chunk("MTrk", {0x00, 0x3C, 0x64, 0x00, 0x3C, 0x00})}),
         true, "running status with no status yet", 0},
        {"delta time of five bytes", Cat({Header(0, 1, 96), Chunk("MTrk", Cat({note, Bytes{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x00}}))}),
         true, "longer than four bytes", 1},
        {"data byte with its top bit", Cat({Header(0, 1, 96), Chunk("MTrk", {0x00, 0x90, 0xBC, 0x64})}), true,
         "top bit set", 0},
        {"unknown status byte", Cat({Header(0, 1, 96), Chunk("MTrk", Cat({note, Bytes{0x00, 0xF4, 0x00}}))}), true,
         "unknown status byte 0xF4", 1},
        {"an event cut off", Cat({Header(0, 1, 96), Chunk("MTrk", {0x00, 0x90, 0x3C})}), true, "ends inside an event", 0},
        {"fewer tracks than named", Cat({Header(1, 3, 96), Chunk("MTrk", note)}), true, "names 3 tracks", 1},
        {"no tracks", Header(1, 0, 96), true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiFile f = ReadMidiFile(c.bytes);
        EXPECT_EQ(f.ok, c.ok) << f.reason;
        EXPECT_NE(f.reason.find(c.why), std::string::npos) << f.reason;
        EXPECT_EQ(OfKind(f, MidiEventKind::NoteOn).size(), c.notes);
    }
}

TEST(MalformedMidiFiles, FilesAndEventCountsAboveTheCapsAreBounded) {
    Bytes big = Header(0, 1, 96);
    big.resize(kMaxMidiFileBytes + 1, 0);
    MidiFile tooBig = ReadMidiFile(big);
    EXPECT_FALSE(tooBig.ok);
    EXPECT_NE(tooBig.reason.find("32 MB"), std::string::npos) << tooBig.reason;

    // One note-on and then running-status pairs: more events than the cap.
    Bytes body = {0x00, 0x90, 0x3C, 0x64};
    body.reserve(4 + 3 * (kMaxMidiEvents + 10));
    for (std::size_t i = 0; i < kMaxMidiEvents + 10; ++i) body.insert(body.end(), {0x00, std::uint8_t(0x3C + i % 2), 0x01});
    MidiFile many = ReadMidiFile(Cat({Header(0, 1, 96), Chunk("MTrk", body)}));
    EXPECT_TRUE(many.ok);
    EXPECT_NE(many.reason.find("more than 2000000 events"), std::string::npos) << many.reason;
    EXPECT_EQ(many.events.size(), kMaxMidiEvents);
}

// Any byte of a real file changed, cut or doubled: the reader stays inside its bytes (the
// sanitizers watch), ends, and hands back a list in time order with sane durations.
TEST(MalformedMidiFiles, RandomCorruptionNeverCrashesOrHangs) {
    Bytes good = Cat({Header(1, 2, 96), Chunk("MTrk", kLooseTrack), Chunk("MTrk", kLooseTrack)});
    std::mt19937 rng(20240613);
    MidiLoadOptions all;
    all.keepNoteOff = all.keepEndTrack = all.extendedText = true;
    for (int round = 0; round < 4000; ++round) {
        Bytes b = good;
        int edits = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < edits && !b.empty(); ++k) {
            std::size_t at = rng() % b.size();
            switch (rng() % 4) {
                case 0: b[at] = static_cast<std::uint8_t>(rng()); break;
                case 1: b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
                case 2: b.resize(at); break;
                default: b.insert(b.begin() + static_cast<long>(at), b[at]); break;
            }
        }
        MidiFile f = ReadMidiFile(b, round % 2 ? all : MidiLoadOptions{});
        double lastMs = 0;
        for (const MidiEvent& e : f.events) {
            ASSERT_GE(e.tick, 0);
            ASSERT_GE(e.ms, lastMs - 1e-9);
            ASSERT_GE(e.durationTicks, 0);
            lastMs = e.ms;
        }
        ASSERT_GE(f.durationTicks, 0);
    }
}

}  // namespace
