#pragma once
// The planet rooms' song player and the phase drawing, as far as the frame relies on them:
// the song's audio source, the start request from the hub, the stop request after a hub
// visit, and the hand-over of the loaded song into the song record. The phase drawing, which
// stops its song on a hub visit too, is in draw_any_phases.hpp.
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "frame/records/song_records.hpp"
#include "rooms/planets/draw_any_phases.hpp"

namespace museum {

class MusicState;

// What the song player knows of a loaded song.
struct SongInfo {
    std::string songName, title, artist, posType, info;
    float dtMinus = 0, lerpDuration = 0, songDelay = 0;
    std::vector<std::string> planetTypes;
    std::vector<int> planetNr;
    std::vector<float> times;
};

class SongManager : public engine::Component, public ISongPlayback {
public:
    engine::Ref<engine::AudioSource> songAudioSource;
    MusicState* musicState = nullptr;
    // Request from the hub's play control: start the song from the beginning once loaded.
    static inline bool& startFromRemote = SongPlayerFlags::startFromRemote;
    // The song the visitor's controls chose.
    static inline int onSongNr = 1;
    // The names of the songs the menu offers; a clicked card names one of them.
    std::vector<SongInfo> songList;
    bool songListLoaded = false;

    // A song counts as playing while its source exists and plays.
    bool IsSongPlaying() const override;
    // The song's sound is in its source.
    bool SoundLoaded() const;
    // Plays the song from its beginning and tells the music state.
    void PlayFromStart();
    // Takes a song as the loaded one and hands it to the song record.
    void ApplySong(const SongInfo& song);
    // How often the song menu was rebuilt on request.
    int menuRebuilds() const { return menuRebuilds_; }

    void Update() override;

private:
    int menuRebuilds_ = 0;
};


}  // namespace museum
