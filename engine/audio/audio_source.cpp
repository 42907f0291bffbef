/*
 * Turns calls on a source into commands for the mixer's voices and keeps the main thread's record
 * of them. Starts of the main voice share one path, which picks the generator or the clip;
 * one-shots get voices of their own in a list. Pausing, resuming and stopping send a command and
 * also write the new state at once, so queries need not wait for the mixer. Positions are frames
 * at the output rate, and one set while nothing plays is kept for the next start.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/mix_engine.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

using audio_detail::Command;
using audio_detail::VoiceState;

namespace {
// Paused counts as active: such a voice still has a position to report and can be seeked or given
// an end.
bool activeState(int s) {
    auto v = static_cast<VoiceState>(s);
    return v == VoiceState::Scheduled || v == VoiceState::Playing || v == VoiceState::Paused;
}
std::int64_t toFrame(double seconds) {
    // Rounds to the nearest frame, since a product just below a whole number would otherwise lose
    // one. 0.5 s at 48000 Hz is frame 24000.
    return static_cast<std::int64_t>(std::llround(seconds * AudioSystem::Get().sampleRate()));
}
}  // namespace

void AudioSource::Awake() { AudioSystem::Get().registerSource(this); }

void AudioSource::OnEnable() {
    if (playOnAwake && (clip || generator)) {
        audio_detail::EnabledStart fadeIn;
        Play();
    }
}

void AudioSource::OnDisable() {
    // The audio system may already be gone when a scene is torn down, and an unregistered source
    // has no voices to stop.
    if (AudioSystem::Current() && rt_.registered) Stop();
}

void AudioSource::OnDestroy() {
    if (auto* sys = AudioSystem::Current()) sys->unregisterSource(this);
}

// A frame of -1 means now; other values are frames of the DSP clock.
void AudioSource::startMain(std::int64_t frame) {
    if (!gameObject() || !isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source", this);
        return;
    }
    AudioSystem& sys = AudioSystem::Get();
    sys.registerSource(this);
    // The generator wins over a clip. It has no position to start from, so a pending one is
    // dropped.
    if (generator) {
        rt_.pendingPos = 0;
        sys.startGeneratedVoice(this, rt_.main, generator, frame);
        return;
    }
    if (!clip) return;
    double pos = rt_.pendingPos;
    // A pending position serves one start; the next Play begins at 0 again.
    rt_.pendingPos = 0;
    sys.startVoice(this, rt_.main, clip, pos, frame, loop, 1.0f);
}

void AudioSource::Play() { startMain(-1); }

void AudioSource::PlayDelayed(float delaySeconds) {
    AudioSystem& sys = AudioSystem::Get();
    // Counted from the clock's current frame: 0.25 s at 48000 Hz is 12000 frames on. A negative
    // delay counts as none.
    startMain(sys.dspFrames() + toFrame(std::max(0.0f, delaySeconds)));
}

// Clamped to 0 because a negative frame would be taken as "now".
void AudioSource::PlayScheduled(double dspTime) { startMain(std::max<std::int64_t>(0, toFrame(dspTime))); }

void AudioSource::SetScheduledStartTime(double dspTime) {
    if (static_cast<VoiceState>(rt_.main.state) != VoiceState::Scheduled || (!rt_.main.clip && !rt_.main.generator)) return;
    // startMain starts from pendingPos, so without this the moved voice would lose the position it
    // was set to.
    rt_.pendingPos = rt_.main.pos;
    startMain(std::max<std::int64_t>(0, toFrame(dspTime)));
}

void AudioSource::SetScheduledEndTime(double dspTime) {
    if (rt_.main.slot < 0 || !activeState(rt_.main.state)) return;
    AudioSystem::Get().sendVoice(rt_.main, Command::SetEnd, std::max<std::int64_t>(0, toFrame(dspTime)));
}

void AudioSource::Stop() {
    // Cleared before the early return, so the position is forgotten even without an audio system.
    rt_.pendingPos = 0;
    auto* sys = AudioSystem::Current();
    if (!sys) return;
    // The old state is tested before it is overwritten below, so an idle voice gets no needless
    // command.
    if (rt_.main.slot >= 0 && rt_.main.state != static_cast<int>(VoiceState::Idle)) sys->sendVoice(rt_.main, Command::Stop);
    rt_.main.state = static_cast<int>(VoiceState::Idle);
    rt_.main.pos = 0;
    // One-shots are released and forgotten, while the main voice keeps its entry for the next
    // Play.
    for (auto& v : rt_.oneShots) sys->releaseVoice(v);
    rt_.oneShots.clear();
}

void AudioSource::Pause() {
    auto* sys = AudioSystem::Current();
    if (!sys) return;
    auto pause = [&](audio_detail::SourceRuntime::Voice& v) {
        auto s = static_cast<VoiceState>(v.state);
        // Idle and already paused voices are left alone, so a later UnPause cannot wake a stopped
        // one.
        if (s != VoiceState::Playing && s != VoiceState::Scheduled) return;
        sys->sendVoice(v, Command::Pause);
        v.state = static_cast<int>(VoiceState::Paused);
    };
    pause(rt_.main);
    for (auto& v : rt_.oneShots) pause(v);
}

void AudioSource::UnPause() {
    auto* sys = AudioSystem::Current();
    if (!sys) return;
    auto resume = [&](audio_detail::SourceRuntime::Voice& v) {
        if (static_cast<VoiceState>(v.state) != VoiceState::Paused) return;
        sys->sendVoice(v, Command::Resume);
        v.state = static_cast<int>(VoiceState::Playing);
    };
    resume(rt_.main);
    for (auto& v : rt_.oneShots) resume(v);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("PlayOneShot was called with a null audio clip.", this);
        return;
    }
    if (!gameObject() || !isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source", this);
        return;
    }
    AudioSystem& sys = AudioSystem::Get();
    sys.registerSource(this);
    // startVoice fills the entry in place, so it is added first and removed again below if no
    // voice started.
    rt_.oneShots.emplace_back();
    sys.startVoice(this, rt_.oneShots.back(), oneShot, 0.0, -1, false, std::max(0.0f, volumeScale));
    if (rt_.oneShots.back().slot < 0 || !activeState(rt_.oneShots.back().state)) {
        sys.releaseVoice(rt_.oneShots.back());
        rt_.oneShots.pop_back();
    }
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, const Vector3& position, float vol) {
    if (!c) return;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform()->setPosition(position);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = c;
    s->spatialBlend = 1.0f;
    s->volume = vol;
    // Play is called by hand below; an OnEnable that ran later would start the clip a second time.
    s->playOnAwake = false;
    s->Play();
    // The factor never falls below 1: a 2 s clip gets 2.05 at time scales 1, 2 and 0, and 4.05 at
    // 0.5. The test for 0 avoids a division by zero.
    Destroy(go, c->length() * std::max(1.0f, Time::timeScale() > 0 ? 1.0f / Time::timeScale() : 1.0f) + 0.05f);
}

bool AudioSource::isPlaying() const {
    auto s = static_cast<VoiceState>(rt_.main.state);
    return s == VoiceState::Scheduled || s == VoiceState::Playing;
}

float AudioSource::time() const {
    auto* sys = AudioSystem::Current();
    if (!sys) return 0.0f;
    // While nothing is active, a position given to setTime reads back from where it waits.
    double frames = activeState(rt_.main.state) ? rt_.main.pos : rt_.pendingPos;
    return static_cast<float>(frames / sys->sampleRate());
}

void AudioSource::setTime(float seconds) {
    AudioSystem& sys = AudioSystem::Get();
    double frames = std::max(0.0, static_cast<double>(seconds) * sys.sampleRate());
    if (clip) {
        double len = static_cast<double>(clip->length()) * sys.sampleRate();
        // A time at or past the end lands on the last frame: 5 s into a 1 s clip at 48000 Hz
        // becomes 47999.
        if (frames >= len) frames = std::max(0.0, len - 1);
    }
    if (rt_.main.slot >= 0 && activeState(rt_.main.state)) sys.seekVoice(this, rt_.main, frames);
    else rt_.pendingPos = frames;
}

int AudioSource::timeSamples() const {
    // Samples are counted at the clip's own rate: 0.5 s of a 44100 Hz clip is 22050, whatever the
    // output rate.
    int freq = clip ? clip->frequency() : (AudioSystem::Current() ? AudioSystem::Current()->sampleRate() : 48000);
    return static_cast<int>(std::llround(static_cast<double>(time()) * freq));
}

void AudioSource::setTimeSamples(int samples) {
    int freq = clip ? clip->frequency() : AudioSystem::Get().sampleRate();
    setTime(static_cast<float>(static_cast<double>(std::max(0, samples)) / freq));
}

// ---------------------------------------------------------------- listener

void AudioListener::Awake() { AudioSystem::Get().registerListener(this); }
void AudioListener::OnDestroy() {
    // A listener can outlive the audio system, and then there is nothing to unregister from.
    if (auto* sys = AudioSystem::Current()) sys->unregisterListener(this);
}

// Filters are held by the audio system, not by a listener, so they stay when the listener is
// destroyed.
int AudioListener::AddOutputFilter(std::function<void(float*, int, int)> filter) {
    return AudioSystem::Get().AddOutputFilter(std::move(filter));
}
void AudioListener::RemoveOutputFilter(int id) {
    if (auto* sys = AudioSystem::Current()) sys->RemoveOutputFilter(id);
}

}  // namespace engine
