#include "rooms/planets/song_data.hpp"

namespace museum {

using namespace engine;

SongData PlaceSongData() {
    SongData d;
    d.loader = GameObject::Create("LmdJsonLoader")->AddComponent<LmdJsonLoader>();
    GameObject* player = GameObject::Create("MidiFilePlayer");
    d.midiPlayer = player->AddComponent<MidiFilePlayer>();
    // The player's own load options: the song's tempo changes count, nothing else is kept.
    d.midiPlayer->loadOptions = MidiLoadOptions{};
    d.songPlayer = player->AddComponent<MidiSongPlayer>();
    d.songPlayer->midiFilePlayer = d.midiPlayer;
    return d;
}

}  // namespace museum
