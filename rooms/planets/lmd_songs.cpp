/*
 * Turns the song data set on disk into playable songs and writes changed timings back. Loading
 * starts from index.json and takes its entries one at a time: manifest, then chord file, then a
 * check for the MIDI file when the manifest promises one, so an entry with a failing step is
 * logged and left out. MIDI bytes stay on disk until a song is started; PlayWhenLoaded then
 * fetches them and hands the song on. The three Parse...Text functions share one contract: bad
 * JSON and JSON of the wrong shape are told apart, and the output is written on success alone. The
 * loads are coroutines, so arguments passed by reference or raw pointer must outlive the wait.
 */
#include "rooms/planets/lmd_songs.hpp"

#include <charconv>
#include <filesystem>
#include <functional>
#include <utility>

#include "engine/base/file_request.hpp"
#include "engine/base/files.hpp"
#include "engine/base/format.hpp"
#include "engine/base/json.hpp"
#include "engine/base/paths.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace museum {

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct RootName {
    const char* name;
    int pc;
};
// The seven letters, each natural, sharp and flat, with their semitone above C. Enharmonic
// spellings share a number, and two wrap round the octave: B# is 0 and Cb is 11. The match is
// case-sensitive.
constexpr RootName kRootNames[] = {{"C", 0},  {"B#", 0}, {"C#", 1}, {"Db", 1},  {"D", 2},  {"D#", 3},  {"Eb", 3},
                                   {"E", 4},  {"Fb", 4}, {"F", 5},  {"E#", 5},  {"F#", 6}, {"Gb", 6},  {"G", 7},
                                   {"G#", 8}, {"Ab", 8}, {"A", 9},  {"A#", 10}, {"Bb", 10}, {"B", 11}, {"Cb", 11}};

SongFileRead jsonError(std::string message) { return {SongFileRead::Kind::JsonError, std::move(message)}; }
SongFileRead noResult() { return {SongFileRead::Kind::NoResult, {}}; }

// The member `key` of `j` when it is an object (a value of another type counts as missing).
const Json::Value* objectMember(const Json::Value& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? &*it : nullptr;
}
// As objectMember, for arrays. The pointer looks into `j`, so it is good for as long as that value
// lives unchanged.
const Json::Value* arrayMember(const Json::Value& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? &*it : nullptr;
}

// A whole number with optional sign and white space around it ("7", " 11 ", "-0").
bool wholeNumber(std::string_view s, long long& out) {
    s = Str::Trim(s);
    // from_chars takes a minus sign but no plus, so the plus has to go first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // The whole text must be used up: "7b" stops before the end and fails, as does a number too
    // large for long long.
    return ec == std::errc() && p == end;
}

std::string join(const std::string& a, const std::string& b) { return a + "/" + b; }

}  // namespace

// ---------------------------------------------------------------- reading the files

SongFileRead ParseIndexText(std::string_view text, ZelmIndexWrapper& out) {
    // The index is a bare array, while Overlay fills a struct from named members. Wrapping turns
    // [..] into {"items":[..]}, which matches ZelmIndexWrapper.
    std::string wrapped;
    wrapped.reserve(text.size() + 12);
    wrapped.append("{\"items\":").append(text).append("}");
    std::string error;
    auto j = Json::Parse(wrapped, &error);
    if (!j) return jsonError(error);
    const Json::Value* items = arrayMember(*j, "items");
    if (!items) return noResult();
    // Filled apart from `out`, so that an Overlay failing halfway leaves the caller's value as it
    // was.
    ZelmIndexWrapper read;
    if (!Json::Overlay(*j, read, &error)) return jsonError(error);
    out = std::move(read);
    return {};
}

SongFileRead ParseManifestText(std::string_view text, ZelmManifest& out) {
    std::string error;
    auto j = Json::Parse(text, &error);
    if (!j) return jsonError(error);
    if (!j->is_object()) return noResult();
    ZelmManifest read;
    if (!Json::Overlay(*j, read, &error)) return jsonError(error);
    out = std::move(read);
    return {};
}

SongFileRead ParseChordFileText(std::string_view text, LmdJsonRoot& out) {
    std::string error;
    auto j = Json::Parse(text, &error);
    if (!j) return jsonError(error);
    if (!j->is_object()) return noResult();
    const Json::Value* chords = objectMember(*j, "chords");
    // A missing symbol array makes the file unusable. Timestamps are not checked here; ParseChords
    // copes with a shorter list.
    if (!chords || !arrayMember(*chords, "symbol")) return noResult();
    LmdJsonRoot read;
    if (!Json::Overlay(*j, read, &error)) return jsonError(error);
    out = std::move(read);
    return {};
}

// Accepts chord symbols written as a bare pitch class, 0 to 11. "11" gives 11, while "12", "-1"
// and "C" return false and leave `pitchClass` alone.
bool ReadNoteSymbol(std::string_view symbol, int& pitchClass) {
    long long number = 0;
    if (!wholeNumber(symbol, number) || number < 0 || number > 11) return false;
    pitchClass = static_cast<int>(number);
    return true;
}

// Guards names from the index before they are joined into a path: no separators of either kind, no
// dot folders, no control characters. The loop variable is unsigned because a signed char would
// make UTF-8 bytes negative, and they would then be refused as below 0x20.
bool IsSinglePathComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    return true;
}

// The manifest holds milliseconds, the song seconds: 1500 becomes 1.5. A missing, zero or negative
// value falls back to half a second.
float TravelTimeOf(const ZelmManifest& m) { return m.ttgoPresent && m.ttgo > 0 ? m.ttgo / 1000.0f : 0.5f; }

// A 0 in the manifest is ambiguous, so the presence flag decides. A 0 that was written counts as
// an offset of 0; when the member is absent, a MIDI song gets kNoAudioSync and a song without MIDI
// gets 0.
int AudioSyncOf(const ZelmManifest& m) {
    if (m.audioSync != 0 || m.audioSyncPresent) return m.audioSync;
    return m.midi_playable ? kNoAudioSync : 0;
}

// ---------------------------------------------------------------- the loader

void LmdJsonLoader::Awake() {
    if (Instance && Instance != this) {
        Debug::LogWarning("[LMD] Duplicate LmdJsonLoader — destroying extra instance.");
        // Takes the whole game object along, not just this component. The first loader stays the
        // instance.
        Destroy(gameObject());
        return;
    }
    Instance = this;
}

void LmdJsonLoader::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here; without the test it would clear the
    // pointer to the loader still in use.
    if (Instance == this) Instance = nullptr;
}

std::string LmdJsonLoader::DataSetRoot() { return join(Paths::streamingAssetsPath(), "zelm_dataset"); }

std::string LmdJsonLoader::PathToUrl(const std::string& path) {
    if (path.starts_with("jar:") || path.starts_with("content:") || path.starts_with("http")) return path;
    return "file://" + path;
}

// Splits a symbol into root and the rest, then reduces the rest to Major or Minor. "Bbm7" gives
// name "Bb", root 10, rest "m7", so Minor. "Cmaj7" also has an m after the root, hence the test
// for "maj". Everything else, "Cdim" and "C7" included, counts as Major. On false the outputs are
// unchanged.
bool LmdJsonLoader::TryParseChord(std::string_view symbol, int& root, std::string& quality) {
    if (symbol.empty()) return false;
    // An accidental belongs to the name, so it must be taken with the letter; otherwise "Bb" would
    // be read as B.
    const std::size_t nameLength = symbol.size() >= 2 && (symbol[1] == '#' || symbol[1] == 'b') ? 2 : 1;
    const std::string_view name = symbol.substr(0, nameLength);
    const RootName* found = nullptr;
    for (const RootName& r : kRootNames)
        if (name == r.name) found = &r;
    if (!found) return false;
    const std::string_view rest = symbol.substr(nameLength);
    root = found->pc;
    quality = rest.starts_with("m") && !rest.starts_with("maj") ? "Minor" : "Major";
    return true;
}

std::vector<LmdChordEvent> LmdJsonLoader::ParseChords(const LmdJsonRoot& file) {
    const auto& symbols = file.chords.symbol;
    const auto& times = file.chords.timestamp;
    // Symbols and timestamps are parallel lists. The surplus of the longer one is dropped, since a
    // chord needs both.
    const std::size_t n = std::min(symbols.size(), times.size());
    std::vector<LmdChordEvent> events;
    events.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& symbol = symbols[i];
        // Empty symbols and "N" make no event and no warning, so the previous chord stays the
        // latest event in the list.
        if (symbol.empty() || symbol == "N") continue;
        int root = 0;
        std::string quality;
        // A bare number carries no quality, so it is taken as Major: "7" becomes a chord on root
        // 7. The event keeps the original symbol beside the parsed root.
        if (ReadNoteSymbol(symbol, root)) {
            quality = "Major";
        } else if (!TryParseChord(symbol, root, quality)) {
            Debug::LogWarning("[LMD] Unrecognised chord symbol '" + symbol + "' — skipped.");
            continue;
        }
        events.push_back({times[i], root, std::move(quality), symbol});
    }
    return events;
}

// Whoever waits for the songs watches IsLoaded, so every way out sets it, failures too; the list
// is then empty and the wait still ends.
Routine LmdJsonLoader::LoadAllSongs() {
    IsLoaded = false;
    Songs.clear();
    const std::string root = LmdJsonLoader::DataSetRoot();
    const std::string indexUrl = PathToUrl(join(root, "index.json"));
    auto req = FileRequest::Get(indexUrl, kMaxSongJsonBytes);
    co_await req;
    if (!req->succeeded()) {
        Debug::LogError("[LMD] index.json not found or failed to load: " + req->error() + "\nExpected at: " + indexUrl);
        req->Dispose();
        IsLoaded = true;
        co_return;
    }
    ZelmIndexWrapper index;
    const SongFileRead read = ParseIndexText(req->text(), index);
    req->Dispose();
    if (!read.ok()) {
        Debug::LogError("[LMD] index.json parse failed (null result).");
        IsLoaded = true;
        co_return;
    }
    // Collected apart and moved into Songs at the end, so that nobody sees a half-filled list
    // during the waits.
    std::vector<std::shared_ptr<LmdSongData>> songs;
    for (const ZelmIndexEntry& entry : index.items) {
        if (entry.short_folder.empty() || entry.track_id.empty()) continue;
        if (!IsSinglePathComponent(entry.short_folder) || !IsSinglePathComponent(entry.track_id)) {
            Debug::LogWarning("[LMD] Index entry '" + entry.short_folder + "' / '" + entry.track_id +
                              "' is not a plain folder and file name — skipping.");
            continue;
        }
        // loadSong holds references to `entry` and `songs`. Both live in this coroutine's frame,
        // which awaits each song before going on, and this also keeps the songs in index order.
        co_await loadSong(entry, songs);
    }
    Songs = std::move(songs);
    IsLoaded = true;
    Debug::Log(Format("[LMD] Loaded {0} songs.", Songs.size()));
}

// Appends one song or nothing: each failure returns before the push_back at the end, and the
// caller goes on with the next entry.
Routine LmdJsonLoader::loadSong(const ZelmIndexEntry& entry, std::vector<std::shared_ptr<LmdSongData>>& into) {
    const std::string& folder = entry.short_folder;
    const std::string dir = join(DataSetRoot(), folder);

    auto req = FileRequest::Get(PathToUrl(join(dir, "manifest.json")), kMaxSongJsonBytes);
    co_await req;
    if (!req->succeeded()) {
        Debug::LogWarning("[LMD] manifest.json missing for '" + folder + "': " + req->error() + " — skipping.");
        co_return;
    }
    ZelmManifest manifest;
    SongFileRead read = ParseManifestText(req->text(), manifest);
    req->Dispose();
    if (read.kind == SongFileRead::Kind::JsonError) {
        Debug::LogError("[LMD] manifest.json JSON error in '" + folder + "': " + read.message + " — skipping.");
        co_return;
    }
    if (read.kind == SongFileRead::Kind::NoResult) {
        Debug::LogWarning("[LMD] manifest.json parse failed (null result) for '" + folder + "' — skipping.");
        co_return;
    }

    const std::string where = folder + "/" + entry.track_id;
    req = FileRequest::Get(PathToUrl(join(dir, entry.track_id + ".json")), kMaxSongJsonBytes);
    co_await req;
    if (!req->succeeded()) {
        Debug::LogWarning("[LMD] Chord JSON not found for '" + where + "': " + req->error() + " — skipping.");
        co_return;
    }
    LmdJsonRoot chordFile;
    read = ParseChordFileText(req->text(), chordFile);
    req->Dispose();
    if (read.kind == SongFileRead::Kind::JsonError) {
        Debug::LogError("[LMD] Chord JSON error in '" + where + "': " + read.message + " — skipping.");
        co_return;
    }
    if (read.kind == SongFileRead::Kind::NoResult) {
        Debug::LogWarning("[LMD] Chord JSON parse failed (null result) for '" + where + "' — skipping.");
        co_return;
    }

    // A song that claims to be playable is left out when its MIDI file is missing or too large, so
    // that it is not offered in the list. Songs without MIDI skip the check.
    if (manifest.midi_playable) {
        // Proves that the file is there (and not too large to play); nothing is kept.
        auto probe = FileRequest::Probe(PathToUrl(join(dir, entry.track_id + ".mid")), kMaxSongMidiBytes);
        co_await probe;
        if (probe->tooLarge()) {
            Debug::LogWarning("[LMD] MIDI file too large for '" + folder + "': " + probe->error() + " — song excluded.");
            co_return;
        }
        if (!probe->succeeded()) {
            Debug::LogWarning("[LMD] MIDI not found for '" + folder + "' — song excluded.");
            co_return;
        }
    }

    auto song = std::make_shared<LmdSongData>();
    song->folderName = folder;
    song->trackId = entry.track_id;
    song->title = manifest.title;
    song->artist = manifest.artist;
    song->duration_seconds = manifest.duration_seconds;
    song->total_chord_changes = manifest.total_chord_changes;
    song->chords = ParseChords(chordFile);
    song->ttgo = TravelTimeOf(manifest);
    song->audioSyncMs = AudioSyncOf(manifest);
    // Follows the manifest's flag, not the folder name.
    song->isPath = !manifest.midi_playable;
    into.push_back(std::move(song));
}

// Reports no result: success shows in the song's midiBytes, and a failure leaves them as they
// were. The caller keeps `song` alive until the read is done.
Routine LmdJsonLoader::LoadMidiBytesForSong(LmdSongData* song) {
    if (!song) co_return;
    const std::string file = song->folderName + "/" + song->trackId + ".mid";
    // Checked again here because the song is passed in by pointer and need not have come through
    // LoadAllSongs.
    if (!IsSinglePathComponent(song->folderName) || !IsSinglePathComponent(song->trackId)) {
        Debug::LogWarning("[LMD] MIDI not found: '" + file + "' — not a plain folder and file name");
        co_return;
    }
    auto req = FileRequest::Get(PathToUrl(join(join(DataSetRoot(), song->folderName), song->trackId + ".mid")),
                                kMaxSongMidiBytes);
    co_await req;
    if (req->succeeded()) {
        song->midiBytes = req->takeBytes();
        Debug::Log(Format("[LMD] MIDI loaded for '{0}' ({1} bytes).", song->folderName, song->midiBytes.size()));
    } else {
        Debug::LogWarning("[LMD] MIDI not found: '" + file + "' — " + req->error());
    }
    req->Dispose();
}

// ---------------------------------------------------------------- saving a song's timings

std::string SaveSongTimings(LmdSongData* song, std::optional<float> offsetSeconds, bool inPlanetRoom,
                            float travelSeconds) {
    if (!song) return "No song selected — nothing to save.";
    // Without an offset the song's present one is saved again. Halves round to the even number:
    // 0.0625 s is 62.5 ms and becomes 62.
    const int offsetMs = offsetSeconds ? static_cast<int>(RoundHalfEven(static_cast<double>(*offsetSeconds) * 1000.0))
                                       : song->audioSyncMs;
    // Set ahead of the checks below, so the running song uses the new offset even when the save is
    // refused or fails.
    song->audioSyncMs = offsetMs;
    const std::string root = LmdJsonLoader::DataSetRoot();
    const std::string path = join(join(root, song->folderName), "manifest.json");
    // The folder name comes from the data set's index: it must name one folder inside it.
    std::error_code ec;
    const auto inside = [&] {
        // Resolves links and dot parts of whatever exists, so a folder that is a link out of the
        // data set is seen at its real place.
        const fs::path base = fs::weakly_canonical(root, ec);
        const fs::path target = fs::weakly_canonical(path, ec);
        if (ec) return false;
        const auto rel = target.lexically_relative(base);
        // For a target inside the root this is like "Song/manifest.json". A first part of ".."
        // means it lies outside, and an empty result means that no relative path exists.
        return !rel.empty() && *rel.begin() != ".." && rel.is_relative();
    };
    // The name test comes first and spares the file system when it fails.
    if (!IsSinglePathComponent(song->folderName) || !inside()) {
        Debug::LogWarning("[LmdPlanetGUI] Save refused: '" + song->folderName + "' is not a folder of the data set.");
        return "Save failed: not a folder of the data set";
    }
    if (!File::Exists(path)) {
        Debug::LogWarning("[LmdPlanetGUI] manifest.json not found: " + path);
        return "manifest.json not found — save failed.";
    }
    std::string error;
    const auto text = File::ReadAllText(path, &error, kMaxSongJsonBytes);
    if (!text) {
        Debug::LogError("[LmdPlanetGUI] Save manifest error: " + error);
        return "Save failed: " + error;
    }
    // The present manifest is read first so that title, artist and the other known fields survive
    // the rewrite. If it can't be parsed, the file is left untouched.
    ZelmManifest manifest;
    if (!ParseManifestText(*text, manifest).ok()) return "manifest.json parse error — save failed.";
    manifest.audioSync = offsetMs;
    // Lets AudioSyncOf tell a chosen offset of 0 from a missing one.
    manifest.audioSyncPresent = true;
    // Travel time belongs to the planet room; elsewhere `travelSeconds` is ignored and the
    // manifest's own value is kept.
    if (inPlanetRoom) {
        manifest.ttgo = static_cast<int>(RoundHalfEven(static_cast<double>(travelSeconds) * 1000.0));
        manifest.ttgoPresent = true;
        song->ttgo = travelSeconds;
    }
    // Only the ten fields are written back, in their order; the write replaces the file whole.
    if (!File::WriteAllText(path, Json::ToJson(manifest, true), &error)) {
        Debug::LogError("[LmdPlanetGUI] Save manifest error: " + error);
        return "Save failed: " + error;
    }
    const std::string status = inPlanetRoom ? Format("Saved: audioSync={0}ms  ttgo={1}ms", offsetMs, manifest.ttgo)
                                            : Format("Saved: audioSync={0}ms", offsetMs);
    Debug::Log("[LmdPlanetGUI] " + status + " for '" + song->folderName + "'");
    return status;
}

// ---------------------------------------------------------------- the visualisers' song start

std::shared_ptr<LmdSongData> HoldLoadedSong(LmdSongData* song) {
    // Finds the shared owner behind a raw pointer. Holding it keeps the song alive even if
    // LoadAllSongs clears the list meanwhile.
    if (LmdJsonLoader* loader = LmdJsonLoader::Instance)
        for (auto& s : loader->Songs)
            if (s.get() == song) return s;
    // A song outside the list gets a pointer with no owner: it reaches the song but neither keeps
    // it alive nor deletes it, so the caller must see to its lifetime.
    return std::shared_ptr<LmdSongData>(std::shared_ptr<void>{}, song);
}

// Both followers wait for the loader the same way; only their lines differ.
Routine PlayWhenLoaded(LmdSongData* song, const SongFollowerLines& lines, std::function<void(LmdSongData*)> start) {
    // `song` and `lines` are used again after the wait below, so both must outlive this routine.
    if (!song) {
        Debug::LogWarning(lines.nullSong);
        co_return;
    }
    Debug::Log(lines.called + song->folderName);
    LmdJsonLoader* loader = LmdJsonLoader::Instance;
    if (!loader) {
        Debug::LogWarning(lines.noLoader);
        co_return;
    }
    // Bytes from an earlier start are reused, and `start` then runs without a file read.
    if (!song->midiLoaded()) {
        if (lines.loading) Debug::Log(lines.loading + song->folderName);
        co_await loader->LoadMidiBytesForSong(song);
    }
    // Asked again because the load tells of failure just by leaving the song without MIDI. `start`
    // runs at most once, and not at all after a failed load.
    if (song->midiLoaded()) {
        if (lines.loaded) Debug::Log(lines.loaded);
        if (start) start(song);
    } else {
        Debug::LogWarning(lines.failedPrefix + song->folderName + "'.");
    }
}

}  // namespace museum
