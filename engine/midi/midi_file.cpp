/*
 * Reads a standard MIDI file from memory into a MidiFile and writes a MidiSong out as one. For
 * reading, Reader::run checks the header and passes the MTrk chunks to track, then finish merges
 * the tracks by time, builds the tempo map and converts ticks to milliseconds. The tracks share
 * raw_ and refer to its events by index, so raw_ must not be reordered. A bad header fails the
 * read; damage inside a track gives a warning and keeps what came before it. Writing sorts events
 * by tick and stores the gaps between them, with the tempos in a first track of their own.
 */
#include "engine/midi/midi_file.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.hpp"

namespace engine {

const char* MidiEventKindName(MidiEventKind kind) {
    switch (kind) {
        case MidiEventKind::NoteOff: return "NoteOff";
        case MidiEventKind::NoteOn: return "NoteOn";
        case MidiEventKind::KeyPressure: return "KeyPressure";
        case MidiEventKind::ControlChange: return "ControlChange";
        case MidiEventKind::ProgramChange: return "ProgramChange";
        case MidiEventKind::ChannelPressure: return "ChannelPressure";
        case MidiEventKind::PitchBend: return "PitchBend";
        case MidiEventKind::Tempo: return "Tempo";
        case MidiEventKind::TimeSignature: return "TimeSignature";
        case MidiEventKind::KeySignature: return "KeySignature";
        case MidiEventKind::Text: return "Text";
        case MidiEventKind::EndOfTrack: return "EndOfTrack";
    }
    // Only for a value outside the enum, so that logging still has a string to print.
    return "?";
}

// Uses one of two clocks. With an SMPTE rate the ticks have a fixed length; otherwise the length
// depends on the tempo in force, which the tempo map gives.
double MidiFile::TickToMs(std::int64_t tick) const {
    if (smpteFramesPerSecond > 0) {
        // A rate of 29 stands for 29.97 frames a second. At 25 frames and 40 ticks a frame there
        // are 1000 ticks a second, so tick 500 is at 500 ms.
        double fps = smpteFramesPerSecond == 29 ? 29.97 : smpteFramesPerSecond;
        return static_cast<double>(tick) * 1000.0 / (fps * std::max(1, ticksPerFrame));
    }
    // Neither clock is set, as after a failed header; this also keeps the division below from
    // dividing by zero.
    if (ticksPerQuarter <= 0) return 0;
    // 500000 microseconds a quarter note is 120 beats a minute, MIDI's default. It stands in when
    // the map is empty or the tick lies before its first span.
    TempoSpan span{0, 0, 500000};
    // Finds the first span that starts after tick; the one before it holds the tick, and a tick
    // right on a boundary belongs to the new span. With 480 ticks a quarter and spans {0, 0,
    // 500000} and {960, 1000, 250000}, tick 1200 is at 1000 + 240 * 250000 / 480000 = 1125 ms.
    auto it = std::upper_bound(tempoMap.begin(), tempoMap.end(), tick,
                               [](std::int64_t t, const TempoSpan& s) { return t < s.tick; });
    if (it != tempoMap.begin()) span = *std::prev(it);
    return span.ms + static_cast<double>(tick - span.tick) * span.microsPerQuarter / (1000.0 * ticksPerQuarter);
}

namespace {

constexpr std::size_t kMaxLoggedEvents = 2000;

// Widens the bytes before shifting: a plain byte would be promoted to a signed int, and a high
// first byte shifted by 24 would reach its sign bit.
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint16_t be16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

// Checks lead and continuation bytes, not which character they spell. C3 A9 passes, as C3 asks for
// one more byte and A9 has the form of one; a lone E9 asks for two and fails.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 4;
        // 4 marks a byte that can't begin a character. i is below the size here, so the
        // subtraction can't wrap, and the loop below stays inside the string.
        if (more == 4 || more > s.size() - i - 1) return false;
        for (std::size_t k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += more + 1;
    }
    return true;
}

// Text in MIDI files comes without a stated encoding. Zero bytes are removed; what is valid UTF-8
// is kept, and anything else is read as Latin-1, whose high bytes become two UTF-8 bytes each: E9
// turns into C3 A9.
std::string textFrom(const std::uint8_t* p, std::size_t n) {
    std::string raw(reinterpret_cast<const char*>(p), n);
    while (!raw.empty() && raw.back() == '\0') raw.pop_back();
    std::erase(raw, '\0');
    if (validUtf8(raw)) return raw;
    std::string out;
    out.reserve(raw.size() * 2);
    for (unsigned char c : raw) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Good for one run. It keeps a pointer to the bytes and references to the options and the result,
// so all three must outlive it.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const MidiLoadOptions& options, MidiFile& out)
        : data_(bytes.data()), size_(bytes.size()), opts_(options), f_(out) {}

    void run();

private:
    // The first warning also becomes the reason, while ok stays as it is. A reason can therefore
    // be set on a file that was read.
    void warn(std::string w) {
        if (f_.reason.empty()) f_.reason = w;
        f_.warnings.push_back(std::move(w));
    }
    // Replaces an earlier reason, and returns false so that header can report and leave in one
    // statement.
    bool fail(std::string why) {
        f_.ok = false;
        f_.reason = std::move(why);
        return false;
    }
    bool header();
    // A variable-length number: at most four bytes of seven bits, read from p on.
    enum class Vlq { Read, CutShort, TooLong };
    // The top bit of a byte says that another follows. 81 48 gives (1 << 7) | 0x48 = 200. p moves
    // past the bytes looked at even when the number is bad, and the callers then give up on the
    // track.
    Vlq readVlq(std::size_t& p, std::size_t end, std::uint32_t& value) const {
        value = 0;
        for (int n = 0; n < 4; ++n) {
            if (p >= end) return Vlq::CutShort;
            std::uint8_t b = data_[p++];
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) return Vlq::Read;
        }
        return Vlq::TooLong;
    }
    // Reads one track; false when the event cap stopped everything.
    bool track(std::size_t begin, std::size_t end, int index, std::int64_t startTick, std::int64_t& endTick);
    void finish();

    const std::uint8_t* data_;
    std::size_t size_;
    const MidiLoadOptions& opts_;
    MidiFile& f_;
    std::size_t pos_ = 0;
    int declaredTracks_ = 0;
    // Events of all tracks in file order. Others refer to them by index, because a growing vector
    // may move its elements.
    std::vector<MidiEvent> raw_;
    std::vector<std::uint32_t> runs_;  // where each track's events begin in raw_
    // Counts the note-offs stored in raw_, so that finish can reserve the right room when they are
    // left out.
    std::size_t noteOffs_ = 0;
    // The notes sounding in the track being read, by channel and key, earliest first
    // (indices into raw_; those before `head` have ended).
    struct Sounding {
        std::vector<std::uint32_t> notes;
        // Moving head forward ends the earliest note without shifting the rest of the vector.
        std::size_t head = 0;
        void clear() {
            notes.clear();
            head = 0;
        }
    };
    // One slot for each of 16 channels and 128 keys, at channel * 128 + key: channel 2, key 60 is
    // slot 316.
    std::vector<Sounding> open_ = std::vector<Sounding>(16 * 128);
    // Slots used by the current track, each listed once, so that the next track clears these and
    // not all 2048.
    std::vector<std::uint16_t> touched_;
};

// The order of the checks matters: each one makes the reads after it stay within the data. Sets
// either ticksPerQuarter or the SMPTE pair, which is how TickToMs picks its clock.
bool Reader::header() {
    if (size_ > kMaxMidiFileBytes)
        return fail("The file is " + std::to_string(size_) + " bytes, more than the " +
                    std::to_string(kMaxMidiFileBytes >> 20) + " MB a MIDI file may have");
    // Eight bytes must be there before the length at offset 4 can be read.
    if (size_ < 8 || std::string_view(reinterpret_cast<const char*>(data_), 4) != "MThd")
        return fail("Not a standard MIDI file (no MThd header)");
    std::uint32_t len = be32(data_ + 4);
    if (len < 6) return fail("The MThd header is " + std::to_string(len) + " bytes long, fewer than 6");
    // With at least 6 header bytes and this limit, the three fields at offsets 8 to 13 lie inside
    // the file.
    if (len > size_ - 8) return fail("The MThd header is longer than the file");
    f_.format = be16(data_ + 8);
    declaredTracks_ = be16(data_ + 10);
    std::uint16_t division = be16(data_ + 12);
    if (f_.format > 2) return fail("Unknown MIDI file format " + std::to_string(f_.format));
    // A set top bit means SMPTE time: the high byte is the frame rate as a negative number, the
    // low byte the ticks a frame. E7 28 gives -(-25) = 25 frames and 40 ticks.
    if (division & 0x8000) {
        int fps = -static_cast<std::int8_t>(division >> 8);
        if (fps != 24 && fps != 25 && fps != 29 && fps != 30)
            return fail("Unknown SMPTE frame rate " + std::to_string(fps));
        f_.smpteFramesPerSecond = fps;
        f_.ticksPerFrame = division & 0xFF;
        if (f_.ticksPerFrame == 0) return fail("The SMPTE division has 0 ticks a frame");
    } else {
        f_.ticksPerQuarter = division;
        if (division == 0) return fail("The file has 0 ticks a quarter note");
    }
    // Goes by the stated length, so extra bytes in a longer header are skipped.
    pos_ = 8 + len;
    // The shortest event takes two bytes (a delta and a running-status data byte).
    raw_.reserve(std::min(kMaxMidiEvents, size_ / 4));
    return true;
}

// Decodes the bytes from begin up to end into raw_ with absolute ticks counted from startTick.
// endTick is set even when damage or the cap cuts the track short, and holds the tick reached.
bool Reader::track(std::size_t begin, std::size_t end, int index, std::int64_t startTick, std::int64_t& endTick) {
    const std::string where = "Track " + std::to_string(index) + ": ";
    runs_.push_back(static_cast<std::uint32_t>(raw_.size()));
    std::size_t p = begin;
    std::int64_t tick = startTick;
    // Status bytes have their top bit set, so 0 can serve as "none yet".
    std::uint8_t running = 0;
    // Sounding notes by channel and key, earliest first (indices into raw_).
    for (std::uint16_t slot : touched_) open_[slot].clear();
    touched_.clear();
    auto at = [&] { return " at byte " + std::to_string(p); };
    // Stamps tick and track on the stored copy, so callers fill in just the event's own data.
    // Refuses at the cap, after which the caller must stop.
    auto add = [&](const MidiEvent& e) -> bool {
        if (raw_.size() >= kMaxMidiEvents) {
            warn(where + "more than " + std::to_string(kMaxMidiEvents) + " events: the rest of the file is not read");
            return false;
        }
        MidiEvent& added = raw_.emplace_back(e);
        added.tick = tick;
        added.track = static_cast<std::uint16_t>(std::min(index, 0xFFFF));
        return true;
    };
    bool capped = false;
    bool ended = false;
    while (p < end && !ended) {
        std::uint32_t delta = 0;
        if (Vlq r = readVlq(p, end, delta); r != Vlq::Read) {
            warn(where + (r == Vlq::CutShort ? std::string("the track ends inside a delta time")
                                             : "a delta time longer than four bytes" + at() + ": the rest of the track is skipped"));
            break;
        }
        // Deltas add up in 64 bits, so a long run of large ones does not wrap at 32.
        tick += delta;
        if (p >= end) {
            warn(where + "the track ends after a delta time, without its event");
            break;
        }
        // Looked at without moving p: with its top bit clear, this is already the first data byte
        // of an event that reuses the last status.
        std::uint8_t status = data_[p];
        if (status & 0x80) {
            ++p;
        } else if (running == 0) {
            warn(where + "running status with no status yet" + at() + ": the rest of the track is skipped");
            break;
        } else {
            // After 90 3C 40, the bytes 3E 40 following the next delta are another note-on on
            // channel 0, for key 62.
            status = running;
        }

        // Only channel messages are remembered for reuse; the meta and system exclusive branch
        // leaves running as it was.
        if (status < 0xF0) {
            running = status;
            const int count = (status & 0xE0) == 0xC0 ? 1 : 2;  // program change and channel pressure take one
            if (end - p < static_cast<std::size_t>(count)) {
                warn(where + "the track ends inside an event");
                break;
            }
            std::uint8_t a = data_[p], b = count == 2 ? data_[p + 1] : 0;
            // One test covers both bytes. A top bit here means the stream is out of step, and the
            // next event can't be found reliably.
            if ((a | b) & 0x80) {
                warn(where + "a data byte with its top bit set" + at() + ": the rest of the track is skipped");
                break;
            }
            p += static_cast<std::size_t>(count);
            MidiEvent e;
            e.channel = status & 0x0F;
            e.data1 = a;
            e.data2 = b;
            switch (status & 0xF0) {
                case 0x80: e.kind = MidiEventKind::NoteOff; break;
                // A note-on with velocity 0 is MIDI's other way to write a note-off, often used to
                // keep running status going.
                case 0x90: e.kind = b == 0 ? MidiEventKind::NoteOff : MidiEventKind::NoteOn; break;
                case 0xA0: e.kind = MidiEventKind::KeyPressure; break;
                case 0xB0: e.kind = MidiEventKind::ControlChange; break;
                case 0xC0: e.kind = MidiEventKind::ProgramChange; break;
                case 0xD0: e.kind = MidiEventKind::ChannelPressure; break;
                default:
                    e.kind = MidiEventKind::PitchBend;
                    // The low seven bits come first: 00 40 gives 64 << 7 = 8192, the middle of the
                    // range. The data fields are cleared because value holds the result.
                    e.value = a | (b << 7);
                    e.data1 = e.data2 = 0;
                    break;
            }
            if (!add(e)) {
                capped = true;
                break;
            }
            auto idx = static_cast<std::uint32_t>(raw_.size() - 1);
            // Uses a and not e.data1, which a pitch bend has just cleared. For kinds other than
            // notes the slot is looked up but left alone.
            const auto key = static_cast<std::uint16_t>(e.channel * 128 + a);
            Sounding& slot = open_[key];
            if (e.kind == MidiEventKind::NoteOn) {
                if (slot.notes.empty()) touched_.push_back(key);
                slot.notes.push_back(idx);
            } else if (e.kind == MidiEventKind::NoteOff) {
                ++noteOffs_;
                // Notes of one key end in the order they began: starts at 0 and 10 with ends at 20
                // and 30 both last 20 ticks. A note-off with nothing sounding ends no note.
                if (slot.head < slot.notes.size()) {
                    MidiEvent& on = raw_[slot.notes[slot.head++]];
                    on.durationTicks = tick - on.tick;
                }
            }
            continue;
        }

        if (status == 0xFF || status == 0xF0 || status == 0xF7) {
            std::uint8_t type = 0;
            // A meta event has a type byte before its length; system exclusive data goes straight
            // to the length.
            if (status == 0xFF) {
                if (p >= end) {
                    warn(where + "the track ends inside a meta event");
                    break;
                }
                type = data_[p++];
            }
            std::uint32_t len = 0;
            if (Vlq r = readVlq(p, end, len); r != Vlq::Read) {
                warn(where + (r == Vlq::CutShort ? std::string("the track ends inside an event length")
                                                 : "an event length longer than four bytes" + at()) +
                     ": the rest of the track is skipped");
                break;
            }
            // Compares with the bytes left instead of adding len to p, which must happen before
            // body is used.
            if (len > end - p) {
                warn(where + "an event of " + std::to_string(len) + " bytes runs past the end of the track" + at());
                break;
            }
            const std::uint8_t* body = data_ + p;
            p += len;
            if (status != 0xFF) continue;  // system exclusive: skipped

            MidiEvent e;
            bool keep = true;
            // Ends the loop, so anything after this event in the chunk is ignored.
            if (type == 0x2F) {
                e.kind = MidiEventKind::EndOfTrack;
                ended = true;
            } else if (type == 0x51 && len >= 3) {
                e.kind = MidiEventKind::Tempo;
                // Three bytes, highest first: 07 A1 20 is 500000. Longer bodies are accepted and
                // the rest is ignored.
                e.value = static_cast<std::int32_t>((body[0] << 16) | (body[1] << 8) | body[2]);
                // With a tempo of 0, ticks would take no time and everything after it would fall
                // on one moment.
                if (e.value == 0) {
                    warn(where + "a tempo of 0 microseconds a quarter note is ignored");
                    keep = false;
                }
            } else if (type == 0x58 && len >= 4) {
                e.kind = MidiEventKind::TimeSignature;
                e.data1 = body[0];
                e.data2 = body[1];
                // Packs the last two bytes into value, 24 and 8 becoming 6152; putTrack splits
                // them again.
                e.value = (body[2] << 8) | body[3];
            } else if (type == 0x59 && len >= 2) {
                e.kind = MidiEventKind::KeySignature;
                e.data1 = body[0];
                e.data2 = body[1];
            } else if (type >= 0x01 && type <= 0x0F && (type <= 0x07 || opts_.extendedText)) {
                e.kind = MidiEventKind::Text;
                // Keeps the meta type, which tells a track name (3) from other text.
                e.data1 = type;
                // The index the text is about to get in f_.texts, so it must be taken before the
                // push.
                e.text = static_cast<std::uint32_t>(f_.texts.size());
                f_.texts.push_back(textFrom(body, len));
            } else {
                // Other meta events, and those too short for their type, are passed over. Their
                // delta has already been added to tick, so later events keep their time.
                keep = false;
            }
            if (keep && !add(e)) {
                capped = true;
                break;
            }
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", status);
        warn(where + "an unknown status byte " + hex + at() + ": the rest of the track is skipped");
        break;
    }
    // A track without its end-of-track event ends at its last event.
    endTick = tick;
    // Notes still sounding last until the track's final tick. This also runs after damage or the
    // cap, so a note cut off there still gets a length.
    for (std::uint16_t key : touched_) {
        Sounding& slot = open_[key];
        for (std::size_t k = slot.head; k < slot.notes.size(); ++k) raw_[slot.notes[k]].durationTicks = tick - raw_[slot.notes[k]].tick;
    }
    return !capped;
}

void Reader::run() {
    if (!header()) return;
    // From here on problems are warnings: a file with a good header counts as read, even if it
    // holds no track.
    f_.ok = true;
    std::int64_t formatTwoStart = 0;
    int index = 0;
    // pos_ stays at or below size_, so the subtraction can't wrap. Fewer than eight bytes at the
    // end can't hold a chunk header and are ignored.
    while (size_ - pos_ >= 8) {
        const std::uint8_t* chunk = data_ + pos_;
        std::uint32_t len = be32(chunk + 4);
        std::size_t body = pos_ + 8;
        std::size_t left = size_ - body;
        bool isTrack = std::string_view(reinterpret_cast<const char*>(chunk), 4) == "MTrk";
        if (len > left) {
            warn("Chunk " + std::string(isTrack ? "MTrk " + std::to_string(index) : "at byte " + std::to_string(pos_)) +
                 " claims " + std::to_string(len) + " bytes, " + std::to_string(left) +
                 " are left in the file: what is there is read");
            len = static_cast<std::uint32_t>(left);
        }
        // Moves on by the chunk's length, wherever track stopped, so damage in one track does not
        // throw off the next.
        pos_ = body + len;
        if (!isTrack) continue;
        std::int64_t endTick = 0;
        // In format 2 the tracks are separate sequences, laid here one after another: if the first
        // ends at 960, the second starts there. In the other formats the tracks run side by side
        // from 0.
        bool go = track(body, body + len, index, f_.format == 2 ? formatTwoStart : 0, endTick);
        f_.durationTicks = std::max(f_.durationTicks, endTick);
        if (f_.format == 2) formatTwoStart = endTick;
        ++index;
        if (!go) break;
    }
    f_.trackCount = index;
    if (index != declaredTracks_)
        warn("The header names " + std::to_string(declaredTracks_) + " tracks, the file holds " + std::to_string(index));
    finish();
}

// Works on indices in order and leaves raw_ in place. The steps depend on each other: the tempo
// map needs the merged order, and the millisecond values need the tempo map.
void Reader::finish() {
    // Time order; the same tick keeps track order, then file order. Each track's events are
    // a run in time order already, so the runs are merged.
    std::vector<std::uint32_t> order;
    order.reserve(raw_.size());
    {
        // The next event of one track's run and the index just past its last.
        struct Cursor {
            std::uint32_t at, end;
        };
        std::vector<Cursor> heap;
        for (std::size_t t = 0; t < runs_.size(); ++t) {
            // A run ends where the next begins, the last one at the end of raw_. Empty tracks get
            // no cursor, so the comparison below can read raw_ at any cursor.
            std::uint32_t end = t + 1 < runs_.size() ? runs_[t + 1] : static_cast<std::uint32_t>(raw_.size());
            if (runs_[t] < end) heap.push_back({runs_[t], end});
        }
        // A min-heap by tick, then track (the earlier run).
        auto later = [&](const Cursor& a, const Cursor& b) {
            // The standard heap functions keep the largest on top, so "later" is the order that
            // brings the earliest event up.
            const MidiEvent &x = raw_[a.at], &y = raw_[b.at];
            if (x.tick != y.tick) return x.tick > y.tick;
            return a.at > b.at;
        };
        std::make_heap(heap.begin(), heap.end(), later);
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), later);
            // pop_heap has moved the earliest cursor to the back, outside the heap. Only there may
            // it be advanced; it is then pushed back in, or dropped when its run is used up.
            Cursor& c = heap.back();
            order.push_back(c.at++);
            if (c.at == c.end) heap.pop_back();
            else std::push_heap(heap.begin(), heap.end(), later);
        }
    }

    // The tempo map, from the sorted tempo events.
    f_.tempoMap.clear();
    // The map starts at tick 0 with the default tempo, so it is never empty when
    // f_.tempoMap.back() is read below.
    f_.tempoMap.push_back({0, 0.0, 500000});
    if (f_.ticksPerQuarter > 0) {
        for (std::uint32_t i : order) {
            const MidiEvent& e = raw_[i];
            if (e.kind != MidiEventKind::Tempo) continue;
            MidiFile::TempoSpan& last = f_.tempoMap.back();
            // The first tempo event is applied from tick 0, even if it stands later in the file.
            if (!opts_.honourTempo) {
                last.microsPerQuarter = e.value;  // the first tempo holds throughout
                break;
            }
            // The last of several tempos on one tick wins, with no span of zero length. A tempo at
            // tick 0 replaces the default in the same way.
            if (e.tick == last.tick) {
                last.microsPerQuarter = e.value;
                continue;
            }
            // The start of the new span is the start of the last plus its length at its own tempo:
            // with 96 ticks a quarter, 600000 microseconds and 192 ticks, that is 1200 ms.
            double ms = last.ms + static_cast<double>(e.tick - last.tick) * last.microsPerQuarter / (1000.0 * f_.ticksPerQuarter);
            f_.tempoMap.push_back({e.tick, ms, e.value});
        }
    }

    // Makes sure the file lasts at least until its last note ends.
    for (const MidiEvent& e : raw_)
        if (e.kind == MidiEventKind::NoteOn) f_.durationTicks = std::max(f_.durationTicks, e.tick + e.durationTicks);
    f_.durationMs = f_.TickToMs(f_.durationTicks);

    f_.events.reserve(raw_.size() - (opts_.keepNoteOff ? 0 : noteOffs_));
    for (std::uint32_t i : order) {
        MidiEvent e = raw_[i];
        if (e.kind == MidiEventKind::NoteOff && !opts_.keepNoteOff) continue;
        if (e.kind == MidiEventKind::EndOfTrack && !opts_.keepEndTrack) continue;
        // e is a copy, so the times are set on what goes into f_.events.
        e.ms = f_.TickToMs(e.tick);
        // Converts both ends and subtracts, so a note held across a tempo change gets its true
        // length.
        if (e.kind == MidiEventKind::NoteOn) e.durationMs = f_.TickToMs(e.tick + e.durationTicks) - e.ms;
        f_.events.push_back(e);
    }
    // f_.events holds copies; the indices in order and runs_ mean nothing after this.
    raw_ = {};

    if (!opts_.logEvents) return;
    char line[160];
    // snprintf cuts at the buffer's size. Text events can be longer, so their text is added
    // through a string below.
    std::snprintf(line, sizeof line, "[MidiFile] Format %d, %d tracks, %d events, %.2f s", f_.format, f_.trackCount,
                  static_cast<int>(f_.events.size()), f_.durationMs / 1000.0);
    Debug::Log(line);
    std::size_t shown = std::min(f_.events.size(), kMaxLoggedEvents);
    for (std::size_t k = 0; k < shown; ++k) {
        const MidiEvent& e = f_.events[k];
        std::snprintf(line, sizeof line, "[MidiFile] track %d tick %lld (%.1f ms) %s ch %d %d %d value %d dur %lld",
                      e.track, static_cast<long long>(e.tick), e.ms, MidiEventKindName(e.kind), e.channel, e.data1,
                      e.data2, e.value, static_cast<long long>(e.durationTicks));
        std::string msg = line;
        if (e.kind == MidiEventKind::Text) msg += " \"" + std::string(f_.textOf(e)) + "\"";
        Debug::Log(msg);
    }
    if (shown < f_.events.size()) Debug::Log("[MidiFile] ... and " + std::to_string(f_.events.size() - shown) + " more events");
}

// ---------------------------------------------------------------- writing

void putVlq(std::vector<std::uint8_t>& out, std::int64_t value) {
    // Four bytes of seven bits hold at most 0x0FFFFFFF. Negative values become 0.
    auto v = static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, 0x0FFFFFFF));
    std::uint8_t buf[4];
    int n = 0;
    // Collects groups of seven bits from the lowest up, then sends them out in reverse. 480 is
    // stored as 60, 83 and written as 83 60; only the last byte written has its top bit clear.
    buf[n++] = v & 0x7F;
    while (v >>= 7) buf[n++] = static_cast<std::uint8_t>(0x80 | (v & 0x7F));
    while (n > 0) out.push_back(buf[--n]);
}

// Writes no delta time; the caller must have put that out already.
void putMeta(std::vector<std::uint8_t>& out, std::uint8_t type, const std::uint8_t* body, std::size_t len) {
    out.push_back(0xFF);
    out.push_back(type);
    putVlq(out, static_cast<std::int64_t>(len));
    out.insert(out.end(), body, body + len);
}

// An event with the keys that place it in a written track.
struct Timed {
    std::int64_t tick;
    int rank;        // at one tick: note-offs (0) before the rest (1), in the order given
    std::size_t order;
    MidiEvent event;
};

// Appends one whole MTrk chunk to file. items is taken by value because it gets sorted, and the
// text fields of its events index into texts.
void putTrack(std::vector<std::uint8_t>& file, std::vector<Timed> items, const std::vector<std::string>& texts,
              std::int64_t endTick) {
    // Note-offs go first on a tick, so a key struck again just as it ends does not have its new
    // note stopped by the old note's end.
    std::stable_sort(items.begin(), items.end(), [](const Timed& a, const Timed& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    std::int64_t now = 0;
    for (const Timed& t : items) {
        const MidiEvent& e = t.event;
        // The gap since the previous event; after the sort it can't be negative.
        putVlq(body, t.tick - now);
        now = t.tick;
        const std::uint8_t ch = e.channel & 0x0F;
        switch (e.kind) {
            // Masking to seven bits keeps data from looking like a status byte. The status is
            // written in full each time, without running status.
            case MidiEventKind::NoteOff: body.insert(body.end(), {std::uint8_t(0x80 | ch), std::uint8_t(e.data1 & 0x7F), std::uint8_t(e.data2 & 0x7F)}); break;
            case MidiEventKind::NoteOn: body.insert(body.end(), {std::uint8_t(0x90 | ch), std::uint8_t(e.data1 & 0x7F), std::uint8_t(e.data2 & 0x7F)}); break;
            case MidiEventKind::KeyPressure: body.insert(body.end(), {std::uint8_t(0xA0 | ch), std::uint8_t(e.data1 & 0x7F), std::uint8_t(e.data2 & 0x7F)}); break;
            case MidiEventKind::ControlChange: body.insert(body.end(), {std::uint8_t(0xB0 | ch), std::uint8_t(e.data1 & 0x7F), std::uint8_t(e.data2 & 0x7F)}); break;
            case MidiEventKind::ProgramChange: body.insert(body.end(), {std::uint8_t(0xC0 | ch), std::uint8_t(e.data1 & 0x7F)}); break;
            case MidiEventKind::ChannelPressure: body.insert(body.end(), {std::uint8_t(0xD0 | ch), std::uint8_t(e.data1 & 0x7F)}); break;
            case MidiEventKind::PitchBend: {
                // Limits the value to 14 bits and writes the low seven first: 8192 becomes 00 40.
                int v = std::clamp(e.value, 0, 16383);
                body.insert(body.end(), {std::uint8_t(0xE0 | ch), std::uint8_t(v & 0x7F), std::uint8_t(v >> 7)});
                break;
            }
            case MidiEventKind::Tempo: {
                // The value must fit three bytes, and the lower limit is 1 because the reader
                // above ignores a tempo of 0.
                auto v = static_cast<std::uint32_t>(std::clamp(e.value, 1, 0xFFFFFF));
                const std::uint8_t b[3] = {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
                putMeta(body, 0x51, b, 3);
                break;
            }
            case MidiEventKind::TimeSignature: {
                const std::uint8_t b[4] = {e.data1, e.data2, std::uint8_t(e.value >> 8), std::uint8_t(e.value)};
                putMeta(body, 0x58, b, 4);
                break;
            }
            case MidiEventKind::KeySignature: {
                const std::uint8_t b[2] = {e.data1, e.data2};
                putMeta(body, 0x59, b, 2);
                break;
            }
            case MidiEventKind::Text: {
                // An index outside texts writes an empty text instead of reading past the list.
                std::string_view s = e.text < texts.size() ? std::string_view(texts[e.text]) : std::string_view();
                // Types outside 1 to 0x0F are written as 0x01, plain text.
                std::uint8_t type = e.data1 >= 1 && e.data1 <= 0x0F ? e.data1 : 0x01;
                putMeta(body, type, reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
                break;
            }
            // The end is written once, after the loop. items should hold no such event, since its
            // delta would already be out; WriteMidiFile filters them.
            case MidiEventKind::EndOfTrack: break;
        }
    }
    // An end before the last event is moved up to it, so the delta is never negative. The -1 of a
    // part without an end therefore gives 0.
    putVlq(body, std::max(endTick, now) - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // The length stands before the data but is known only now, which is why the track is built in
    // body first.
    auto n = static_cast<std::uint32_t>(body.size());
    file.insert(file.end(), {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)});
    file.insert(file.end(), body.begin(), body.end());
}

}  // namespace

// Failure is reported in the result, not thrown: with ok false, reason says why.
MidiFile ReadMidiFile(std::span<const std::uint8_t> bytes, const MidiLoadOptions& options) {
    MidiFile f;
    Reader(bytes, options, f).run();
    return f;
}

std::vector<std::uint8_t> WriteMidiFile(const MidiSong& song) {
    std::vector<std::uint8_t> file;
    // One more than the parts, for the tempo track. The header field has 16 bits, so the count
    // stops at 65535, and the loop below writes just the parts that were counted.
    auto tracks = static_cast<std::uint16_t>(std::min<std::size_t>(song.parts.size() + 1, 0xFFFF));
    // Stays below 0x8000, as a set top bit would mark SMPTE time.
    auto tpq = static_cast<std::uint16_t>(std::clamp(song.ticksPerQuarter, 1, 0x7FFF));
    // The chunk name, a length of 6 as four bytes, and format 1: tracks that play together.
    file.insert(file.end(), {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1});
    file.insert(file.end(), {std::uint8_t(tracks >> 8), std::uint8_t(tracks), std::uint8_t(tpq >> 8), std::uint8_t(tpq)});

    std::vector<Timed> tempo;
    for (std::size_t i = 0; i < song.tempos.size(); ++i) {
        MidiEvent e;
        e.kind = MidiEventKind::Tempo;
        e.value = song.tempos[i].microsPerQuarter;
        tempo.push_back({std::max<std::int64_t>(0, song.tempos[i].tick), 1, i, e});
    }
    // An end tick of 0 lets this track end at its last tempo.
    putTrack(file, std::move(tempo), {}, 0);

    for (std::size_t p = 0; p + 1 < tracks; ++p) {
        const MidiPart& part = song.parts[p];
        std::vector<Timed> items;
        // A copy, so the name can be added at its end: the indices in the part's events stay right
        // and the song is not changed.
        std::vector<std::string> texts = part.texts;
        std::size_t order = 0;
        if (!part.name.empty()) {
            MidiEvent e;
            e.kind = MidiEventKind::Text;
            e.data1 = 0x03;
            e.text = static_cast<std::uint32_t>(texts.size());
            texts.push_back(part.name);
            items.push_back({0, 1, order++, e});
        }
        std::int64_t endTick = -1;
        for (const MidiEvent& e : part.events) {
            std::int64_t tick = std::max<std::int64_t>(0, e.tick);
            if (e.kind == MidiEventKind::EndOfTrack) {
                // With several end events the latest counts.
                endTick = std::max(endTick, tick);
                continue;
            }
            items.push_back({tick, e.kind == MidiEventKind::NoteOff ? 0 : 1, order++, e});
            // A note with a length brings its own note-off. One with length 0 gets none and relies
            // on a NoteOff among the part's events.
            if (e.kind == MidiEventKind::NoteOn && e.durationTicks > 0) {
                MidiEvent off = e;
                off.kind = MidiEventKind::NoteOff;
                off.data2 = 0;
                // Counts from the limited tick, so a note moved up to 0 keeps its full length.
                // Rank 0 puts this end before a note that starts on the same tick.
                items.push_back({tick + e.durationTicks, 0, order++, off});
            }
        }
        putTrack(file, std::move(items), texts, endTick);
    }
    return file;
}

}  // namespace engine
