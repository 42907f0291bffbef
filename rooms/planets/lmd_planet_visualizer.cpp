/*
 * Follows a MIDI song by the player's clock and requests a planet move for each chord in time for
 * it to arrive on the beat. PlaySong waits for the bytes, startPlayback copies the record and sets
 * the clock's zero, and Update advances the chord index and calls fireChordMove, which writes the
 * move into the pilot's static fields. The free functions at the top hold the chord timing and
 * naming without any state. A panel is expected to call PositionOnFirstChord before PlaySong,
 * since playback counts chord 0 as fired.
 */
#include <algorithm>

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/planet_records.hpp"
#include "rooms/planets/draw_any.hpp"
#include "rooms/planets/game_manager_p4d.hpp"
#include "rooms/planets/lmd_songs.hpp"
#include "rooms/planets/midi_song_player.hpp"

namespace museum {

using namespace engine;
using Pilot = DodovuPilotP4D;

// Moves on while the next chord is less than one travel time away. With chords at 0, 2 and 4 s and
// a travel of 0.5, t = 1.6 passes 1.5 and gives index 1, and a jump to t = 3.6 gives 2 in one
// call. The index does not go back when t falls. An empty list returns at least 0, so callers must
// check for it before indexing.
int AdvanceChordIndex(const std::vector<LmdChordEvent>& events, int index, float t, float travel) {
    const int last = static_cast<int>(events.size()) - 1;
    index = std::max(index, 0);
    while (index < last && t > events[static_cast<std::size_t>(index) + 1].timestamp - travel) ++index;
    return index;
}

std::string ChordShortName(const LmdChordEvent& e) {
    // Keeps the lookup in the table of root names within its twelve entries.
    if (e.rootNote < 0 || e.rootNote > 11) return "?";
    return std::string(LmdPlanetVisualizer::kRootNames[e.rootNote]) + (e.quality != "Major" ? "m" : "");
}

// Slot 1 is the current chord, slot 0 the one before and slots 2 to 4 the ones to come. At index 0
// of a three-chord song, slots 0 and 4 stay empty. LmdSongPanel::showReadOuts relies on this order
// when it marks slot 1.
std::array<std::string, 5> ChordWindowAt(const std::vector<LmdChordEvent>& events, int index) {
    std::array<std::string, 5> names;
    for (int k = 0; k < 5; ++k) {
        const int i = index - 1 + k;
        if (i >= 0 && i < static_cast<int>(events.size())) names[static_cast<std::size_t>(k)] = ChordShortName(events[static_cast<std::size_t>(i)]);
    }
    return names;
}

void LmdPlanetVisualizer::Awake() {
    Instance = this;
    if (!musicState) musicState = MusicState::Shared();
    Debug::Log("[LmdPlanetVisualizer] Awake on " + gameObject()->name());
}

void LmdPlanetVisualizer::OnDestroy() {
    if (isPlaying) StopPlayback();
    // Another visualiser may have taken over Instance in its own Awake, and that pointer must
    // survive this object's end.
    if (Instance == this) Instance = nullptr;
}

std::string LmdPlanetVisualizer::FormatChordName(const LmdChordEvent* e) { return e ? ChordShortName(*e) : "?"; }

int LmdPlanetVisualizer::TotalChords() const { return currentSong_ ? static_cast<int>(currentSong_->chords.size()) : 0; }

// StopPlayback resets the index to 0 but keeps the record, so isPlaying has to be tested or a
// stopped song would still name its first chord.
std::string LmdPlanetVisualizer::CurrentChordName() const {
    if (!isPlaying || chordIndex < 0 || chordIndex >= TotalChords()) return "";
    return FormatChordName(&currentSong_->chords[static_cast<std::size_t>(chordIndex)]);
}

std::array<std::string, 5> LmdPlanetVisualizer::GetChordWindow() const {
    if (!isPlaying || !currentSong_) return {};
    return ChordWindowAt(currentSong_->chords, chordIndex);
}

// Includes the sync offset, because songStartTime was shifted by it. Unlike the chord queries, it
// does not ask whether a song is playing.
float LmdPlanetVisualizer::SongElapsedTime() const {
    MidiSongPlayer* player = MidiSongPlayer::Instance();
    return player ? player->CurrentTime() - songStartTime : 0.0f;
}

float LmdPlanetVisualizer::CurrentChordTimestamp() const {
    if (!isPlaying || chordIndex < 0 || chordIndex >= TotalChords()) return 0;
    return currentSong_->chords[static_cast<std::size_t>(chordIndex)].timestamp;
}

// With snap, the start angles equal the target, so the planets have no way to travel. Otherwise
// the move begins at the present angles. Any quality but "Major" counts as minor here, in line
// with ChordShortName.
void LmdPlanetVisualizer::fireChordMove(const LmdChordEvent& e, int index, bool snap) {
    Debug::Log(Format("[LmdPlanetVisualizer] FireChordMove index {0}: root={1} quality={2} timestamp={3:F2} snap={4}", index,
                      e.rootNote, e.quality, e.timestamp, snap));
    const bool minor = e.quality != "Major";
    const Vector2 a = DrawAny::AngleForChord(e.rootNote, minor);
    Debug::Log(Format("[FIRE_CHORD] root={0} quality={1} jqzMode={2} angle=({3},{4})", e.rootNote, e.quality, Pilot::jqzMode(),
                      a.x, a.y));
    Pilot::Alpha1 = -a.x;
    Pilot::Theta1 = -a.y;
    Pilot::Alpha0 = snap ? Pilot::Alpha1 : Pilot::Alpha;
    Pilot::Theta0 = snap ? Pilot::Theta1 : Pilot::Theta;
    Pilot::fireAnimation = true;
    GameManagerP4D::SetLastChordFromSong(e.rootNote, minor);
}

// Needs no running song, because it reads the chord from the record it is given.
void LmdPlanetVisualizer::PositionOnFirstChord(const LmdSongData* song) {
    if (!song || song->chords.empty()) return;
    Debug::Log(Format("[LmdPlanetVisualizer] PositionOnFirstChord: {0} chord[0]={1} {2}", song->folderName,
                      song->chords[0].rootNote, song->chords[0].quality));
    fireChordMove(song->chords[0], 0, true);
}

Routine LmdPlanetVisualizer::PlaySong(LmdSongData* song) {
    static const SongFollowerLines lines{"[LmdPlanetVisualizer] PlaySong called: ",
                                         "[LmdPlanetVisualizer] PlaySong called with null song.",
                                         "[LmdPlanetVisualizer] LmdJsonLoader.Instance is null.",
                                         "[LmdPlanetVisualizer] Loading MIDI bytes for ",
                                         "[LmdPlanetVisualizer] MIDI bytes loaded, starting playback",
                                         "[LmdPlanetVisualizer] MIDI bytes could not be loaded for '"};
    if (!song) Debug::Log(std::string(lines.called) + "null");
    const std::shared_ptr<LmdSongData> held = HoldLoadedSong(song);   // across the wait for the bytes
    // Each request takes a new number and StopPlayback raises it as well. If song A waits with
    // number 4, and a stop and song B bring the counter to 6, A's callback finds 4 is out of date
    // and just logs it.
    const int request = ++playRequest_;
    co_await PlayWhenLoaded(song, lines, [this, request](LmdSongData* s) {
        if (request == playRequest_)
            startPlayback(s);
        else
            Debug::Log("[LmdPlanetVisualizer] PlaySong: '" + s->folderName + "' was superseded while it loaded.");
    });
}

// Returns true only when the music has started and the chords follow it. The first two checks
// return before anything is changed.
bool LmdPlanetVisualizer::startPlayback(LmdSongData* song) {
    Debug::Log("[LmdPlanetVisualizer] StartPlayback called: " + (song ? song->folderName : std::string("null")));
    if (!song || !song->midiLoaded()) {
        Debug::LogWarning("[LmdPlanetVisualizer] StartPlayback: song or midiBytes is null/empty.");
        return false;
    }
    MidiSongPlayer* player = MidiSongPlayer::Instance();
    if (!player) {
        Debug::LogWarning("[LmdPlanetVisualizer] MidiSongPlayer.Instance is null.");
        return false;
    }
    Pilot::songStopClicked = true;   // ends a built-in song
    auto record = std::make_shared<LmdSongData>(*song);
    record->midiBytes.clear();   // the loader keeps the bytes
    currentSong_ = std::move(record);
    chordIndex = 0;
    lastFiredIndex = 0;   // the panel has placed the first chord
    // In the named scene the panel has already set both timings, possibly by hand, and they must
    // not be overwritten. Elsewhere they come from the song, with kNoAudioSync read as no offset.
    if (SceneManager::GetActiveScene().name() != "4Planet4D") {
        if (song->ttgo > 0) Pilot::timeToGo = song->ttgo;
        audioSyncOffsetSeconds = song->audioSyncMs == kNoAudioSync ? 0.0f : song->audioSyncMs / 1000.0f;
    }
    Debug::Log(Format("[LmdPlanetVisualizer] Calling MidiSongPlayer.Instance.LoadAndPlay (bytes length: {0})",
                      song->midiBytes.size()));
    if (!player->LoadAndPlay(song->midiBytes)) {
        // The music did not start: nothing follows it.
        Debug::LogWarning("[LmdPlanetVisualizer] StartPlayback: the MIDI song player did not start '" + song->folderName + "'.");
        chordIndex = 0;
        lastFiredIndex = -1;
        return false;
    }
    // An offset of 0.5 s puts the start half a second earlier, so song time runs 0.5 s ahead of
    // the music and the chords fire that much sooner.
    songStartTime = player->CurrentTime() - audioSyncOffsetSeconds;
    // Remembered so that Update does not add the same offset a second time.
    appliedSyncOffset = audioSyncOffsetSeconds;
    Debug::Log(Format("[LmdPlanetVisualizer] StartPlayback: _songStartTime={0:F3} CurrentTime={1:F3} offset={2:F3}",
                      songStartTime, player->CurrentTime(), audioSyncOffsetSeconds));
    if (!song->chords.empty())
        Debug::Log(Format("[LmdPlanetVisualizer] First chord timestamp={0:F3} will fire when songOnTime > {1:F3}",
                          song->chords[0].timestamp, song->chords[0].timestamp - Pilot::timeToGo));
    IsLmdActive = true;
    isPlaying = true;
    if (musicState) musicState->isMidiDrivingAnimation = true;
    Debug::Log(Format("[LmdPlanetVisualizer] StartPlayback: '{0}', {1} chords.", song->folderName, song->chords.size()));
    return true;
}

void LmdPlanetVisualizer::Update() {
    MidiSongPlayer* player = MidiSongPlayer::Instance();
    if (!isPlaying || !currentSong_ || !player) return;
    if (audioSyncOffsetSeconds != appliedSyncOffset) {
        // The slider moved: a larger offset fires the chords earlier against the music.
        songStartTime += appliedSyncOffset - audioSyncOffsetSeconds;
        // Only the difference was applied: going from 0.25 to 0.5 s lowers the start by 0.25.
        // After a smaller offset song time steps back, but chords that have fired do not fire
        // again.
        appliedSyncOffset = audioSyncOffsetSeconds;
    }
    const auto& events = currentSong_->chords;
    const float t = player->CurrentTime() - songStartTime;
    // The travel time is read afresh each frame, so a change of the slider counts from the next
    // chord on.
    chordIndex = AdvanceChordIndex(events, chordIndex, t, Pilot::timeToGo);
    if (chordIndex != lastFiredIndex && chordIndex < static_cast<int>(events.size())) {
        lastFiredIndex = chordIndex;
        const LmdChordEvent& e = events[static_cast<std::size_t>(chordIndex)];
        Debug::Log(Format("[LmdPlanetVisualizer] FIRE chord {0}: {1} {2} @ t={3:F2}s (json={4:F2})", chordIndex, e.rootNote,
                          e.quality, t, e.timestamp));
        fireChordMove(e, chordIndex, false);
    }
    // The last chord stays until the music ends; a song without chords ends at once.
    if (events.empty() || (chordIndex >= static_cast<int>(events.size()) - 1 && !player->IsPlaying() && !player->IsPaused()))
        StopPlayback();
}

void LmdPlanetVisualizer::StopPlayback() {
    Debug::Log("[LmdPlanetVisualizer] StopPlayback");
    // Makes a PlaySong that is still waiting for its bytes out of date, so a stopped song does not
    // start later.
    ++playRequest_;
    isPlaying = false;
    IsLmdActive = false;
    chordIndex = 0;
    lastFiredIndex = -1;
    if (musicState) musicState->isMidiDrivingAnimation = false;
    if (MidiSongPlayer* player = MidiSongPlayer::Instance()) player->Stop();
}

// isPlaying is left set, and the end test in Update excludes a paused player, so the song is still
// there to resume.
void LmdPlanetVisualizer::PauseToggle() {
    MidiSongPlayer* player = MidiSongPlayer::Instance();
    if (!player) return;
    if (player->IsPaused()) player->UnPause();
    else player->Pause();
}

}  // namespace museum
