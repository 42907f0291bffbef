#pragma once
// Songs written by the tests themselves, through the file writer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/midi/midi_file.hpp"

namespace miditest {

using namespace engine;

inline MidiEvent Channel(MidiEventKind kind, std::int64_t tick, int channel, int a, int b = 0, int value = 0) {
    MidiEvent e;
    e.kind = kind;
    e.tick = tick;
    e.channel = static_cast<std::uint8_t>(channel);
    e.data1 = static_cast<std::uint8_t>(a);
    e.data2 = static_cast<std::uint8_t>(b);
    e.value = value;
    return e;
}

inline MidiEvent Note(std::int64_t tick, int channel, int key, int velocity, std::int64_t duration) {
    MidiEvent e = Channel(MidiEventKind::NoteOn, tick, channel, key, velocity);
    e.durationTicks = duration;
    return e;
}

// Percussion on the drum channel: a hi wood block (key 76), struck at each tick given,
// at 480 ticks a quarter; tempos as given.
inline std::vector<std::uint8_t> WoodBlocks(const std::vector<std::int64_t>& ticks, std::vector<MidiTempo> tempos,
                                            std::int64_t endTick = -1) {
    MidiSong song;
    song.ticksPerQuarter = 480;
    song.tempos = std::move(tempos);
    MidiPart part;
    part.name = "Wood block";
    for (std::int64_t t : ticks) part.events.push_back(Note(t, 9, 76, 120, 60));
    if (endTick >= 0) {
        MidiEvent end;
        end.kind = MidiEventKind::EndOfTrack;
        end.tick = endTick;
        part.events.push_back(end);
    }
    song.parts.push_back(std::move(part));
    return WriteMidiFile(song);
}

}  // namespace miditest
