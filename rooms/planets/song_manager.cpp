/*
 * Reads song folders, loads the chosen one's rows and recording, and publishes them through the
 * static fields of Vodavi and VodaviSong. Update drives it by flags: the list comes first,
 * songLoading then lets one load through per choice, the LoadAudio routine sets soundLoaded some
 * frames later, and startFromRemote turns that into playback. onSongNr is the number wanted and
 * songNrToLoad the one loaded; when they differ, the end of Update reopens the load for the next
 * frame. LoadSong writes the members both for the listing and for playing, so they describe the
 * song read last.
 */
#include "rooms/planets/song_manager.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/base/file_request.hpp"
#include "engine/base/files.hpp"
#include "engine/base/format.hpp"
#include "engine/base/paths.hpp"
#include "engine/base/random.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/kit/kit_widgets.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"

namespace museum {

using namespace engine;
namespace fs = std::filesystem;
using engine::Str::Split;
using engine::Str::ToLower;
using engine::Str::Trim;

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// A plain file that is no symbolic link: the visitor's folder is read, never what it points at.
bool PlainFile(const std::string& path) {
    // With the error code passed in, a path that cannot be examined does not throw; it counts as
    // no plain file.
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

// The last plain file of the folder whose name ends with `ending` (listing order), or "".
std::string LastWithEnding(const std::string& folder, std::string_view ending) {
    std::string found;
    // Later matches replace earlier ones: from "a.wav" and "b.wav", listed in that order, "b.wav"
    // is kept.
    for (const std::string& f : Directory::GetFiles(folder, std::string("*") + std::string(ending)))
        if (PlainFile(f)) found = f;
    return found;
}

// Lines without their "\n" or "\r\n"; a final line break gives no empty last line.
std::vector<std::string_view> Lines(std::string_view text) {
    // The pieces are views into the caller's text, which must outlive them. Empty lines inside the
    // text are kept, so an index plus one is the line number in the file.
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back(line);
        // The last line had no line break, so nothing is left to cut off.
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return out;
}

// The second field of a header line, trimmed; none when the line has no second field.
std::optional<std::string> HeaderValue(std::string_view line) {
    // What follows a second semicolon is dropped, so a title cannot contain one.
    const std::vector<std::string> fields = Split(line, ';');
    if (fields.size() < 2) return std::nullopt;
    return std::string(Trim(fields[1]));
}

}  // namespace

// ---------------------------------------------------------------- reading "Info.txt"

std::optional<float> SongManager::ParseDecimal(std::string_view text) {
    std::string s(Trim(text));
    // A file written where the comma is the decimal sign means the same as one with a point.
    const std::size_t comma = s.find(',');
    if (comma != std::string::npos) {
        // A comma is taken for a decimal sign only when it is alone: "1,5" reads as 1.5, while
        // "1,234.5" and "1,2,3" are refused rather than guessed at.
        if (s.find(',', comma + 1) != std::string::npos || s.find('.') != std::string::npos) return std::nullopt;
        s[comma] = '.';
    }
    return ParseFloat(s);
}

// Returns "OK" or the reason for refusing the text. The first six lines are the header, read by
// position and not by label; the rest are rows. On a refusal `out` keeps what was read up to
// there, so the caller must look at the result before using the rows.
std::string SongManager::ParseInfo(std::string_view text, SongInfoFile& out) {
    // Emptied first, so that a struct used twice does not mix the rows of two songs.
    out.types.clear();
    out.numbers.clear();
    out.times.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);   // a byte-order mark
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.size() < 6) return "Info.txt header incomplete";
    std::optional<std::string> v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = HeaderValue(lines[static_cast<std::size_t>(i)]);
        if (!v[i]) return "Info.txt line " + std::to_string(i + 1) + " has no value";
    }
    out.songName = *v[0];
    out.title = *v[1];
    out.artist = *v[2];
    const std::optional<float> dt = ParseDecimal(*v[3]);
    if (!dt) return "Info.txt line 4: not a number: " + *v[3];
    out.dtMinus = *dt;
    // The travel time equals dtMinus unless a LerpDuration line further down replaces it.
    out.lerpDuration = out.dtMinus;
    out.posType = *v[4];
    if (out.posType != "P4D") return "unknown posType " + out.posType;
    const std::optional<float> delay = ParseDecimal(*v[5]);
    if (!delay) return "Info.txt line 6: not a number: " + *v[5];
    out.songDelay = *delay;

    for (std::size_t i = 6; i < lines.size(); ++i) {
        const std::string where = "Info.txt line " + std::to_string(i + 1) + ": ";
        const std::vector<std::string> f = Split(lines[i], ';');
        // Matches the start of the first field, so this line may stand anywhere among the rows and
        // adds no row itself. "LerpDuration;0,5" sets 0.5, and the last such line wins.
        if (Trim(f[0]).rfind("LerpDuration", 0) == 0) {
            const std::optional<float> lerp = f.size() >= 2 ? ParseDecimal(f[1]) : std::nullopt;
            if (!lerp) return where + "no travel time";
            out.lerpDuration = *lerp;
            continue;
        }
        if (f.size() < 3) return where + "not a row of time; note; type";
        const std::optional<float> time = ParseDecimal(f[0]);
        const std::optional<int> nr = ParseInt(f[1]);
        const std::string type(Trim(f[2]));
        if (!time) return where + "not a time: " + f[0];
        // Written as a negated comparison so that a NaN is refused as well: every comparison with
        // NaN is false.
        if (!(*time <= kMaxRowSeconds)) return where + "a time beyond 24 hours: " + f[0];
        // A root outside the twelve pitch classes would index past the drawing's tables.
        if (!nr || *nr < 0 || *nr > 11) return where + "not a note or root 0 to 11: " + f[1];
        if (type.empty()) return where + "no type";
        // The three lists grow together, after all checks of the row, so one index reads the time,
        // number and type of the same row.
        out.times.push_back(*time);
        out.numbers.push_back(*nr);
        out.types.push_back(type);
    }
    return "OK";
}

std::string SongManager::InfoText(const std::string& artist, const std::string& title, float duration) {
    // The value must be finite and bounded before it is cast, since a float outside the range of
    // int has no defined result. A NaN or an infinity shows as 00:00.
    const float d = std::isfinite(duration) ? std::clamp(duration, 0.0f, kMaxRowSeconds) : 0.0f;
    const int minutes = static_cast<int>(std::floor(d / 60));
    // 125.7 seconds give 2 minutes, then 125.7 - 120 = 5.7, cut to 5: "02:05".
    const int seconds = static_cast<int>(std::floor(d - 60.0f * static_cast<float>(minutes)));
    return artist + "\n" + title + "\n" + Format("{0:00}:{1:00}", minutes, seconds);
}

std::string SongManager::SongsPath() { return Paths::Combine(Paths::persistentDataPath(), "Songs"); }

// ---------------------------------------------------------------- loading

void SongManager::clearRows() {
    songPlanetTypes.clear();
    songPlanetNr.clear();
    songTimes.clear();
    nChords = 0;
    duration = 0;
}

// Returns "OK", or "Err" or a message on failure. The rows are cleared at the start and filled at
// the very end, so after any failure nChords and duration are 0. The header members keep the
// previous song's values when the failure comes before Info.txt is parsed.
std::string SongManager::LoadSong(const std::string& name, bool withSound, bool withImage) {
    Debug::Log(std::string("Loading Started : Snd: ") + TrueFalse(withSound) + " Img:" + TrueFalse(withImage) + " / " + name);
    clearRows();
    const std::string folder = Paths::Combine(SongsPath(), name);
    std::error_code ec;
    // Only a folder of the listing itself: no path out of "Songs", no link followed.
    const bool plainName = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
    // The status is that of the entry itself, so a link to a folder is not taken for a folder.
    if (!plainName || !fs::is_directory(fs::symlink_status(folder, ec))) {
        const std::string err = "Song Path Not Found : " + folder;
        Debug::LogError(err);
        return err;
    }
    const std::string infoPath = Paths::Combine(folder, "Info.txt");
    if (!PlainFile(infoPath)) {
        Debug::LogWarning("No Info.txt for " + folder);
        return "Err";
    }
    const std::string wav = LastWithEnding(folder, ".wav");
    // Checked even when no sound is wanted, so an oversized recording already marks the song as
    // "Err" in the listing.
    if (!wav.empty() && File::Size(wav).value_or(0) > kMaxWavBytes) {
        const std::string err = "Wav too large (over 100 MB) in : " + folder;
        Debug::LogError(err);
        return err;
    }
    if (withSound) {
        if (wav.empty()) {
            const std::string err = "No Wav found in : " + folder;
            Debug::LogError(err);
            return err;
        }
        Debug::Log("audioname found : " + fs::path(wav).filename().string());
        Debug::Log(wav);
        // The new generation makes a load still under way stale: that routine compares its own
        // number after each wait and gives up.
        StartRoutine(LoadAudio(wav, ++audioGeneration_));
    }
    if (withImage) {
        const std::string png = LastWithEnding(folder, ".png");
        // A picture is optional: without one, or with one that cannot be read, the song still
        // loads.
        if (png.empty()) {
            Debug::LogWarning("No Png found in : " + folder);
        } else {
            std::string why;
            image = Bitmap::LoadFileWithin(png, 4096, 4096, &why);
            if (!why.empty()) Debug::LogWarning(why);
        }
    }

    std::string readError;
    const std::optional<std::string> text = File::ReadAllText(infoPath, &readError, kMaxInfoBytes);
    if (!text) {
        Debug::LogError("Info.txt not read: " + readError);
        return "Err";
    }
    SongInfoFile info;
    const std::string result = ParseInfo(*text, info);
    // The header is taken over before the result is looked at, so a song with a bad row still
    // leaves its title and artist here.
    songName = info.songName;
    title = info.title;
    artist = info.artist;
    dtMinus = info.dtMinus;
    lerpDuration = info.lerpDuration;
    posType = info.posType;
    songDelay = info.songDelay;
    // Only a warning, and blind to case: the folder's name identifies the song in the list, not
    // the name written in the file.
    if (!songName.empty() && ToLower(songName) != ToLower(name))
        Debug::LogWarning("Different names Dir/Song : " + folder + "<>" + songName);
    Debug::Log("songToLoadName : " + folder);
    if (result != "OK") {
        Debug::LogError("[SongManager] " + name + ": " + result);
        return result;
    }
    // Reached only with "OK", so rows of a refused file never get into the members. `info` is not
    // used after the moves.
    songPlanetTypes = std::move(info.types);
    songPlanetNr = std::move(info.numbers);
    songTimes = std::move(info.times);
    nChords = static_cast<int>(songTimes.size());
    // The time of the last row, not the length of the recording; it is the song's end as long as
    // the rows are in order of time.
    duration = songTimes.empty() ? 0 : songTimes.back();
    Debug::Log("NChords " + std::to_string(nChords));
    Debug::Log(Format("Song timing — dtMinus:{0} SongDelay:{1} LerpDuration:{2}", dtMinus, songDelay, lerpDuration));
    return "OK";
}

// Path and generation are passed by value because the routine goes on after LoadSong has returned;
// a reference to the caller's local string would dangle by then.
Routine SongManager::LoadAudio(std::string path, unsigned generation) {
    auto request = FileRequest::GetAsset<AudioClip>("file://" + path);
    co_await request;
    if (generation != audioGeneration_) co_return;   // another song was chosen meanwhile
    if (!request->succeeded() || !request->asset()) {
        Debug::LogError("Failed to load audio: " + (request->error().empty() ? std::string("not a sound") : request->error()));
        co_return;
    }
    Debug::Log("Audio loaded: " + path);
    std::shared_ptr<AudioClip> clip = request->asset();
    // The clip is given to the source before its data is ready. Playback still waits, because
    // soundLoaded is set only after the loop below.
    if (AudioSource* s = songAudioSource.get()) s->clip = clip;
    while (clip->loadState() == AudioDataLoadState::Loading) co_await NextFrame();
    // Asked again, since another song may have been chosen during the frames spent waiting; its
    // own routine then sets the flag.
    if (generation != audioGeneration_) co_return;
    soundLoaded = true;
    Debug::Log(std::string("Play soundLoaded ") + TrueFalse(soundLoaded));
}

// The five lists run in parallel: a folder that fails gets "Err" entries instead of being left
// out, so index i means the same song in each. The calls to LoadSong overwrite the current song's
// members, which Update fills again when it loads the chosen song.
void SongManager::MakeSongsList() {
    songsList.clear();
    songsTitle.clear();
    songsArtist.clear();
    songsDuration.clear();
    songsInfo.clear();
    for (const std::string& dir : Directory::GetDirectories(SongsPath()))
        songsList.push_back(fs::path(dir).filename().string());
    for (const std::string& name : songsList) {
        if (LoadSong(name, false, false) == "OK") {
            songsTitle.push_back(title);
            songsArtist.push_back(artist);
            songsDuration.push_back(duration);
            songsInfo.push_back(InfoText(artist, title, duration));
        } else {
            songsTitle.emplace_back("Err");
            songsArtist.emplace_back("Err");
            songsDuration.push_back(0);
            songsInfo.emplace_back("Err");
        }
    }
    // Ends the calls from Update, which reads the folders only while this is false.
    listLoaded = true;
    Debug::Log("Songs List Count : " + std::to_string(songsList.size()));
}

// Rebuilds the cards from the lists, and may be called again at any time after them. Cards carry
// the folder name and not an index, so a click is looked up by name.
void SongManager::MakeMenu() {
    GameObject* holder = GameObject::FindIncludingInactive("ListHorizontalMovies");
    if (!holder) {
        Debug::Log("No ListHorizontalMovies (GO intentionally absent)");
        // Set here too, or Update's menu step would count the menu as still to be made.
        menuLoaded = true;
        return;
    }
    Debug::Log("got " + holder->name());
    auto* list = holder->GetComponentInChildren<ui::kit::CardList>(true);
    // The old cards go first, so a second call does not show songs twice.
    if (list) list->RemoveAllCards();
    Debug::Log("Make Menu : SongsList count is " + std::to_string(songsList.size()));
    if (songsList.empty()) {
        Debug::LogWarning("SongsList count is " + std::to_string(0));
    } else {
        int cards = 0;
        for (std::size_t i = 0; i < songsList.size(); ++i) {
            // Failed folders get no card but keep their index, so card positions and song numbers
            // can differ.
            if (songsTitle[i] == "Err") {
                Debug::LogWarning("Song Nr " + std::to_string(i) + " is Err");
                continue;
            }
            ++cards;
            // Without a card list the loop still counts the songs that could be shown, for the
            // log.
            if (!list) continue;
            ui::kit::CardItem* item = list->AddCard(songsList[i], "", songsInfo[i], nullptr);
            item->gameObject()->setName("Song card " + songsList[i]);
            // The card names its song to the room, under the pointer and when clicked.
            const std::string name = songsList[i];
            // The name is captured by value: the listener runs long after this loop's variable is
            // gone.
            item->onCardEnter.AddListener([name] {
                Vodavi::lastButtonName = name;
                Vodavi::guiOnButton = true;
            });
            // lastButtonName is left alone, so the room keeps the info of the song last pointed
            // at.
            item->onCardExit.AddListener([] { Vodavi::guiOnButton = false; });
            item->onCardClicked.AddListener([name] { Vodavi::lastButtonName = name; });
        }
        Debug::Log("Made Menu : Cards    count  " + std::to_string(cards) + "  Cards");
    }
    menuLoaded = true;
}

// Both numbers are set to the same song, so the comparison at the end of Update sees no change;
// clearing songLoading is what brings on the load, and so a click on the current song loads and
// plays it afresh. A name not in the list gives -1, which the load step turns into song 0.
void SongManager::MovieSongCardClicked() {
    Debug::Log("SongManager Card Clicked Vodavi lbName " + Vodavi::lastButtonName);
    for (const std::string& s : songsList) Debug::Log(s);
    const auto it = std::find(songsList.begin(), songsList.end(), Vodavi::lastButtonName);
    const int index = it == songsList.end() ? -1 : static_cast<int>(it - songsList.begin());
    songNrToLoad = onSongNr = index;
    songLoading = false;
    soundLoaded = false;
    // The request waits in this flag until LoadAudio reports the sound.
    startFromRemote = true;
    Debug::Log("SongManager Card Clicked i " + std::to_string(index));
}

// ---------------------------------------------------------------- playing

bool SongManager::IsSongPlaying() const {
    AudioSource* s = songAudioSource.get();
    return s && s->isPlaying();
}

void SongManager::setWavPlaying(bool on) {
    // Remembers that the shared flag was raised here, so Update knows it has to lower it when the
    // recording ends.
    wavStartedHere_ = on;
    if (_musicState) _musicState->isWavSongPlaying = on;
}

void SongManager::PlayFromStart() {
    AudioSource* s = songAudioSource.get();
    if (!s) return;
    if (s->isPlaying()) s->Stop();
    // Rewound explicitly, so playback starts at 0 wherever the source last stood.
    s->setTime(0);
    s->Play();
    setWavPlaying(true);
}

// Makes sure of the folder and of a source before the first Update. A source set in the scene
// comes first, then one on the same object, and a new one is added last.
void SongManager::Start() {
    const std::string songs = SongsPath();
    if (!Directory::Exists(songs)) {
        Directory::CreateDirectory(songs);
        Debug::LogWarning("Songs Path Created: " + songs);
    } else {
        Debug::Log("Songs Path Found : " + songs);
    }
    if (!songAudioSource) {
        songAudioSource = GetComponent<AudioSource>();
        if (!songAudioSource) songAudioSource = gameObject()->AddComponent<AudioSource>();
    }
    // Playback starts from PlayFromStart alone and runs once, so the end of the recording can be
    // noticed in Update.
    songAudioSource->playOnAwake = false;
    songAudioSource->loop = false;
    if (!_musicState) _musicState = MusicState::Shared();
}

void SongManager::OnDestroy() {
    // Without this the shared state would go on reporting a song after its player is gone.
    if (_musicState) _musicState->isWavSongPlaying = false;
}

// The order of the steps matters: clicks and reload requests are taken before the load they cause,
// the stop is handled after a possible start, and the choice by key comes last, so it takes effect
// in the next frame.
void SongManager::Update() {
    // 1. A hub visit asks the song to stop, before anything else of this frame.
    if (VodaviPersistent::panic) {
        // Turned into the ordinary stop request, which the stop step further down reads in this
        // same call. The panic flag is used up here.
        DodovuPilotP4D::songStopClicked = true;
        VodaviPersistent::panic = false;
    }
    Vodavi::debAddTxt[19] = "On " + std::to_string(onSongNr) + "/" + Vodavi::lastButtonName + " List " +
                            std::to_string(songsList.size());
    const auto listed = [this](const std::string& name) {
        const auto it = std::find(songsList.begin(), songsList.end(), name);
        return it == songsList.end() ? -1 : static_cast<int>(it - songsList.begin());
    };
    // 3. The song under the pointer gives the room its info text.
    if (Vodavi::lastButtonName != lastButtonName) {
        // Looked up only when the name changes. A name from another list finds nothing and leaves
        // the last info standing.
        if (const int i = listed(Vodavi::lastButtonName); i >= 0) {
            lastButtonInfo = songsInfo[static_cast<std::size_t>(i)];
            VodaviSong::lastSongInfo = lastButtonInfo;
        }
        lastButtonName = Vodavi::lastButtonName;
    }
    // 4. A click on one of this list's cards (another list's card stays for its reader).
    if (Vodavi::HorizontalMovieCardClicked && listed(Vodavi::lastButtonName) >= 0) {
        Vodavi::HorizontalMovieCardClicked = false;
        MovieSongCardClicked();
    }
    if (VodaviSong::reloadMenu) {
        VodaviSong::reloadMenu = false;
        // Both flags must be false for the menu step to run, so both are reset.
        menuLoading = menuLoaded = false;
    }
    // Published before the load step, so a reset made there reaches the readers one frame later.
    VodaviSong::soundLoaded = soundLoaded;

    if (listLoaded) {
        countdown = 0;
        if (!songLoading) {
            // Stays true after the load, so a song that failed is not tried again in each frame; a
            // click or a new number clears it.
            songLoading = true;
            soundLoaded = false;
            if (songsList.empty()) {
                songLoading = false;
                return;
            }
            // Covers the -1 of a name not found and a number past the end.
            if (songNrToLoad < 0 || songNrToLoad >= static_cast<int>(songsList.size())) songNrToLoad = 0;
            // The image is not asked for here.
            const std::string result = LoadSong(songsList[static_cast<std::size_t>(songNrToLoad)], true, false);
            if (result == "OK") {
                Vodavi::songLoadStatus = "Loaded";
            } else {
                Vodavi::songLoadStatus = "Err";
                Debug::LogWarning("Load Song Err on Nr " + std::to_string(songNrToLoad));
                clearRows();   // nothing of a failed song moves the drawing
            }
            // Published after a failure too, when the rows are empty and nChords is 0, so the
            // readers do not go on with the rows of the song before.
            VodaviSong::artist = artist;
            VodaviSong::posType = posType;
            VodaviSong::dtMinus = dtMinus;
            VodaviSong::nChords = nChords;
            VodaviSong::songName = songName;
            VodaviSong::title = title;
            VodaviSong::songPlanetTypes = songPlanetTypes;
            VodaviSong::songTimes = songTimes;
            VodaviSong::songPlanetNr = songPlanetNr;
            VodaviSong::songDelay = songDelay;
            VodaviSong::lerpDuration = lerpDuration;
            // Cleared after either result, or whoever waits on it would stay blocked by a failed
            // song.
            Vodavi::busyLoading = false;
        }
        if (!menuLoading && !menuLoaded) {
            menuLoading = true;
            MakeMenu();
        }
        // Needs both a click and a finished sound, which may come many frames apart. A song chosen
        // by key loads without starting, since only the click sets startFromRemote in this file.
        if (soundLoaded && startFromRemote) {
            Debug::Log("Start from remote");
            startFromRemote = false;
            PlayFromStart();
        }
    } else {
        countdown -= Time::deltaTime();
        // The folders are read when the wait has run out; the reading sets listLoaded, which leads
        // to the other branch from the next frame on.
        if (countdown < 0) MakeSongsList();
    }

    // 8. A stop request ends the recording; one that ended by itself no longer silences the loop.
    AudioSource* source = songAudioSource.get();
    if (DodovuPilotP4D::songStopClicked && source && source->isPlaying()) {
        // The shared flag goes down together with the sound, so the branch below finds nothing
        // more to do.
        source->Stop();
        setWavPlaying(false);
    } else if (wavStartedHere_ && !(source && source->isPlaying())) {
        // The recording ran to its end or its source is gone. Since wavStartedHere_ is asked
        // first, a flag raised by others is not lowered in each frame.
        setWavPlaying(false);
    }

    // 9. The keys and button Two choose a song.
    if (Keyboard* kb = Keyboard::current()) {
        // Rebuilds the menu at once, whether or not it was made before.
        if (kb->wasPressedThisFrame(Key::M)) MakeMenu();
        if (kb->wasPressedThisFrame(Key::PageUp)) onSongNr += 1;
        if (kb->wasPressedThisFrame(Key::PageDown)) onSongNr -= 1;
    }
    if (ZELMInputSystem::ZELMInput::GetDown(ZELMInputSystem::Button::Two))
        onSongNr += Random::shared().value() > 0.5f ? 1 : -1;

    // 10. A number outside the list keeps the song loaded; another number loads next frame.
    if (onSongNr < 0 || onSongNr > static_cast<int>(songsList.size()) - 1) onSongNr = songNrToLoad;
    // Going from 2 to 3 clears the flag, and the next Update loads number 3.
    if (songNrToLoad != onSongNr) songLoading = false;
    songNrToLoad = onSongNr;
}

}  // namespace museum
