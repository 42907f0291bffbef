#pragma once
// The chord sound engine: a room's current chord as four looping Shepard tones, one per
// voice (a one-voice move restarts only that voice), or once as a four-note piano
// arpeggio on the music clock's grid; and single piano notes from a small pool.
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "services/music/music_clock.hpp"

namespace museum {

class ShepardTonePlayer : public engine::Component {
public:
    enum class ArpeggioPlayMode { Off = 0, Once = 1 };
    enum class ArpeggioSubdivision { Eighth = 8, Sixteenth = 16, ThirtySecond = 32 };

    static inline engine::Ref<ShepardTonePlayer> Instance;
    static constexpr int PianoPoolSize = 6;
    static constexpr int VoiceCount = 4;
    // Time between two notes of the timed arpeggio used when no clock can be found.
    static constexpr float k_LegacyNoteSeconds = 0.125f;

    // Shepard Clips (0-11) — used in Off mode (simultaneous)
    std::array<std::shared_ptr<engine::AudioClip>, 12> pitchClassClips{};
    // Piano Clips (0-11) — used in Once arpeggio mode; also the single notes
    std::array<std::shared_ptr<engine::AudioClip>, 12> pianoClips{};
    // Arpeggio
    ArpeggioPlayMode arpeggioPlayMode = ArpeggioPlayMode::Off;
    ArpeggioSubdivision arpeggioSubdivision = ArpeggioSubdivision::Sixteenth;
    // Clock (unset: the scene's clock)
    engine::Ref<MusicClock> musicClock;
    // Mixer Routing
    std::shared_ptr<engine::AudioMixerGroup> chordEngineGroup;
    float entryVolume = 0.5f;

    void PlayChord(std::span<const int> pitchClasses);
    void PlayChordWithVoiceLeading(std::span<const int> slotOrderedNotes);
    void PlayChordReset(std::span<const int> slotOrderedNotes);
    void StopAll();
    void StopArpeggio();
    void SetArpeggioMode(ArpeggioPlayMode mode);
    void PlayPianoNote(int pitchClass);
    // Routes every source, made or to be made, to `group` (none: the main mixer's master).
    void SetChordEngineGroup(std::shared_ptr<engine::AudioMixerGroup> group);

    // Clock subdivisions between two arpeggio notes.
    int ArpeggioStep() const;
    bool ArpeggioRunning() const { return _arpeggioSubscribed || _legacyRoutine.running(); }

    // The sources, for the rooms' meters and for tests.
    engine::AudioSource* VoiceSource(int i) const { return _sources[i].get(); }
    engine::AudioSource* PoolSource(int i) const { return _pianoPool[i].get(); }
    int SourcePitch(int voice) const { return _sourcePitches[voice]; }

    ShepardTonePlayer() = default;
    ShepardTonePlayer(const ShepardTonePlayer&) = delete;

    void Awake() override;
    void OnDestroy() override;

private:
    void Arpeggiate(std::span<const int> notes, bool fresh);
    void RegisterArpeggio();
    void OnArpeggioTick(int subdivision);
    void PlayArpeggioNote(int noteIndex);
    void StartVoice(int voice, const std::shared_ptr<engine::AudioClip>& clip);
    engine::Routine LegacyArpeggio();
    engine::AudioSource* MakeSource();

    std::array<engine::Ref<engine::AudioSource>, VoiceCount> _sources{};
    std::vector<int> _currentPitches;
    int _arpeggioNoteIndex = 0;
    bool _arpeggioSubscribed = false;
    engine::Ref<MusicClock> _subscribedClock;
    engine::RoutineHandle _legacyRoutine;
    std::array<int, VoiceCount> _sourcePitches{-1, -1, -1, -1};
    std::array<engine::Ref<engine::AudioSource>, PianoPoolSize> _pianoPool{};
    int _pianoPoolIndex = 0;
    bool _hasSources = false;
};

}  // namespace museum
