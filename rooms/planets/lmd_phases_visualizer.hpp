#pragma once
// Plays songs of the data set on the Zadara-4D room's phase surface: starts the song's MIDI
// file on the MIDI song player and, by the player's clock, turns the surface to each chord's
// phase object one travel time (`dtMinus`, 0.1 s) before the chord sounds, through the room
// state's animation request, as the room's own moves do. The chord index advances by the song
// followers' firing rule (`AdvanceChordIndex`); the first chord fires on the first frame.
//
// The zero of the song's clock is read right after the new song is handed to the player (its
// start), never before, where a song still playing would lend it its own time. A song the
// player does not start (its SoundFont still loading, bytes it cannot read) leaves the
// visualiser idle with one warning. A song with no chords starts its music and stops on the
// next frame; otherwise the last chord stays until the music ends. While a song is shown the
// flight stops (as the room's song button stops it), and `IsLmdActive` keeps the surface's
// built-in song from starting.
#include <array>
#include <memory>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "rooms/planets/lmd_songs.hpp"

namespace museum {

class MusicState;

class LmdPhasesVisualizer : public engine::Component {
public:
    // A song of the data set is shown on the phase surface.
    static inline bool IsLmdActive = false;
    // The places (alpha, theta) of the major and minor triads by root among the phase objects,
    // in units of 180 degrees: alpha (a0 + 1.5 k) mod 2, theta (t0 + 7k/6) mod 2.
    static const std::array<engine::Vector2, 12> MajorPositions;
    static const std::array<engine::Vector2, 12> MinorPositions;

    float dtMinus = 0.1f;               // travel time, seconds
    MusicState* musicState = nullptr;   // the shared one when left empty

    // Loads the song's MIDI bytes when needed, then starts it. Run on this component.
    engine::Routine PlaySong(LmdSongData* song);
    void StopPlayback();
    // Resumes a paused player, else pauses it; the firing follows its clock either way.
    void PauseToggle();

    bool IsPlaying() const { return isPlaying; }
    int CurrentChordIndex() const { return chordIndex; }
    float SongStartTime() const { return songStartTime; }
    const LmdSongData* CurrentSong() const { return currentSong_.get(); }
    // The room state's targets (degrees) for a chord: its phase object brought to the visitor.
    static engine::Vector2 TargetFor(const LmdChordEvent& e);

    void Update() override;
    void OnDestroy() override;

private:
    void startPlayback(LmdSongData* song);
    void fire(const LmdChordEvent& e);
    MusicState* state() const;

    // A copy of the song's record: the loader may reload its songs while one plays.
    std::shared_ptr<const LmdSongData> currentSong_;
    int chordIndex = 0;
    int lastFiredIndex = -1;
    bool isPlaying = false;
    float songStartTime = 0;
};

}  // namespace museum
