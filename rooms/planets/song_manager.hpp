#pragma once
// The Zazuze-4Z room's player of the visitor's own songs: folders in "Songs" of the persistent
// data folder, each with "Info.txt" (a header and timed rows of notes and triads) and a ".wav"
// recording. Two seconds after the scene starts it lists the folders (sorted by name, no
// symbolic links followed), fills the room's card list "ListHorizontalMovies", loads the
// chosen song's rows into the song record `VodaviSong` (from which the torus drawing steps
// through them) and its recording into its audio source, and plays the recording when a start
// is requested (a card click, the drawing's song start, the hub's play control). A folder that
// cannot be read is listed as "Err" and gets no card; nothing is thrown.
//
// The folder belongs to the visitor, so "Info.txt" above 1 MB or a ".wav" above 100 MB makes
// the song "Err", and decimals are read the same on every device ("0.5" and "0,5" alike).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/texture.hpp"
#include "frame/records/song_records.hpp"
#include "rooms/planets/draw_any_phases.hpp"

namespace museum {

class MusicState;

// What "Info.txt" holds.
struct SongInfoFile {
    std::string songName, title, artist, posType;
    float dtMinus = 0.1f, songDelay = 0, lerpDuration = 0;
    std::vector<std::string> types;   // "Maj", "Min" or "N"
    std::vector<int> numbers;         // root or note, 0 to 11
    std::vector<float> times;         // seconds from the song's start
};

class SongManager : public engine::Component, public ISongPlayback {
public:
    static constexpr std::uintmax_t kMaxInfoBytes = 1u << 20;
    static constexpr std::uintmax_t kMaxWavBytes = 100u << 20;
    // The latest time a row may have: a day, far beyond any recording the folder may hold,
    // and well within the minutes and seconds of the card.
    static constexpr float kMaxRowSeconds = 24 * 3600;

    // Reads the text of "Info.txt": "OK", or why the song is an error entry. The header is read
    // up to the first fault; the rows are whole only with "OK".
    static std::string ParseInfo(std::string_view text, SongInfoFile& out);
    // A decimal with a point or a comma ("0.5", "0,5"), in any locale; none when it is not one.
    static std::optional<float> ParseDecimal(std::string_view text);
    // artist + "\n" + title + "\n" + "mm:ss" of the duration.
    static std::string InfoText(const std::string& artist, const std::string& title, float duration);
    // The persistent data folder's "Songs".
    static std::string SongsPath();

    // Header of the last song read.
    std::string songName = "XTestSong", title = "XTestTitle", artist = "XTestArtist", posType = "XDefault";
    float dtMinus = 0.1f, songDelay = 0, lerpDuration = 0, duration = 0;
    int nChords = 0;
    std::vector<std::string> songPlanetTypes;
    std::vector<int> songPlanetNr;
    std::vector<float> songTimes;
    // One entry per song folder, in listing order.
    std::vector<std::string> songsList, songsTitle, songsArtist, songsInfo;
    std::vector<float> songsDuration;

    float countdown = 2;   // seconds before the folders are listed
    bool listLoaded = false, songLoading = false, soundLoaded = false, menuLoading = false, menuLoaded = false;
    int songNrToLoad = 1;
    engine::Ref<engine::AudioSource> songAudioSource;   // the component's own when unset
    std::string lastButtonName, lastButtonInfo;
    MusicState* _musicState = nullptr;
    engine::Bitmap image;   // the song's picture, when read with one

    // Play as soon as the sound is loaded.
    static inline bool& startFromRemote = SongPlayerFlags::startFromRemote;
    // The song the visitor's controls chose.
    static inline int onSongNr = 1;

    // Reads the song folder `name`: "OK" or an error text.
    std::string LoadSong(const std::string& name, bool withSound, bool withImage);
    void MakeSongsList();
    void MakeMenu();
    void MovieSongCardClicked();

    // A song counts as playing while its source exists and plays.
    bool IsSongPlaying() const override;
    // Plays the song's recording from its beginning and tells the music state.
    void PlayFromStart();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine LoadAudio(std::string path, unsigned generation);
    void setWavPlaying(bool on);
    void clearRows();
    unsigned audioGeneration_ = 0;   // a newer load makes an older recording's arrival stale
    bool wavStartedHere_ = false;
};

}  // namespace museum
