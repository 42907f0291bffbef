/*
 * Sounds chords on four voice sources that looping tones and arpeggio notes share, so starting one
 * kind replaces the other. The chord calls record each voice's pitch class in _sourcePitches, then
 * either loop a clip per voice or hand the notes to Arpeggiate, which hooks OnArpeggioTick to the
 * clock or falls back to a timed routine. Awake creates the sources, and calls made before it find
 * none to play. Piano notes use a separate pool and leave the chord alone.
 */
#include "services/music/shepard_tone_player.hpp"

#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace museum {

namespace {
// The second modulo handles negative notes: -1 % 12 is -1, plus 12 is 11; 14 gives 2 and 12 gives
// 0.
int PitchClass(int v) { return ((v % 12) + 12) % 12; }
}  // namespace

void ShepardTonePlayer::Awake() {
    // A duplicate leaves before any source is made, so its _hasSources stays false.
    if (auto* live = Instance.get(); live && live != this && !live->isDestroying()) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    for (auto& s : _sources) s = MakeSource();
    for (auto& s : _pianoPool) s = MakeSource();
    _hasSources = true;
}

void ShepardTonePlayer::OnDestroy() {
    if (_arpeggioSubscribed) {
        if (auto* clock = _subscribedClock.get()) clock->OnSubdivision.remove(this, &ShepardTonePlayer::OnArpeggioTick);
        _arpeggioSubscribed = false;
    }
    if (Instance.get() == this) Instance = nullptr;
}

engine::AudioSource* ShepardTonePlayer::MakeSource() {
    auto* s = gameObject()->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->loop = false;
    s->spatialBlend = 0.0f;
    s->volume = entryVolume;
    if (chordEngineGroup) s->outputAudioMixerGroup = chordEngineGroup;
    return s;
}

// With 24 subdivisions a beat, an eighth is 24 / 2 = 12, a sixteenth 6 and a thirty-second 3.
int ShepardTonePlayer::ArpeggioStep() const {
    switch (arpeggioSubdivision) {
        case ArpeggioSubdivision::Eighth: return 12;
        case ArpeggioSubdivision::ThirtySecond: return 3;
        default: return 6;
    }
}

void ShepardTonePlayer::StartVoice(int voice, const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* src = _sources[voice].get();
    if (!src) return;
    src->Stop();
    // Set on every start, because arpeggio notes turn looping off on these same sources.
    src->loop = true;
    src->clip = clip;
    src->Play();
}

void ShepardTonePlayer::PlayChord(std::span<const int> pitchClasses) {
    if (pitchClasses.size() != VoiceCount) {
        engine::Debug::LogWarning("[ShepardTonePlayer] PlayChord requires exactly 4 pitch classes.", this);
        return;
    }
    if (arpeggioPlayMode == ArpeggioPlayMode::Once) {
        Arpeggiate(pitchClasses, false);
        return;
    }
    // Otherwise a later tick would stop a looping voice and put a piano note in its place.
    StopArpeggio();
    for (int i = 0; i < VoiceCount; ++i) {
        int pc = PitchClass(pitchClasses[i]);
        _sourcePitches[i] = pc;
        if (pitchClassClips[pc]) StartVoice(i, pitchClassClips[pc]);
    }
}

void ShepardTonePlayer::PlayChordWithVoiceLeading(std::span<const int> slotOrderedNotes) {
    if (slotOrderedNotes.size() != VoiceCount) return;
    if (arpeggioPlayMode == ArpeggioPlayMode::Once) {
        Arpeggiate(slotOrderedNotes, false);
        return;
    }
    for (int i = 0; i < VoiceCount; ++i) {
        int pc = PitchClass(slotOrderedNotes[i]);
        // An unchanged voice keeps ringing without a new attack: from 0, 4, 7, 0 to 0, 4, 9, 0
        // only voice 2 restarts.
        if (pc == _sourcePitches[i]) continue;
        _sourcePitches[i] = pc;
        if (pitchClassClips[pc]) StartVoice(i, pitchClassClips[pc]);
        else if (auto* src = _sources[i].get()) src->Stop();
    }
}

void ShepardTonePlayer::PlayChordReset(std::span<const int> slotOrderedNotes) {
    if (slotOrderedNotes.size() != VoiceCount) return;
    // Unlike voice leading, every voice is silenced first, so a pitch that is already held starts
    // again too.
    StopAll();
    if (arpeggioPlayMode == ArpeggioPlayMode::Once) {
        Arpeggiate(slotOrderedNotes, true);
        return;
    }
    for (int i = 0; i < VoiceCount; ++i) {
        int pc = PitchClass(slotOrderedNotes[i]);
        _sourcePitches[i] = pc;
        if (pitchClassClips[pc]) StartVoice(i, pitchClassClips[pc]);
    }
}

void ShepardTonePlayer::StopAll() {
    StopArpeggio();
    for (auto& s : _sources)
        if (s) s->Stop();
}

void ShepardTonePlayer::StopArpeggio() {
    if (_arpeggioSubscribed) {
        // Removed from the clock it was added to, since musicClock may have been reassigned in the
        // meantime.
        if (auto* clock = _subscribedClock.get()) clock->OnSubdivision.remove(this, &ShepardTonePlayer::OnArpeggioTick);
        _subscribedClock = nullptr;
        _arpeggioSubscribed = false;
    }
    if (_legacyRoutine.running()) StopRoutine(_legacyRoutine);
    _legacyRoutine.reset();
    // Only the arpeggio's notes are dropped. _sourcePitches stays, which is what lets
    // SetArpeggioMode bring the chord back.
    _currentPitches.clear();
    _arpeggioNoteIndex = 0;
}

void ShepardTonePlayer::SetArpeggioMode(ArpeggioPlayMode mode) {
    if (mode == arpeggioPlayMode) return;
    ArpeggioPlayMode was = arpeggioPlayMode;
    arpeggioPlayMode = mode;
    // Looping tones would otherwise sound on without end. Nothing starts here; the arpeggio begins
    // with the next chord call.
    if (mode == ArpeggioPlayMode::Once && was == ArpeggioPlayMode::Off) {
        for (auto& s : _sources)
            if (s) {
                s->Stop();
                s->loop = false;
            }
    } else if (mode == ArpeggioPlayMode::Off) {
        StopArpeggio();
        // The held chord comes back at once.
        for (int i = 0; i < VoiceCount; ++i) {
            int pc = _sourcePitches[i];
            // A pitch of -1 marks a voice that has not been given a note yet.
            if (pc >= 0 && pitchClassClips[pc]) StartVoice(i, pitchClassClips[pc]);
        }
    }
}

void ShepardTonePlayer::SetChordEngineGroup(std::shared_ptr<engine::AudioMixerGroup> group) {
    chordEngineGroup = std::move(group);
    for (auto& s : _sources)
        if (s) s->outputAudioMixerGroup = chordEngineGroup;
    for (auto& s : _pianoPool)
        if (s) s->outputAudioMixerGroup = chordEngineGroup;
}

void ShepardTonePlayer::PlayPianoNote(int pitchClass) {
    if (!_hasSources) return;
    const auto& clip = pianoClips[PitchClass(pitchClass)];
    engine::AudioSource* src = _pianoPool[_pianoPoolIndex].get();
    if (!clip || !src) return;
    src->PlayOneShot(clip);
    // The index moves on only after a note has played, so six successive notes use six different
    // sources before the first is reused.
    _pianoPoolIndex = (_pianoPoolIndex + 1) % PianoPoolSize;
}

void ShepardTonePlayer::Arpeggiate(std::span<const int> notes, bool fresh) {
    _currentPitches.assign(notes.begin(), notes.end());
    for (int i = 0; i < VoiceCount && i < static_cast<int>(notes.size()); ++i) _sourcePitches[i] = PitchClass(notes[i]);
    // With fresh false, a running arpeggio keeps its place: if two notes have sounded, the next
    // tick plays the third note of the new chord.
    if (fresh || !ArpeggioRunning()) {
        // A running arpeggio only takes the new notes; otherwise one starts from its first note.
        for (auto& s : _sources)
            if (s) s->Stop();
        _arpeggioNoteIndex = 0;
        RegisterArpeggio();
    }
}

void ShepardTonePlayer::RegisterArpeggio() {
    MusicClock* clock = musicClock ? musicClock.get() : MusicClock::Instance();
    if (clock) {
        // A second listener on the same clock would play two notes on each grid tick.
        if (_arpeggioSubscribed && _subscribedClock.get() == clock) return;
        clock->OnSubdivision.add(this, &ShepardTonePlayer::OnArpeggioTick);
        _subscribedClock = clock;
        _arpeggioSubscribed = true;
        return;
    }
    engine::Debug::LogWarning(
        "[ShepardTonePlayer] MusicClock not found \u2014 using legacy timed arpeggio (one note every 0.125 s).", this);
    if (!_legacyRoutine.running()) _legacyRoutine = StartRoutine(LegacyArpeggio());
}

void ShepardTonePlayer::OnArpeggioTick(int subdivision) {
    if (_currentPitches.empty() || arpeggioPlayMode != ArpeggioPlayMode::Once) return;
    // At the sixteenth setting only subdivisions divisible by 6 play. For four notes, four such
    // ticks sound indexes 0 to 3 and the fifth finds index 4 and unsubscribes.
    if (subdivision % ArpeggioStep() != 0) return;
    if (_arpeggioNoteIndex >= static_cast<int>(_currentPitches.size())) {
        // The arpeggio is over.
        if (auto* clock = _subscribedClock.get()) clock->OnSubdivision.remove(this, &ShepardTonePlayer::OnArpeggioTick);
        _subscribedClock = nullptr;
        _arpeggioSubscribed = false;
        return;
    }
    PlayArpeggioNote(_arpeggioNoteIndex);
    ++_arpeggioNoteIndex;
}

void ShepardTonePlayer::PlayArpeggioNote(int noteIndex) {
    int value = _currentPitches[noteIndex];
    // The value is used unfolded, so one outside 0..11, or one without a clip, is a rest that
    // still takes its step.
    if (value < 0 || value >= static_cast<int>(pianoClips.size()) || !pianoClips[value]) return;
    engine::AudioSource* src = _sources[noteIndex % VoiceCount].get();
    if (!src) return;
    src->Stop();
    src->loop = false;
    src->clip = pianoClips[value];
    src->Play();
}

engine::Routine ShepardTonePlayer::LegacyArpeggio() {
    for (auto& s : _sources)
        if (s) s->Stop();
    // The size is read again on each pass because Arpeggiate can replace the notes while the
    // routine waits.
    for (int i = 0; i < static_cast<int>(_currentPitches.size()); ++i) {
        PlayArpeggioNote(i);
        co_await engine::WaitForSeconds(k_LegacyNoteSeconds);
    }
    _legacyRoutine.reset();
}

}  // namespace museum
