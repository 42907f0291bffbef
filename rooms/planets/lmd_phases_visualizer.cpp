/*
 * Starts a song's MIDI bytes on the shared song player and turns the player's clock into chord
 * moves of the phase surface. PlaySong waits for the bytes and hands over to startPlayback, which
 * copies the record, starts the music and notes the clock. Update then finds the chord that is
 * due, and fire writes its target into the static VodaviPilotPhases fields. StopPlayback clears
 * the flags and stops the player together.
 */
#include "rooms/planets/lmd_phases_visualizer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "frame/records/music_state.hpp"
#include "rooms/planets/midi_song_player.hpp"
#include "rooms/planets/vodavi_pilot_phases.hpp"

namespace museum {

using namespace engine;
using VP = VodaviPilotPhases;

namespace {

// Row k belongs to root k, and fmod keeps both coordinates below 2, which is one full turn. In the
// major table at k = 2, alpha 0.1476 + 3 wraps to 1.1476 and theta 0.25 + 2.3333 wraps to 0.5833.
std::array<Vector2, 12> Positions(double alpha0, double theta0) {
    std::array<Vector2, 12> rows{};
    for (int k = 0; k < 12; ++k)
        rows[static_cast<std::size_t>(k)] = {static_cast<float>(std::fmod(alpha0 + 1.5 * k, 2.0)),
                                             static_cast<float>(std::fmod(theta0 + 7.0 * k / 6.0, 2.0))};
    return rows;
}

}  // namespace

const std::array<Vector2, 12> LmdPhasesVisualizer::MajorPositions = Positions(0.14758362, 0.25);
const std::array<Vector2, 12> LmdPhasesVisualizer::MinorPositions = Positions(0.3524164, 1.9166666);

// The surface turns by the negative of the chord's place, so major root 2 gives about (-206.6,
// -105) degrees. Any quality other than "Minor" uses the major table, and a root outside 0 to 11
// is clamped to the nearest row.
Vector2 LmdPhasesVisualizer::TargetFor(const LmdChordEvent& e) {
    const auto& table = e.quality == "Minor" ? MinorPositions : MajorPositions;
    const Vector2 row = table[static_cast<std::size_t>(std::clamp(e.rootNote, 0, 11))];
    return {-180 * row.x, -180 * row.y};
}

// An idle visualiser leaves the MIDI player alone, since StopPlayback would also silence music
// started elsewhere.
void LmdPhasesVisualizer::OnDestroy() {
    if (isPlaying) StopPlayback();
}

MusicState* LmdPhasesVisualizer::state() const { return musicState ? musicState : MusicState::Shared(); }

Routine LmdPhasesVisualizer::PlaySong(LmdSongData* song) {
    if (!song) {
        Debug::LogWarning("[LmdPhasesVisualizer] PlaySong called with null song.");
        co_return;
    }
    // The loader's own record, held across the wait: a reload cannot pull it away.
    std::shared_ptr<LmdSongData> held;
    // The search compares addresses, so a song outside the loader's list leaves held empty and its
    // caller must keep it alive during the wait.
    if (LmdJsonLoader* loader = LmdJsonLoader::Instance)
        for (const auto& s : loader->Songs)
            if (s.get() == song) held = s;
    if (!song->midiLoaded()) {
        LmdJsonLoader* loader = LmdJsonLoader::Instance;
        if (!loader) {
            Debug::LogWarning("[LmdPhasesVisualizer] LmdJsonLoader.Instance is null — cannot load MIDI bytes.");
            co_return;
        }
        co_await loader->LoadMidiBytesForSong(song);
    }
    // Asked again because the load can end without bytes.
    if (song->midiLoaded())
        startPlayback(song);
    else
        Debug::LogWarning("[LmdPhasesVisualizer] MIDI bytes unavailable for '" + song->folderName + "' — playback aborted.");
}

void LmdPhasesVisualizer::startPlayback(LmdSongData* song) {
    if (!song || !song->midiLoaded()) {
        Debug::LogWarning("[LmdPhasesVisualizer] StartPlayback: song or midiBytes is null.");
        return;
    }
    MidiSongPlayer* player = MidiSongPlayer::Instance();
    if (!player) {
        Debug::LogWarning("[LmdPhasesVisualizer] StartPlayback: MidiSongPlayer.Instance is null.");
        return;
    }
    // A song that plays already is stopped by the player; this one follows the new clock only.
    isPlaying = false;
    IsLmdActive = false;
    auto record = std::make_shared<LmdSongData>(*song);
    record->midiBytes.clear();   // the loader keeps the bytes
    currentSong_ = std::move(record);
    chordIndex = 0;
    // No chord has index -1, so the next Update sees a change and fires chord 0.
    lastFiredIndex = -1;
    if (!player->LoadAndPlay(song->midiBytes)) {
        // An earlier song may have left this flag set, and with isPlaying false Update would
        // return before clearing it.
        if (MusicState* ms = state()) ms->isMidiDrivingAnimation = false;
        Debug::LogWarning("[LmdPhasesVisualizer] StartPlayback: '" + song->folderName +
                          "' did not start on the MIDI player; staying idle.");
        return;
    }
    songStartTime = player->CurrentTime();   // the new song's own start
    isPlaying = true;
    IsLmdActive = true;
    if (MusicState* ms = state()) ms->isMidiDrivingAnimation = true;
    VP::isFlying = false;   // the surface turns by the chords, not by the flight
    Debug::Log(Format("[LmdPhasesVisualizer] Playback started: '{0}' ({1} chord events).", song->folderName,
                      song->chords.size()));
}

// The move starts from the surface's present angles, so a chord that arrives in mid-turn continues
// from there without a jump.
void LmdPhasesVisualizer::fire(const LmdChordEvent& e) {
    const Vector2 target = TargetFor(e);
    VP::Alpha1 = target.x;
    VP::Theta1 = target.y;
    VP::Alpha0 = VP::Alpha;
    VP::Theta0 = VP::Theta;
    VP::timeToGo = dtMinus;
    VP::fireAnimation = true;
}

void LmdPhasesVisualizer::Update() {
    MidiSongPlayer* player = MidiSongPlayer::Instance();
    if (!isPlaying || !currentSong_ || !player) return;
    const auto& events = currentSong_->chords;
    if (events.empty()) {
        StopPlayback();
        return;
    }
    const float t = player->CurrentTime() - songStartTime;
    chordIndex = AdvanceChordIndex(events, chordIndex, t, dtMinus);
    // One move per change of index: when a slow frame passes several chords, just the latest
    // fires.
    if (chordIndex != lastFiredIndex) {
        lastFiredIndex = chordIndex;
        fire(events[static_cast<std::size_t>(chordIndex)]);
    }
    // The last chord stays until the music ends.
    if (chordIndex >= static_cast<int>(events.size()) - 1 && !player->IsPlaying() && !player->IsPaused()) StopPlayback();
}

void LmdPhasesVisualizer::StopPlayback() {
    isPlaying = false;
    IsLmdActive = false;
    if (MusicState* ms = state()) ms->isMidiDrivingAnimation = false;
    if (MidiSongPlayer* player = MidiSongPlayer::Instance()) player->Stop();
    Debug::Log("[LmdPhasesVisualizer] Playback stopped.");
}

// isPlaying stays set through a pause, and Update's end test excludes a paused player, so pausing
// on the last chord does not end the song.
void LmdPhasesVisualizer::PauseToggle() {
    MidiSongPlayer* player = MidiSongPlayer::Instance();
    if (!player) return;
    if (player->IsPaused())
        player->UnPause();
    else
        player->Pause();
}

}  // namespace museum
