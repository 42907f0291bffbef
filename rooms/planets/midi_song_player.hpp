#pragma once
// The one place where the planet and Tonnetz rooms hand a song's MIDI bytes to the scene's
// MIDI file player, and where they ask for its state and its clock. The visualisers start,
// pause and stop songs through it and read its clock to fire their chords; the song panels
// read its state for their labels.
//
// The player object should be active when the scene starts: its SoundFont loads then, on a
// worker. A song asked for before the SoundFont is ready does not play (LoadAndPlay says so
// and returns false); the next request plays.
#include <cstdint>
#include <span>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/midi/midi_file_player.hpp"

namespace museum {

class MidiSongPlayer : public engine::Component {
public:
    engine::Ref<engine::MidiFilePlayer> midiFilePlayer;

    // The stored instance; without one, the scene's (found and stored), or none.
    static MidiSongPlayer* Instance();

    // Loads and starts a song from its beginning, stopping one that plays or is paused first.
    // True when playback started.
    bool LoadAndPlay(std::span<const std::uint8_t> bytes);
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const;
    // True once the SoundFont is ready, or never can be (no file player, or its SoundFont failed).
    bool SoundFontSettled() const;
    // Seconds of the song played (the player's elapsed time); 0 without a player.
    float CurrentTime() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline MidiSongPlayer* instance_ = nullptr;
};

}  // namespace museum
