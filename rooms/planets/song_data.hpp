#pragma once
// What a room that plays the song data set places in its scene: the data set's loader, and
// the MIDI file player (active from the start, so that its SoundFont preloads) with the
// `MidiSongPlayer` wired to it. The Tonnetz, Zazuze-4Z and Zadara-4D rooms call it.
#include "engine/core/game_object.hpp"
#include "engine/midi/midi_file_player.hpp"
#include "rooms/planets/lmd_songs.hpp"
#include "rooms/planets/midi_song_player.hpp"

namespace museum {

struct SongData {
    LmdJsonLoader* loader = nullptr;           // on "LmdJsonLoader"
    engine::MidiFilePlayer* midiPlayer = nullptr;   // on "MidiFilePlayer"
    MidiSongPlayer* songPlayer = nullptr;      // beside it
};

SongData PlaceSongData();

}  // namespace museum
