/*
 * Keeps one looping clip in step with the loop number and volume in Vodavi. Callers change the
 * loop by writing those values; LateUpdate copies the volume each frame and calls ChangeLoop when
 * the number differs from onloopNr. The settings switch plays or stops the current clip without
 * touching the number. The first live instance registers itself, and a later one destroys its
 * whole object.
 */
#include "services/music/back_loop_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/settings/zelm_settings.hpp"

namespace museum {

void BackLoopManager::Awake() {
    if (auto* live = _instance.get(); live && live != this && !live->isDestroying()) {
        engine::Destroy(gameObject());
        // Leaving before the subscription keeps the duplicate from answering the settings switch.
        return;
    }
    _instance = this;
    ZELMSettings::BackLoopSwitched.add(this, &BackLoopManager::OnBackLoopSwitched);
}

void BackLoopManager::OnDestroy() {
    ZELMSettings::BackLoopSwitched.removeTarget(this);
    // A duplicate is destroyed too, and must not clear the registration of the live player.
    if (_instance.get() == this) _instance = nullptr;
}

void BackLoopManager::OnBackLoopSwitched(bool on) {
    if (on) PlayLoop();
    else StopLoop();
}

engine::AudioSource* BackLoopManager::Source() {
    engine::AudioSource* src = audioSourceLoops.get();
    // LateUpdate asks for the source every frame, so without the flag the warning would fill the
    // log.
    if (!src && !_warnedNoSource) {
        engine::Debug::LogWarning("[BackLoopManager] No AudioSource on '" + gameObject()->name() +
                                      "': the background loop stays silent.",
                                  this);
        _warnedNoSource = true;
    }
    return src;
}

void BackLoopManager::Start() {
    audioSourceLoops = GetComponent<engine::AudioSource>();
    onloopNr = 0;
    nLoops = static_cast<int>(backLoops.size());
    // Both numbers start at 0, so LateUpdate sees no difference and nothing plays until a loop is
    // chosen.
    Vodavi::backLoopNr = 0;
    engine::AudioSource* src = Source();
    if (!src) return;
    src->playOnAwake = false;
    src->Stop();
    src->clip = nullptr;
    src->loop = true;
}

void BackLoopManager::LateUpdate() {
    engine::AudioSource* src = Source();
    if (!src) return;  // idle without its source
    loopVolume = Vodavi::backLoopVol;
    src->volume = loopVolume;
    if (onloopNr != Vodavi::backLoopNr) ChangeLoop();
}

void BackLoopManager::ChangeLoop() {
    nLoops = static_cast<int>(backLoops.size());
    // Taken over before the checks below, so a number that cannot be played is handled once and
    // not again every frame.
    onloopNr = Vodavi::backLoopNr;
    engine::AudioSource* src = Source();
    if (!src) return;
    // With five entries, numbers 1 to 4 play; 0, -1 and 5 stop the source.
    if (onloopNr < 1 || onloopNr >= nLoops) {
        src->Stop();  // the last clip stays set
        return;
    }
    src->Stop();
    src->clip = backLoops[onloopNr];
    src->Play();
}

void BackLoopManager::PlayLoop() {
    engine::AudioSource* src = audioSourceLoops.get();
    // A clip that is already playing is left alone, so switching on twice does not restart it.
    if (src && src->clip && !src->isPlaying()) src->Play();
}

void BackLoopManager::StopLoop() {
    engine::AudioSource* src = audioSourceLoops.get();
    if (src && src->isPlaying()) src->Stop();
}

bool BackLoopManager::IsPlaying() const {
    engine::AudioSource* src = audioSourceLoops.get();
    return src && src->isPlaying();
}

float BackLoopManager::LoopTime() const {
    engine::AudioSource* src = audioSourceLoops.get();
    return src ? src->time() : 0.0f;
}

// Only records the choice; the next LateUpdate notices the change and swaps the clip.
void BackLoopManager::OptionBackLoopChanged(int il) { Vodavi::backLoopNr = il; }

}  // namespace museum
