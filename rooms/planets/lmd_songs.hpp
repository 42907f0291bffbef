#pragma once
// The song data set "zelm_dataset" in the streaming folder, and the loader that reads it.
//
//   zelm_dataset/index.json                 a bare array of index entries
//   zelm_dataset/<short_folder>/manifest.json
//   zelm_dataset/<short_folder>/<track_id>.json   chord symbols with their times
//   zelm_dataset/<short_folder>/<track_id>.mid    the music (playable songs only)
//
// `LmdJsonLoader::LoadAllSongs` reads the index, then each song's manifest and chord file,
// one file request at a time, and keeps the songs as shared records (the song panels, the
// visualisers and the path player hold them). A playable song's MIDI file is only proven to
// be there at load; `LoadMidiBytesForSong` reads it on first play and keeps the bytes.
//
// The files are shipped data, but a data set can be replaced on the device, so everything
// read is checked: folder and track names must be single path components, files are capped
// (8 MB of JSON, 32 MB of MIDI), and a JSON value of the wrong type is a skipped song with
// its line, never an exception.
#include <array>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/fields.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "frame/records/song_records.hpp"

namespace museum {

// ---- the files' records

struct ZelmIndexEntry {
    std::string short_folder;   // the song's folder, and its identity (`folderName`)
    std::string track_id;       // base name of its chord file and MIDI file
    std::string title;          // not used: the manifest's title counts
    std::string artist;
    float duration_seconds = 0;
    ZELM_FIELDS(short_folder, track_id, title, artist, duration_seconds)
};

struct ZelmIndexWrapper {
    std::vector<ZelmIndexEntry> items;
    ZELM_FIELDS(items)
};

// In declaration order, which is also the order a saved manifest is written in.
struct ZelmManifest {
    std::string track_id;
    std::string title;
    std::string artist;
    float duration_seconds = 0;
    int total_chord_changes = 0;
    bool midi_playable = false;
    int ttgo = 0;             // travel time in milliseconds
    int audioSync = 0;        // offset of the music against the chord times, milliseconds
    bool audioSyncPresent = false;
    bool ttgoPresent = false;
    ZELM_FIELDS(track_id, title, artist, duration_seconds, total_chord_changes, midi_playable, ttgo, audioSync,
                audioSyncPresent, ttgoPresent)
};

struct LmdJsonChords {
    std::vector<std::string> symbol;
    std::vector<float> timestamp;   // seconds from the song's start
    ZELM_FIELDS(symbol, timestamp)
};

struct LmdJsonRoot {
    std::string title;
    std::string artist;
    std::string track_id;
    LmdJsonChords chords;
    ZELM_FIELDS(title, artist, track_id, chords)
};

struct LmdChordEvent {
    float timestamp = 0;
    int rootNote = 0;          // 0..11, C = 0
    std::string quality;       // "Major" or "Minor"
    std::string rawSymbol;
};

struct LmdSongData {
    std::string folderName;
    std::string trackId;
    std::string title;
    std::string artist;
    float duration_seconds = 0;
    int total_chord_changes = 0;
    std::vector<LmdChordEvent> chords;
    float ttgo = 0.5f;        // travel time, seconds
    int audioSyncMs = 0;      // -1000: a MIDI song without a given offset
    bool isPath = false;      // no music: walked on the planets
    std::vector<std::uint8_t> midiBytes;   // empty until LoadMidiBytesForSong
    bool midiLoaded() const { return !midiBytes.empty(); }
};

// ---- reading the files (pure: the loader's steps, and what the fuzz harness drives)

inline constexpr std::size_t kMaxSongJsonBytes = std::size_t{8} << 20;
inline constexpr std::size_t kMaxSongMidiBytes = std::size_t{32} << 20;
inline constexpr int kNoAudioSync = -1000;

struct SongFileRead {
    enum class Kind { Ok, JsonError, NoResult };
    Kind kind = Kind::Ok;
    std::string message;   // the parser's message for a JSON error
    bool ok() const { return kind == Kind::Ok; }
};

// The index text (the bare array) wrapped as {"items": ...}; no `items` array is no result.
SongFileRead ParseIndexText(std::string_view text, ZelmIndexWrapper& out);
SongFileRead ParseManifestText(std::string_view text, ZelmManifest& out);
// No `chords` record or no `symbol` array is no result.
SongFileRead ParseChordFileText(std::string_view text, LmdJsonRoot& out);

// Ok for one plain path component: not empty, no separator, not "." or "..", no control
// characters.
bool IsSinglePathComponent(std::string_view name);

// A note symbol: a whole number from 0 to 11, with optional sign and white space round it.
bool ReadNoteSymbol(std::string_view symbol, int& pitchClass);

// The timing values a song takes from its manifest.
float TravelTimeOf(const ZelmManifest& m);
int AudioSyncOf(const ZelmManifest& m);

class LmdJsonLoader : public engine::Component {
public:
    // The loader of the current scene, or none.
    static inline LmdJsonLoader* Instance = nullptr;
    bool IsLoaded = false;
    std::vector<std::shared_ptr<LmdSongData>> Songs;

    // (Re)loads the whole set; IsLoaded is true at the end of every run.
    engine::Routine LoadAllSongs();
    // Reads the song's MIDI file into its midiBytes (kept for later plays).
    engine::Routine LoadMidiBytesForSong(LmdSongData* song);

    // "file://" + path, except for addresses that already have their scheme.
    static std::string PathToUrl(const std::string& path);
    static std::vector<LmdChordEvent> ParseChords(const LmdJsonRoot& file);
    static bool TryParseChord(std::string_view symbol, int& root, std::string& quality);
    // The data set's root folder: the streaming folder's "zelm_dataset".
    static std::string DataSetRoot();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine loadSong(const ZelmIndexEntry& entry, std::vector<std::shared_ptr<LmdSongData>>& into);
};

// Writes a song's sync offset (the visualiser's, or the song's own without one) into its
// manifest, and in the room "4Planet4D" the travel time too; the song takes the values saved.
// Only the manifest's ten fields are written back, atomically. A folder name that is not one
// folder of the data set, or leads outside it, is refused. The status line to show.
std::string SaveSongTimings(LmdSongData* song, std::optional<float> offsetSeconds, bool inPlanetRoom, float travelSeconds);

// The song's own record when the loader holds it (a reload then cannot pull it away while a
// follower waits for its bytes or plays it), else a view of the caller's.
std::shared_ptr<LmdSongData> HoldLoadedSong(LmdSongData* song);

// What a song follower logs while it waits for a song's MIDI bytes.
struct SongFollowerLines {
    const char* called;
    const char* nullSong;
    const char* noLoader;
    const char* loading;   // null: no line
    const char* loaded;    // null: no line
    const char* failedPrefix;
};
// Loads the song's MIDI bytes through the loader when it has none, then starts it with `start`;
// a missing song, loader or file ends with its line.
engine::Routine PlayWhenLoaded(LmdSongData* song, const SongFollowerLines& lines, std::function<void(LmdSongData*)> start);

// The firing rule of the song followers: from `index`, advance to the latest chord whose move
// must have started by song time t (its timestamp minus the travel time has passed), never
// beyond the last chord. So each chord arrives at its own time.
int AdvanceChordIndex(const std::vector<LmdChordEvent>& events, int index, float t, float travel);
// A chord's name on the followers' read-outs: its root ("C#"), with "m" for any quality but
// "Major"; "?" for a root outside 0..11.
std::string ChordShortName(const LmdChordEvent& e);
// The names of the chords at `index` -1, 0, +1, +2 and +3; "" outside the song.
std::array<std::string, 5> ChordWindowAt(const std::vector<LmdChordEvent>& events, int index);

class MusicState;

// Plays songs of the data set on the planets: starts the song's MIDI file on the MIDI song
// player and, as the music runs (by the player's clock), turns the torus drawing to each chord
// a travel time early, so the chord faces the visitor when it sounds. In the room itself the
// travel time and the sync offset come from the song panel's sliders; elsewhere from the song.
// A paused player pauses the music only: the firing follows its clock. The playback ends when
// the music ends after the last chord.
class LmdPlanetVisualizer : public engine::Component {
public:
    static inline LmdPlanetVisualizer* Instance = nullptr;
    static inline bool IsLmdActive = false;   // a data-set song plays in the Zazuze-4Z room
    static constexpr const char* kRootNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

    float audioSyncOffsetSeconds = 0;   // the music against the chord times
    MusicState* musicState = nullptr;

    // Loads the MIDI bytes when needed, then plays (start it on this component), unless
    // another song was asked for or playback was stopped meanwhile.
    engine::Routine PlaySong(LmdSongData* song);
    // Turns the drawing to the song's first chord at once.
    void PositionOnFirstChord(const LmdSongData* song);
    void StopPlayback();
    void PauseToggle();

    std::string CurrentChordName() const;
    // The names of the chords at the index -1, 0, +1, +2 and +3; "" outside the song or idle.
    std::array<std::string, 5> GetChordWindow() const;
    int CurrentChordIndex() const { return chordIndex; }
    int TotalChords() const;
    float SongElapsedTime() const;
    float CurrentChordTimestamp() const;
    static std::string FormatChordName(const LmdChordEvent* e);
    bool IsPlaying() const { return isPlaying; }
    const LmdSongData* CurrentSong() const { return currentSong_.get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool startPlayback(LmdSongData* song);
    void fireChordMove(const LmdChordEvent& e, int index, bool snap);

    // A copy of the song's record: the loader may reload its songs while one plays.
    std::shared_ptr<const LmdSongData> currentSong_;
    int chordIndex = 0;
    int lastFiredIndex = -1;
    bool isPlaying = false;
    float songStartTime = 0;
    float appliedSyncOffset = 0;
    // Counts the songs asked for and the stops: a song still loading when another is asked for,
    // or playback is stopped, does not start.
    int playRequest_ = 0;
};

}  // namespace museum
