// The pi room's recording of caught notes, the recap panel, the replay with its WAV capture
// and the scale recap (GameManagerPI's part of them).
#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/files.hpp"
#include "engine/base/format.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"
#include "services/music/shepard_tone_player.hpp"

namespace museum {

using namespace engine;

namespace {

constexpr const char* kTempWavName = "pi_replay_temp.wav";
constexpr const char* kReplayFolderName = "ZelM_PiReplays";

// Does nothing when no player instance exists, so a replay or scale recap then runs on silently.
void PlayPiano(int pc) {
    if (ShepardTonePlayer* piano = ShepardTonePlayer::Instance.get()) piano->PlayPianoNote(pc);
}

// Turns a colour channel into two hex digits. The clamp keeps v within 0 to 255, so both lookups
// stay inside the table; 0.5 gives 127.5, which rounds to the even 128 and yields "80".
std::string Hex2(float channel) {
    static const char kHex[] = "0123456789ABCDEF";
    const int v = static_cast<int>(RoundHalfEven(std::clamp(static_cast<double>(channel), 0.0, 1.0) * 255.0));
    return {kHex[v >> 4], kHex[v & 15]};
}

}  // namespace

void GameManagerPI::SetRecapTexts(const std::string& number, const std::string& noteName, const std::string& counter) {
    if (ui::TextBase* t = recapPiNumberText.get()) t->text = number;
    if (ui::TextBase* t = recapNoteNameText.get()) t->text = noteName;
    if (ui::TextBase* t = recapCounterText.get()) t->text = counter;
}

// ---------------------------------------------------------------- the recording

void GameManagerPI::RegisterLiveNote(int pc, const std::string& digitChar) {
    const float now = Time::time();
    // Tested before the note is pushed, so an empty sequence means this is the first note and its
    // gap is 0. A note at 12.0 s after one at 10.5 s stores 1500 ms.
    _noteDeltas.push_back(_noteSequence.empty() ? 0.0f : (now - _lastCaptureTime) * 1000.0f);
    _lastCaptureTime = now;
    // The notes, digits, gaps and colours grow together here, one entry each per catch, because
    // the replay reads all four by the same index.
    _noteSequence.push_back(pc);
    _digitSequence.push_back(digitChar);
    // The colour is stored with the note, so a later change of mode does not recolour what was
    // already caught.
    const Color colour = ModeColor();
    _digitColors.push_back(colour);
    if (Orbifold::MiniOstrel* ring = miniOstrel.get()) ring->AddPathPoint(pc, colour);
    if (IPiFlatOstrel* flat = flatOstrel.get()) flat->AddPathPoint(pc, colour);
    const std::string k = std::to_string(_noteSequence.size());
    if (ui::TextBase* t = recapPiNumberText.get()) t->text = BuildPiNumberDisplay(static_cast<int>(_noteSequence.size()));
    if (pc >= 0 && pc <= 11)
        if (ui::TextBase* t = recapNoteNameText.get()) t->text = noteLetters[pc];
    // While recording, everything caught counts as played, so the first two numbers are the same;
    // a replay shows them apart.
    if (ui::TextBase* t = recapCounterText.get()) t->text = k + " / " + k + " / " + std::to_string(maxDigits);
    if (_isApkScene) {
        // In the edition a caught ball leaves the waiting count, which is kept from going below
        // zero.
        _waitingCount = std::max(0, _waitingCount - 1);
        RefreshStatusText();
    }
}

std::string GameManagerPI::PlayedDigitsSoFar() const {
    std::string out;
    for (const auto& d : _digitSequence) out += d;
    return out;
}

std::string GameManagerPI::DigitMarkup(const std::string& digit, const Color& c) const {
    if (!_isApkScene || digit.empty()) return digit;
    return "<color=#" + Hex2(c.r) + Hex2(c.g) + Hex2(c.b) + ">" + digit + "</color>";
}

// Shows the last piNumberDisplayDigits of the first upTo recorded digits. With 400 to show and
// upTo at 450, from becomes 50 and the text is "3.", an ellipsis and digits 50 to 449; upTo is
// clamped, so 0 gives just "3.".
std::string GameManagerPI::BuildPiNumberDisplay(int upTo) const {
    const int recorded = static_cast<int>(_digitSequence.size());
    const int u = std::clamp(upTo, 0, recorded);
    const int d = std::max(piNumberDisplayDigits, 1);
    std::string text;
    // A coloured digit takes 24 characters: 8 for the opening, 6 hex digits, the bracket, the
    // digit and 8 for the closing tag. The extra 8 hold "3." and the three-byte ellipsis.
    text.reserve(static_cast<std::size_t>((_isApkScene ? 24 : 2) * d + 8));
    text += "3.";
    int from = 0;
    if (u - d > 0) {
        text += "\u2026";
        from = u - d;
    }
    for (int i = from; i < u; ++i)
        text += DigitMarkup(_digitSequence[i], i < static_cast<int>(_digitColors.size()) ? _digitColors[i] : Color(1, 1, 1, 1));
    return text;
}

// ---------------------------------------------------------------- the panel and the rain's hold

void GameManagerPI::OpenRecapPanel() {
    if (panelRecap && panelRecap->activeSelf()) HideRecap();
    else ShowRecap();
}

void GameManagerPI::ShowRecap() {
    if (panelRecap) panelRecap->SetActive(true);
}

// Also cancels a replay under way. The routine then never reaches its WAV writing, and since the
// start of the replay cleared _hasReplayRecording, a cut-off replay cannot be saved.
void GameManagerPI::HideRecap() {
    if (_recapAudioCo) StopRoutine(_recapAudioCo);
    _recapAudioCo.reset();
    if (ReplayWavRecorder* rec = _wavRecorder.get()) rec->StopCapture();
    ResumeRain();
    if (panelRecap) panelRecap->SetActive(false);
}

void GameManagerPI::PauseRainForRecap() {
    // A replay started during another one calls this again. Without the guard the saved value
    // would be overwritten with true, and ResumeRain would leave the rain finished for good.
    if (_recapPausedRain) return;
    _piFinishedBeforeRecap = _piFinished;
    _piFinished = true;
    _recapPausedRain = true;
}

void GameManagerPI::ResumeRain() {
    // Callers need not know whether the rain is held: closing the panel with no replay running
    // leaves _piFinished alone.
    if (!_recapPausedRain) return;
    _piFinished = _piFinishedBeforeRecap;
    _recapPausedRain = false;
}

// ---------------------------------------------------------------- the replay

void GameManagerPI::StartReplay() {
    currentReplaySpeed = 1;
    StartRecapPlayback();
}

void GameManagerPI::StartReplayFast() {
    currentReplaySpeed = 3;
    StartRecapPlayback();
}

void GameManagerPI::StartRecapPlayback() {
    if (panelRecap && !panelRecap->activeSelf()) panelRecap->SetActive(true);
    // With nothing recorded the panel still opens, but the rain goes on and no capture starts.
    if (_noteSequence.empty()) return;
    PauseRainForRecap();
    ResetRingPaths();
    SetRecapTexts(BuildPiNumberDisplay(0), "",
                  "0 / " + std::to_string(_noteSequence.size()) + " / " + std::to_string(maxDigits));
    _hasReplayRecording = false;
    EnsureRecorder();
    if (ReplayWavRecorder* rec = _wavRecorder.get()) rec->StartCapture();
    // A replay still running is stopped first, so two routines never play over each other or both
    // write the WAV.
    if (_recapAudioCo) StopRoutine(_recapAudioCo);
    _recapAudioCo = StartRoutine(ReplayRoutine());
}

// Plays the recording back note by note, redrawing the rings and texts as it goes, then lets the
// rain go and writes the WAV. The total is fixed at the start; the second loop test guards the
// index should the sequence get shorter during a wait.
Routine GameManagerPI::ReplayRoutine() {
    const int total = static_cast<int>(_noteSequence.size());
    for (int i = 0; i < total && i < static_cast<int>(_noteSequence.size()); ++i) {
        if (i > 0) {
            // The gap is capped before it is divided by the speed. A gap of 2400 ms with
            // replayMaxGap at 1 becomes 1 s, and a third of a second at speed 3.
            float w = std::min(i < static_cast<int>(_noteDeltas.size()) ? _noteDeltas[i] / 1000.0f : 0.0f, replayMaxGap);
            if (currentReplaySpeed >= 1) w /= static_cast<float>(currentReplaySpeed);
            co_await WaitForSeconds(w);
        }
        const int pc = _noteSequence[i];
        PlayPiano(pc);
        const Color colour = i < static_cast<int>(_digitColors.size()) ? _digitColors[i] : ModeColor();
        if (Orbifold::MiniOstrel* ring = miniOstrel.get()) ring->AddPathPoint(pc, colour);
        if (IPiFlatOstrel* flat = flatOstrel.get()) flat->AddPathPoint(pc, colour);
        SetRecapTexts(BuildPiNumberDisplay(i + 1), pc >= 0 && pc <= 11 ? noteLetters[pc] : "",
                      std::to_string(i + 1) + " / " + std::to_string(total) + " / " + std::to_string(maxDigits));
    }
    if (total > 0 && replayTailSeconds > 0) co_await WaitForSeconds(replayTailSeconds);
    // The routine clears its own handle before the rain resumes, so IsReplaying() no longer keeps
    // OstrelSphereTrigger from sounding and recording new catches.
    _recapAudioCo.reset();
    ResumeRain();
    StopAndWriteReplayWav();
}

// Puts the recorder on the audio listener's object, reusing one that is already there. Without a
// listener _wavRecorder stays empty and the replay plays uncaptured; the next replay tries again.
void GameManagerPI::EnsureRecorder() {
    if (_wavRecorder) return;
    AudioListener* listener = FindObjectOfType<AudioListener>();
    if (!listener) return;
    ReplayWavRecorder* rec = listener->GetComponent<ReplayWavRecorder>();
    _wavRecorder = rec ? rec : listener->gameObject()->AddComponent<ReplayWavRecorder>();
}

void GameManagerPI::StopAndWriteReplayWav() {
    ReplayWavRecorder* rec = _wavRecorder.get();
    if (!rec) return;
    rec->StopCapture();
    const std::vector<float> samples = rec->GetSamples();
    if (samples.empty()) {
        _hasReplayRecording = false;
        return;
    }
    const std::string folder = Paths::temporaryCachePath();
    // The name is fixed, so each replay overwrites the temporary file of the one before;
    // SaveReplayWav copies it to a lasting place.
    _tempWavPath = Paths::Combine(folder, kTempWavName);
    std::string error;
    // The write is tried only once the folder is there, so error holds the message of the step
    // that failed.
    if (Directory::CreateDirectory(folder, &error) &&
        ReplayWavRecorder::WriteWav(_tempWavPath, samples, rec->Channels(), AudioSettings::outputSampleRate(), &error)) {
        _hasReplayRecording = true;
        return;
    }
    _hasReplayRecording = false;
    Debug::LogWarning("Pi replay WAV temp write failed: " + error, this);
}

std::string GameManagerPI::ReplayFolder() { return Paths::Combine(Paths::documentsPath(), kReplayFolderName); }

void GameManagerPI::SaveReplayWav() {
    // The file is checked as well as the flag, since a temporary file can vanish between the
    // replay and the save.
    if (!_hasReplayRecording || _tempWavPath.empty() || !File::Exists(_tempWavPath)) {
        if (ui::TextBase* t = saveStatusText.get()) t->text = "Play the replay first";
        return;
    }
    const std::string folder = ReplayFolder();
    const std::string stem = "PiReplay_" + FormatDateTime(saveClock(), "yyyyMMdd_HHmmss");
    // A second save in the same second takes the next free number instead of replacing the first.
    std::string path = Paths::Combine(folder, stem + ".wav");
    for (int n = 2; File::Exists(path); ++n) path = Paths::Combine(folder, stem + "_" + std::to_string(n) + ".wav");
    std::string error;
    bool ok = Directory::CreateDirectory(folder, &error);
    if (ok) {
        auto bytes = File::ReadAllBytes(_tempWavPath, &error);
        // A failed read skips the write, so no empty file is left and the read's error reaches the
        // status text.
        ok = bytes && File::WriteAllBytes(path, *bytes, &error);
    }
    if (ok) {
        const std::string full = Paths::FullPath(path);
        if (ui::TextBase* t = saveStatusText.get()) t->text = "Saved: " + full;
        Debug::Log("Pi replay WAV saved: " + full, this);
        return;
    }
    if (ui::TextBase* t = saveStatusText.get()) t->text = "Save failed: " + error;
    Debug::LogWarning("Pi replay WAV save failed: " + error, this);
}

// ---------------------------------------------------------------- the scale recap

void GameManagerPI::RecapClicked() {
    // A second click starts the scale over instead of letting two run at once.
    if (_scaleRecapCo) StopRoutine(_scaleRecapCo);
    _scaleRecapCo = StartRoutine(ScaleRecapRoutine());
}

// Plays the mode's notes in the order of the digit values. Digits that share a ball sound once,
// and the black ball, which stands for no note, is skipped without a pause.
Routine GameManagerPI::ScaleRecapRoutine() {
    std::vector<const GameObject*> played;
    for (int d = 0; d < 12; ++d) {
        const GameObject* tpl = piNotes[d].get();
        if (!tpl || tpl == blackNote.get() || std::find(played.begin(), played.end(), tpl) != played.end()) continue;
        played.push_back(tpl);
        // piNotes holds the balls but not their pitches, so the pitch class is found as the index
        // of the same ball in scaleNotes.
        for (int pc = 0; pc < 12; ++pc)
            if (scaleNotes[pc].get() == tpl) PlayPiano(pc);
        co_await WaitForSeconds(recapNoteInterval);
    }
    _scaleRecapCo.reset();
}

}  // namespace museum
