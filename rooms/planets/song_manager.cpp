#include "rooms/planets/song_manager.hpp"

#include "engine/core/log.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/music_state.hpp"

namespace museum {

using namespace engine;

bool SongManager::IsSongPlaying() const {
    AudioSource* s = songAudioSource.get();
    return s && s->isPlaying();
}

bool SongManager::SoundLoaded() const {
    AudioSource* s = songAudioSource.get();
    return s && s->clip && s->clip->loadState() == AudioDataLoadState::Loaded;
}

void SongManager::PlayFromStart() {
    AudioSource* s = songAudioSource.get();
    if (!s) return;
    if (s->isPlaying()) s->Stop();
    s->setTime(0);
    s->Play();
    if (musicState) musicState->isWavSongPlaying = true;
}

void SongManager::ApplySong(const SongInfo& song) {
    VodaviSong::songName = song.songName;
    VodaviSong::title = song.title;
    VodaviSong::artist = song.artist;
    VodaviSong::dtMinus = song.dtMinus;
    VodaviSong::lerpDuration = song.lerpDuration;
    VodaviSong::posType = song.posType;
    VodaviSong::nChords = static_cast<int>(song.times.size());
    VodaviSong::songDelay = song.songDelay;
    VodaviSong::soundLoaded = SoundLoaded();
    VodaviSong::songPlanetTypes = song.planetTypes;
    VodaviSong::songPlanetNr = song.planetNr;
    VodaviSong::songTimes = song.times;
    VodaviSong::lastSongInfo = song.info;
}

void SongManager::Update() {
    // A hub visit asks the song to stop, before anything else of this frame.
    if (VodaviPersistent::panic) {
        DodovuPilotP4D::songStopClicked = true;
        VodaviPersistent::panic = false;
    }
    if (VodaviSong::reloadMenu) {
        VodaviSong::reloadMenu = false;
        ++menuRebuilds_;
    }
    if (Vodavi::HorizontalMovieCardClicked) {
        for (const SongInfo& s : songList)
            if (s.songName == Vodavi::lastButtonName) {
                Vodavi::HorizontalMovieCardClicked = false;
                ApplySong(s);
                break;
            }
    }
    if (startFromRemote && songListLoaded && SoundLoaded()) {
        startFromRemote = false;
        Debug::Log("Start from remote");
        PlayFromStart();
    }
}


}  // namespace museum
