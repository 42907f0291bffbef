#pragma once
// What a room that plays the song data set places in its scene: the data set's loader, and
// the MIDI file player (active from the start, so that its SoundFont preloads) with the
// `MidiSongPlayer` wired to it; and the scrolled list of song cards on a song tab. The Tonnetz,
// Zazuze-4Z and Zadara-4D rooms call them.
#include "engine/core/game_object.hpp"
#include "engine/midi/midi_file_player.hpp"
#include "rooms/planets/lmd_songs.hpp"
#include "rooms/planets/midi_song_player.hpp"

namespace museum {

class LmdSongPanel;

struct SongData {
    LmdJsonLoader* loader = nullptr;           // on "LmdJsonLoader"
    engine::MidiFilePlayer* midiPlayer = nullptr;   // on "MidiFilePlayer"
    MidiSongPlayer* songPlayer = nullptr;      // beside it
};

SongData PlaceSongData();

// On a song tab's page: the scrolled list "SongList" at (x, y, w, h) with its container
// "ListVerticalLMD", and the (inactive) card template "LmdSongEntry" beside it, whose cards
// scroll the list when dragged: title (cut with an ellipsis), artist, duration, chord count.
struct SongList {
    engine::GameObject* content = nullptr;
    engine::GameObject* cardTemplate = nullptr;
};
SongList PlaceSongList(engine::Transform* page, float x, float y, float w, float h);
// The filter buttons "All", "Paths" and "Songs" in a row from (x, y), calling the panel's
// filters as persistent listeners.
void PlaceSongFilters(LmdSongPanel& panel, engine::Transform* page, float x, float y);

}  // namespace museum
