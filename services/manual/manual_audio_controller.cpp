/*
 * Plays a scene's narration through one audio source. Awake makes sure that a source exists apart
 * from the panel, Start finds the clip and wires the button, and TogglePlayPause and StopNarration
 * drive the source. Update moves the progress bar and detects the end of the clip by polling.
 * Three flags, _playing, _paused and _endedNaturally, record what was asked for, because a source
 * that is not playing does not tell by itself whether it was paused, stopped or finished.
 */
#include "services/manual/manual_audio_controller.hpp"

#include "engine/base/format.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "services/manual/manual_scene.hpp"

namespace ZelM::Manual {

namespace Debug = engine::Debug;

bool ManualAudioController::TryParseLeadingSceneNumber(const std::string& sceneName, int& number) {
    return Manual::TryParseLeadingSceneNumber(sceneName, number);
}

void ManualAudioController::Awake() {
    engine::AudioSource* src = audioSource.get();
    // A source on the controller's own object cannot be moved to the scene root without taking the
    // controller along, so it is passed over, just like a missing one, and a new source is made
    // below.
    if (src && src->gameObject() != gameObject()) {
        src->transform()->SetParent(nullptr, true);
        return;
    }
    engine::GameObject* go = engine::GameObject::Create("[NarrationAudio]");
    go->SetActive(false);  // the source's fields before it wakes
    auto* created = go->AddComponent<engine::AudioSource>();
    created->playOnAwake = false;
    go->SetActive(true);
    audioSource = created;
}

void ManualAudioController::Start() {
    int n = ResolveSceneNumber(sceneNumberOverride);
    // With the default format, scene 3 gives "Audio/Help/Level3.1_En"; the extension is left to
    // the search below.
    std::string path = engine::Format(audioPathFormat, n);
    // The file's header only: its samples (minutes of speech) are decoded at the first play,
    // not each time a room opens.
    if (const std::optional<std::string> file = engine::Resources::Find(path, {".wav", ".ogg", ".flac"})) {
        engine::AudioClip::FileOptions options;
        options.preload = false;
        _clip = engine::AudioClip::LoadFromFile(*file, options);
    }
    // Dropping a failed clip lets a single null test stand for both a missing and an unplayable
    // file, here and in TogglePlayPause and Update.
    if (_clip && _clip->loadState() == engine::AudioDataLoadState::Failed) _clip.reset();
    if (!_clip) {
        // A clip file that is there but cannot be played was named, with the reason, by the
        // clip loader: one message is enough.
        if (!engine::Resources::Find(path, {".wav", ".ogg", ".flac"}))
            Debug::LogWarning(engine::Format("[ManualAudio] no narration clip for scene {0} at Resources/{1}", n, path), this);
        // No listener is added on this path, and the button is greyed out, so a room without
        // narration shows a dead control instead of one that does nothing.
        if (engine::ui::Button* b = playPauseButton.get()) b->setInteractable(false);
        if (engine::ui::Slider* p = progressBar.get()) p->setValue(0);
        return;
    }
    Debug::Log(engine::Format("[ManualAudio] loaded clip for scene {0}: {1} ({2:F1}s)", n, _clip->name(), _clip->length()),
               this);
    if (engine::AudioSource* src = audioSource.get()) {
        // An unset group leaves the source with the output it already has.
        if (narrationGroup) src->outputAudioMixerGroup = narrationGroup;
        src->clip = _clip;
        src->playOnAwake = false;
    } else {
        Debug::LogError("[ManualAudio] audioSource not assigned — narration disabled.", this);
    }
    if (engine::ui::Button* b = playPauseButton.get()) b->onClick.AddListener([this] { TogglePlayPause(); });
    SetIcon(playSprite);
    if (engine::ui::Slider* p = progressBar.get()) p->setValue(0);
}

void ManualAudioController::SetIcon(const std::shared_ptr<engine::Sprite>& sprite) {
    // Without a sprite the icon keeps its present picture instead of going blank.
    if (engine::ui::Image* icon = playPauseIcon.get(); icon && sprite) icon->sprite = sprite;
}

void ManualAudioController::TogglePlayPause() {
    engine::AudioSource* src = audioSource.get();
    if (!src || !_clip) return;
    if (src->isPlaying()) {
        src->Pause();
        // Must be false once the source is paused: Update takes a silent source with _playing
        // still set for a clip that has ended.
        _playing = false;
        _paused = true;
        SetIcon(playSprite);
        Debug::Log("[ManualAudio] paused", this);
        return;
    }
    // Tested before _paused because both can be set. A 60 s clip paused at 59.97 s lies within the
    // 0.05 s tolerance, so Update marks it ended; the next click then rewinds and calls Play, not
    // UnPause.
    if (_endedNaturally) {
        src->setTime(0);
        _endedNaturally = false;
        if (engine::ui::Slider* p = progressBar.get()) p->setValue(0);
        Debug::Log("[ManualAudio] restarting from beginning", this);
        src->Play();
    } else {
        Debug::Log("[ManualAudio] play/resume", this);
        // UnPause carries on from the held position, while Play is for a first start or one after
        // StopNarration.
        if (_paused) src->UnPause();
        else src->Play();
    }
    _paused = false;
    _playing = true;
    SetIcon(pauseSprite);
}

void ManualAudioController::StopNarration() {
    engine::AudioSource* src = audioSource.get();
    if (!src || !src->isPlaying()) return;
    src->Stop();
    src->setTime(0);
    _endedNaturally = false;
    // Cleared along with the stop, so that the next Update does not report a natural end; the next
    // click then starts from the beginning through Play.
    _playing = false;
    _paused = false;
    if (engine::ui::Slider* p = progressBar.get()) p->setValue(0);
    SetIcon(playSprite);
    Debug::Log("[ManualAudio] narration stopped (song started)", this);
}

// Runs once per end, since Update returns early while _endedNaturally is set; TogglePlayPause
// clears the flag on restart.
void ManualAudioController::MarkEnded() {
    _endedNaturally = true;
    _playing = false;
    SetIcon(playSprite);
    Debug::Log("[ManualAudio] playback ended naturally", this);
}

void ManualAudioController::Update() {
    engine::AudioSource* src = audioSource.get();
    if (!src || !_clip) return;
    float length = _clip->length();
    float pos = src->time();
    bool playing = src->isPlaying();
    // The length test guards the division for a clip that reports no length. The bar is written
    // before the early return below, so it also follows the position while paused.
    if (engine::ui::Slider* p = progressBar.get(); p && length > 0) p->setValue(pos / length);
    if (playing || _endedNaturally) return;
    // Ended: either the position stands at the end, or the source stopped by itself
    // while we had it playing (its position then reads 0 again).
    if ((pos >= length - k_EndTolerance && pos > 0) || _playing) MarkEnded();
}

}  // namespace ZelM::Manual
