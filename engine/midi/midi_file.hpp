#pragma once
// Standard MIDI files. The reader turns a file's bytes into one list of events in time
// order, each with its tick and its time in milliseconds from the file's tempo map; the
// writer makes a format-1 file from parts. The reader takes any bytes: it never reads past
// them, never loops without progress and never throws. A damaged file gives a failure, or
// a partial read that stops at the damage, with a warning saying where.
//
// What the reader does where the format leaves room, and what each load option changes:
// - keepNoteOff: note-offs (and note-ons of velocity 0, which are note-offs) stay in the list
//   as NoteOff events. Without it they are left out; the note-ons carry their duration.
// - keepEndTrack: the end-of-track event of each track stays in the list.
// - logEvents: each event of the list is written to the log at load (the first 2,000, then
//   their count), after a summary line.
// - honourTempo: every tempo event changes the speed from its tick on. Without it the first
//   tempo of the file holds for the whole song (the Tempo events stay in the list).
// - extendedText: the standard's seven text kinds (meta types 1 to 7: text, copyright,
//   track name, instrument, lyric, marker, cue point) are always read; with this option
//   the kinds 8 to 15 (program name, device name and the unassigned text types) are too.
// - A note-off ends the earliest sounding note of its track, channel and key. A note-on
//   without a note-off lasts to the end of its track.
// - Format 2 tracks are separate patterns, laid one after another.
// - System exclusive events are skipped, and so are meta events other than tempo, end of
//   track, the texts, time and key signature; chunks other than MThd and MTrk are skipped.
// - Running status carries over meta and system exclusive events, as many writers expect.
// - Texts come back as UTF-8 (bytes that are not UTF-8 are read as Latin-1).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class MidiEventKind : std::uint8_t {
    NoteOff,
    NoteOn,
    KeyPressure,
    ControlChange,
    ProgramChange,
    ChannelPressure,
    PitchBend,
    Tempo,
    TimeSignature,
    KeySignature,
    Text,
    EndOfTrack,
};
const char* MidiEventKindName(MidiEventKind kind);

struct MidiEvent {
    std::int64_t tick = 0;
    double ms = 0;                    // from the start of the song, by the tempo map
    std::int64_t durationTicks = 0;   // note-ons: until their note-off
    double durationMs = 0;
    // Tempo: microseconds a quarter note. PitchBend: 0..16383, 8192 at rest.
    // TimeSignature: MIDI clocks a metronome click × 256 + 32nd notes a quarter note.
    std::int32_t value = 0;
    std::uint32_t text = 0;           // Text: index into the file's texts
    std::uint16_t track = 0;
    MidiEventKind kind = MidiEventKind::NoteOn;
    std::uint8_t channel = 0;         // channel events: 0..15
    // NoteOn/NoteOff/KeyPressure: key; ControlChange: controller; ProgramChange: program;
    // ChannelPressure: pressure; TimeSignature: numerator; KeySignature: sharps (negative:
    // flats, as a signed byte); Text: its meta type (1..15).
    std::uint8_t data1 = 0;
    // NoteOn/NoteOff: velocity; KeyPressure: pressure; ControlChange: value;
    // TimeSignature: the denominator's power of two; KeySignature: 1 for minor.
    std::uint8_t data2 = 0;

    bool isChannelEvent() const { return kind <= MidiEventKind::PitchBend; }
};

struct MidiLoadOptions {
    bool keepNoteOff = false;
    bool keepEndTrack = false;
    bool logEvents = false;
    bool honourTempo = true;
    bool extendedText = false;
};

// Files above this size are refused; reading stops (with a warning) at this many events.
inline constexpr std::size_t kMaxMidiFileBytes = 32u << 20;
inline constexpr std::size_t kMaxMidiEvents = 2'000'000;

struct MidiFile {
    bool ok = false;
    std::string reason;                 // why the read failed, or stopped early
    std::vector<std::string> warnings;  // everything that was skipped or cut short
    int format = 0;
    int trackCount = 0;                 // MTrk chunks read
    int ticksPerQuarter = 0;            // 0 for SMPTE time
    int smpteFramesPerSecond = 0;       // 24, 25, 29 (29.97) or 30; 0 for ticks a quarter
    int ticksPerFrame = 0;
    std::vector<MidiEvent> events;      // in time order; the same tick keeps track, then file order
    std::vector<std::string> texts;
    std::int64_t durationTicks = 0;     // the last tick of any track (its end of track, or a note's end)
    double durationMs = 0;

    std::string_view textOf(const MidiEvent& e) const {
        return e.kind == MidiEventKind::Text && e.text < texts.size() ? std::string_view(texts[e.text]) : std::string_view();
    }
    // Milliseconds of a tick by the tempo map the song was read with.
    double TickToMs(std::int64_t tick) const;

    // The tempo map: from `tick` on, `microsPerQuarter` (ticks a quarter time only).
    struct TempoSpan {
        std::int64_t tick;
        double ms;
        std::int32_t microsPerQuarter;
    };
    std::vector<TempoSpan> tempoMap;
};

MidiFile ReadMidiFile(std::span<const std::uint8_t> bytes, const MidiLoadOptions& options = {});

// ---- writing

// One track of the file written.
struct MidiPart {
    std::string name;                // its track name (none when empty)
    // Channel events, texts, time and key signatures (and tempos) by tick, in any order of
    // ticks. A note-on with a duration gets its note-off; an EndOfTrack event sets where
    // the track ends (else at its last event).
    std::vector<MidiEvent> events;
    std::vector<std::string> texts;  // the texts of its Text events
};

struct MidiTempo {
    std::int64_t tick = 0;
    std::int32_t microsPerQuarter = 500000;
};

struct MidiSong {
    int ticksPerQuarter = 480;
    std::vector<MidiTempo> tempos;   // in the first track; none: 120 beats a minute
    std::vector<MidiPart> parts;     // one track each, after the tempo track
};

// A format-1 file: the tempo track, then one track per part. Deltas longer than the format
// takes (2^28 - 1 ticks) are cut to it.
std::vector<std::uint8_t> WriteMidiFile(const MidiSong& song);

}  // namespace engine
