/*
 * Runs the game-thread side of audio: it turns the state of sources and listeners into commands
 * for a mixer, which an SDL callback renders or, without a device, this thread does. At the start
 * of a frame onFrameStart() moves the clock and refresh() reads voice states back; after late
 * update sync() sends changed gains, pitch and loop. The mixer gets raw pointers, so sample data,
 * streams and generators stay owned here and pass through retired_ until the command that replaced
 * them has been applied. Sequence numbers tie the two sides together: a voice ignores snapshots
 * older than its last change of state.
 */
#include "engine/audio/audio_system.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/audio_stream.hpp"
#include "engine/audio/mix_engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"

namespace engine {

using audio_detail::Command;
using audio_detail::MixEngine;
using audio_detail::VoiceState;

namespace {
AudioSystem* g_system = nullptr;

void sdlCallback(void* user, Uint8* stream, int len) {
    auto* mixer = static_cast<MixEngine*>(user);
    // len counts bytes: with two channels of 4-byte floats, 4096 bytes are 512 frames.
    mixer->render(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * MixEngine::kChannels));
}

bool active(int state) {
    auto s = static_cast<VoiceState>(state);
    return s == VoiceState::Scheduled || s == VoiceState::Playing || s == VoiceState::Paused;
}
}  // namespace

namespace audio_detail {
int OutputRate() { return g_system ? g_system->sampleRate() : 48000; }
}  // namespace audio_detail

const char* AudioOutputName(AudioOutput o) {
    switch (o) {
        case AudioOutput::Device: return "sound device";
        case AudioOutput::NullStepped: return "null device stepped by the frame";
        case AudioOutput::NullRealtime: return "null device in real time";
        case AudioOutput::Offline: return "offline render";
    }
    return "?";
}

// ---------------------------------------------------------------- set-up

AudioSystem& AudioSystem::Install(const Options& options) {
    if (g_system) return *g_system;
    auto sys = std::unique_ptr<AudioSystem>(new AudioSystem(options));
    AudioSystem* raw = sys.get();
    g_system = raw;
    Engine::instance().addSystem(std::move(sys));
    return *raw;
}

AudioSystem& AudioSystem::Get() {
    if (!g_system) Install(Options{});
    return *g_system;
}

AudioSystem* AudioSystem::Current() { return g_system; }

AudioSystem::AudioSystem(const Options& o) : opts_(o), output_(o.output), rate_(std::max(8000, o.sampleRate)) {
    std::string error;
    if (output_ == AudioOutput::Device && !openDevice(error)) {
        AudioOutput fallback = Engine::instance().deterministicClock() ? AudioOutput::NullStepped : AudioOutput::NullRealtime;
        Debug::LogWarning("[Audio] No sound device could be opened (" + error + "): playing on the " +
                          AudioOutputName(fallback) + ".");
        output_ = fallback;
    }
    if (!mixer_) mixer_ = std::make_unique<MixEngine>(rate_, opts_.maxVoices, rate_ / 100);
    if (output_ != AudioOutput::Device) outputName_ = AudioOutputName(output_);
    freeSlots_.reserve(static_cast<std::size_t>(opts_.maxVoices));
    for (int i = opts_.maxVoices - 1; i >= 0; --i) freeSlots_.push_back(i);
    scratch_.resize(4096 * MixEngine::kChannels);
    lastRealtime_ = Time::realtimeSinceStartupAsDouble();
    Debug::Log("[Audio] Output: " + outputName_ + " at " + std::to_string(rate_) + " Hz.");
    // SDL opens devices paused; the callback starts here, once everything it uses is set up.
    if (device_) SDL_PauseAudioDevice(device_, 0);
}

AudioSystem::~AudioSystem() {
    // Must come before the members go: the callback holds a raw pointer to the mixer.
    closeDevice();
    if (g_system == this) g_system = nullptr;
}

bool AudioSystem::openDevice(std::string& error) {
    if (!(SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // An existing mixer is kept when a lost device is reopened, so the clock and the voices carry
    // on where they stood.
    if (!mixer_) mixer_ = std::make_unique<MixEngine>(rate_, opts_.maxVoices, rate_ / 100);
    SDL_AudioSpec want{}, have{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = MixEngine::kChannels;
    want.samples = static_cast<Uint16>(std::clamp(opts_.bufferFrames, 64, 8192));
    want.callback = sdlCallback;
    want.userdata = mixer_.get();
    // SDL converts to whatever the card takes, so the mixer's rate stays fixed.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        error = SDL_GetError();
        return false;
    }
    device_ = dev;
    const char* driver = SDL_GetCurrentAudioDriver();
    outputName_ = std::string("sound device (SDL driver ") + (driver ? driver : "?") + ", " +
                  std::to_string(have.samples) + "-frame buffer)";
    return true;
}

void AudioSystem::closeDevice() {
    if (device_) {
        SDL_CloseAudioDevice(device_);  // waits for the callback to return
        device_ = 0;
    }
}

// True while no callback is mixing, which is when this thread may drain or render the mixer
// itself.
bool AudioSystem::ownsMixer() const { return device_ == 0 || simulatedLoss_; }

void AudioSystem::onShutdown() {
    // The order matters: first the callback ends, then the decoding thread, then the queue is
    // drained, and only after that is the retired data released, which queued commands may still
    // point to.
    closeDevice();
    if (SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_detail::StreamWorker::instance().stop();
    if (mixer_) {
        mixer_->drain();
        mixer_->clearOutput();
    }
    retired_.clear();
}

// ---------------------------------------------------------------- commands

void AudioSystem::send(Command c) {
    // A full queue is emptied here if this thread owns the mixer; otherwise the wait is up to 200
    // sleeps of 250 microseconds, about 50 ms, before a second try. If that fails too the command
    // is lost, with a warning the first time.
    if (mixer_->push(c)) return;
    if (ownsMixer()) {
        mixer_->drain();
    } else {
        // The device thread empties the queue within a buffer; wait a little for room.
        for (int i = 0; i < 200 && mixer_->queued() >= 16000; ++i) std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    if (!mixer_->push(c) && !warnedQueue_) {
        warnedQueue_ = true;
        Debug::LogWarning("[Audio] The command queue to the mixer is full: a command was dropped.");
    }
}

void AudioSystem::retire(std::shared_ptr<const void> p) {
    // Pairs the data with the newest command pushed so far, so the command that takes it out of
    // use must be sent first. If that was number 42, refresh() lets go of the pointer once the
    // mixer has applied 42.
    if (p) retired_.emplace_back(mixer_->lastPushedSeq(), std::move(p));
}

int AudioSystem::allocSlot() {
    if (freeSlots_.empty()) {
        if (!warnedVoices_) {
            warnedVoices_ = true;
            Debug::LogWarning("[Audio] All " + std::to_string(opts_.maxVoices) + " voices are in use: a sound was dropped.");
        }
        return -1;
    }
    int s = freeSlots_.back();
    freeSlots_.pop_back();
    return s;
}

int AudioSystem::voicesInUse() const { return opts_.maxVoices - static_cast<int>(freeSlots_.size()); }

std::int64_t AudioSystem::dspFrames() const { return mixer_->frames(); }
double AudioSystem::dspTime() const { return static_cast<double>(mixer_->frames()) / rate_; }
int AudioSystem::latencyFrames() const { return mixer_->latencyFrames(); }

void AudioSystem::registerSource(AudioSource* s) {
    if (s->rt_.registered) return;
    s->rt_.registered = true;
    sources_.push_back(s);
}

void AudioSystem::unregisterSource(AudioSource* s) {
    if (!s->rt_.registered) return;
    s->rt_.registered = false;
    std::erase(sources_, s);
    releaseVoice(s->rt_.main);
    for (auto& v : s->rt_.oneShots) releaseVoice(v);
    s->rt_.oneShots.clear();
}

void AudioSystem::registerListener(AudioListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}
void AudioSystem::unregisterListener(AudioListener* l) { std::erase(listeners_, l); }

bool AudioSystem::prepareStart(AudioSource* s, audio_detail::SourceRuntime::Voice& v, std::int64_t frame, bool loop,
                               float volumeScale, Command& c) {
    // A voice that already has a slot keeps it, so a restart replaces the sound in place instead
    // of using up a second slot.
    if (v.slot < 0) v.slot = allocSlot();
    if (v.slot < 0) return false;
    c.type = Command::Start;
    c.voice = static_cast<std::uint32_t>(v.slot);
    c.frame = frame;
    c.flag = loop;
    c.ignorePause = s->ignoreListenerPause;
    c.pitch = std::clamp(s->pitch, 0.0f, 8.0f);
    v.volumeScale = volumeScale;
    computeGains(s, c.gainL, c.gainR);
    c.gainL *= volumeScale;
    c.gainR *= volumeScale;
    // A source that starts with its scene starts silent and ramps to its gains at the end of
    // the frame: where it is heard from is known only once the scene has placed the listener.
    if (audio_detail::EnabledStart::active) c.gainL = c.gainR = 0;
    // Records what is really sent, zero included: sync() then sees the difference from the wanted
    // gains and ramps up to them.
    v.sentL = c.gainL;
    v.sentR = c.gainR;
    return true;
}

// Expects v to still hold the old data. Callers store the new pointers in v after this returns, or
// they would be retired here at once.
void AudioSystem::sendStart(AudioSource* s, audio_detail::SourceRuntime::Voice& v, const Command& c) {
    send(c);
    // The old data stays alive until the mixer has taken the new one.
    if (v.stream) v.stream->cancel();
    retire(std::move(v.pcm));
    retire(std::move(v.stream));
    retire(std::move(v.generator));
    v.seq = mixer_->lastPushedSeq();
    v.state = static_cast<int>(VoiceState::Scheduled);
    v.pos = c.pos;
    s->rt_.sentPitch = s->pitch;
    s->rt_.sentLoop = s->loop;
}

void AudioSystem::startVoice(AudioSource* s, audio_detail::SourceRuntime::Voice& v, const std::shared_ptr<AudioClip>& clip,
                             double pos, std::int64_t frame, bool loop, float volumeScale) {
    if (!clip) return;
    if (clip->loadState() == AudioDataLoadState::Unloaded) clip->LoadAudioData();
    if (clip->loadState() != AudioDataLoadState::Loaded) {
        Debug::LogWarning("[Audio] The clip " + clip->name() + " is not loaded: it does not play.", s);
        return;
    }
    Command c;
    if (!prepareStart(s, v, frame, loop, volumeScale, c)) return;
    std::shared_ptr<const audio_detail::Pcm> pcm;
    std::shared_ptr<audio_detail::StreamFeedImpl> feed;
    if (clip->streamed()) {
        auto src = clip->streamSource();
        if (!src) return;
        // Clamped to the last frame: in a clip of 48000 frames, 60000 becomes 47999, and an empty
        // clip gives 0.
        pos = std::clamp(pos, 0.0, static_cast<double>(std::max<std::int64_t>(src->lengthFrames() - 1, 0)));
        feed = std::make_shared<audio_detail::StreamFeedImpl>(src, static_cast<std::int64_t>(pos), loop);
        audio_detail::StreamWorker::instance().add(feed);
        c.stream = feed.get();
    } else {
        pcm = clip->pcmAt(rate_);
        if (!pcm) return;
        pos = std::clamp(pos, 0.0, static_cast<double>(std::max<std::int64_t>(pcm->frames - 1, 0)));
        c.pcm = pcm.get();
    }
    c.pos = pos;
    // A start inside the clip fades in: it begins in the middle of a waveform.
    c.fade = pos > 0;
    sendStart(s, v, c);
    v.pcm = std::move(pcm);
    v.stream = std::move(feed);
    v.clip = clip;
}

void AudioSystem::startGeneratedVoice(AudioSource* s, audio_detail::SourceRuntime::Voice& v,
                                      const std::shared_ptr<AudioGenerator>& generator, std::int64_t frame) {
    if (!generator) return;
    Command c;
    if (!prepareStart(s, v, frame, false, 1.0f, c)) return;
    c.generator = generator.get();
    c.pos = 0;
    sendStart(s, v, c);
    v.generator = generator;
    v.clip.reset();
}

void AudioSystem::sendVoice(audio_detail::SourceRuntime::Voice& v, int type, std::int64_t frame, double pos) {
    if (v.slot < 0) return;
    Command c;
    c.type = static_cast<Command::Type>(type);
    c.voice = static_cast<std::uint32_t>(v.slot);
    c.frame = frame;
    c.pos = pos;
    send(c);
    // Commands sent through here change the voice's state, so its seq moves on; sync() calls
    // send() directly and leaves it alone.
    v.seq = mixer_->lastPushedSeq();
}

void AudioSystem::seekVoice(AudioSource* s, audio_detail::SourceRuntime::Voice& v, double pos) {
    if (v.slot < 0) return;
    Command c;
    c.type = Command::Seek;
    c.voice = static_cast<std::uint32_t>(v.slot);
    c.pos = pos;
    std::shared_ptr<audio_detail::StreamFeedImpl> feed;
    // A stream is not rewound: a new feed starts at the target and takes over, so its ring holds
    // no samples from the old position. The old feed is cancelled and retired after the Seek has
    // been sent.
    if (v.stream && v.clip && v.clip->streamSource()) {
        feed = std::make_shared<audio_detail::StreamFeedImpl>(v.clip->streamSource(), static_cast<std::int64_t>(pos), s->loop);
        audio_detail::StreamWorker::instance().add(feed);
        c.stream = feed.get();
    }
    send(c);
    if (feed) {
        v.stream->cancel();
        retire(std::move(v.stream));
        v.stream = std::move(feed);
    }
    v.seq = mixer_->lastPushedSeq();
    v.pos = pos;
}

void AudioSystem::releaseVoice(audio_detail::SourceRuntime::Voice& v) {
    if (v.slot >= 0) {
        // Stop goes out before the slot is free, so a later Start on the same slot comes after it
        // in the queue. The data is retired below for the same reason: its number must not be
        // lower than that of the Stop.
        sendVoice(v, Command::Stop);
        freeSlots_.push_back(v.slot);
        v.slot = -1;
    }
    if (v.stream) v.stream->cancel();
    retire(std::move(v.pcm));
    retire(std::move(v.stream));
    retire(std::move(v.generator));
    v.state = static_cast<int>(VoiceState::Idle);
    v.pos = 0;
}

int AudioSystem::AddOutputFilter(std::function<void(float*, int, int)> filter) {
    auto f = std::make_shared<audio_detail::OutputFilter>(std::move(filter));
    Command c;
    c.type = Command::AddFilter;
    c.filter = f.get();
    send(c);
    int id = nextFilterId_++;
    filters_.emplace_back(id, std::move(f));
    return id;
}

void AudioSystem::RemoveOutputFilter(int id) {
    for (auto it = filters_.begin(); it != filters_.end(); ++it)
        if (it->first == id) {
            Command c;
            c.type = Command::RemoveFilter;
            c.filter = it->second.get();
            send(c);
            // Not destroyed here: the mixer may still call the filter until RemoveFilter has been
            // applied. An unknown id changes nothing.
            retire(std::move(it->second));
            filters_.erase(it);
            return;
        }
}

// ---------------------------------------------------------------- placement and gains

void AudioSystem::listenerPose(Vector3& pos, Quaternion& rot) {
    // The first enabled listener in order of registration wins, then the main camera. Without
    // either, sounds are heard from the origin with no rotation.
    for (auto* l : listeners_)
        if (l->alive() && l->isActiveAndEnabled()) {
            pos = l->transform()->position();
            rot = l->transform()->rotation();
            return;
        }
    if (Camera* cam = Camera::main()) {
        pos = cam->transform()->position();
        rot = cam->transform()->rotation();
        return;
    }
    pos = Vec3::zero;
    rot = QuaternionIdentity();
}

void AudioSystem::computeGains(const AudioSource* s, float& l, float& r) {
    float vol = s->mute ? 0.0f : std::max(0.0f, s->volume);
    const AudioMixerGroup* group = s->outputAudioMixerGroup ? s->outputAudioMixerGroup.get() : AudioMixer::Main()->master().get();
    vol *= group->effectiveGain();
    if (!s->ignoreListenerVolume) vol *= std::max(0.0f, AudioListener::volume);
    float b = std::clamp(s->spatialBlend, 0.0f, 1.0f);
    float att = 1.0f, span = 0.0f;
    if (b > 0.0f && s->gameObject()) {
        Vector3 lp;
        Quaternion lr;
        listenerPose(lp, lr);
        Vector3 d = s->transform()->position() - lp;
        float dist = glm::length(d);
        float mn = std::max(0.0f, s->minDistance), mx = std::max(mn, s->maxDistance);
        if (s->rolloffMode == AudioRolloffMode::Linear) {
            // From min 1 to max 11, a distance of 6 gives (11 - 6) / 10 = 0.5. The second test
            // also catches max equal to min, so the division below never has a zero divisor.
            if (dist <= mn) att = 1.0f;
            else if (dist >= mx || mx <= mn) att = 0.0f;
            else att = (mx - dist) / (mx - mn);
        } else {
            // Min over distance: with min 1, a distance of 4 gives 0.25. Past max the gain holds
            // at min / max rather than falling to 0, and a min of 0 means no attenuation.
            att = dist <= mn || mn <= 0.0f ? 1.0f : mn / std::min(dist, mx);
        }
        // At the listener's own place there is no direction, so span stays 0, the centre.
        // Otherwise it is the sideways share of the distance in the listener's frame: 1 is fully
        // right, -1 fully left.
        if (dist > 1e-6f) {
            Vector3 local = glm::inverse(lr) * d;
            span = std::clamp(local.x / dist, -1.0f, 1.0f);
        }
    }
    float pan = std::clamp(s->panStereo, -1.0f, 1.0f) * (1.0f - b) + span * b;
    // The blend mixes the plain gain with the distance gain: at b 0.5 and att 0.25 the factor is 1
    // - 0.5 + 0.125 = 0.625.
    float g = vol * (1.0f - b + b * att);
    // Pan lowers the far side and never raises the near one: 0.5 gives left 0.5 and right 1, the
    // centre gives 1 for both.
    l = g * std::min(1.0f, 1.0f - pan);
    r = g * std::min(1.0f, 1.0f + pan);
}

void AudioSystem::sync() {
    if (AudioListener::pause != sentListenerPause_) {
        sentListenerPause_ = AudioListener::pause;
        Command c;
        c.type = Command::ListenerPause;
        c.flag = sentListenerPause_;
        send(c);
    }
    for (AudioSource* s : sources_) {
        auto& rt = s->rt_;
        bool any = active(rt.main.state);
        for (auto& v : rt.oneShots) any |= active(v.state);
        // Sources with nothing sounding are skipped, so changes made meanwhile are not sent; a
        // later start carries the current values itself.
        if (!any) continue;
        float l, r;
        computeGains(s, l, r);
        auto update = [&](audio_detail::SourceRuntime::Voice& v) {
            if (v.slot < 0 || !active(v.state)) return;
            float vl = l * v.volumeScale, vr = r * v.volumeScale;
            if (std::abs(vl - v.sentL) > 1e-7f || std::abs(vr - v.sentR) > 1e-7f) {
                Command c;
                c.type = Command::SetGains;
                c.voice = static_cast<std::uint32_t>(v.slot);
                c.gainL = vl;
                c.gainR = vr;
                c.flag = true;  // ramped
                send(c);
                v.sentL = vl;
                v.sentR = vr;
            }
        };
        update(rt.main);
        for (auto& v : rt.oneShots) update(v);
        if (s->pitch != rt.sentPitch) {
            rt.sentPitch = s->pitch;
            auto setPitch = [&](audio_detail::SourceRuntime::Voice& v) {
                if (v.slot < 0 || !active(v.state)) return;
                Command c;
                c.type = Command::SetPitch;
                c.voice = static_cast<std::uint32_t>(v.slot);
                c.pitch = std::clamp(s->pitch, 0.0f, 8.0f);
                send(c);
            };
            setPitch(rt.main);
            for (auto& v : rt.oneShots) setPitch(v);
        }
        if (s->loop != rt.sentLoop && active(rt.main.state)) {
            rt.sentLoop = s->loop;
            Command c;
            c.type = Command::SetLoop;
            c.voice = static_cast<std::uint32_t>(rt.main.slot);
            c.flag = s->loop;
            send(c);
            // Both sides need the new value: the mixer gets the command, and the feed's flag tells
            // the worker whether to go back to the start at the end of the file. One-shots are
            // left as they were started.
            if (rt.main.stream) rt.main.stream->setLoop(s->loop);
        }
    }
}

void AudioSystem::refresh() {
    std::int64_t at = 0;
    mixer_->snapshot(snaps_, at);
    for (AudioSource* s : sources_) {
        auto& rt = s->rt_;
        auto take = [&](audio_detail::SourceRuntime::Voice& v) {
            if (v.slot < 0) return;
            const auto& sn = snaps_[static_cast<std::size_t>(v.slot)];
            // Until the mixer has applied the last call that changed the voice's state, the
            // state the call gave stands. (Gain, pitch and loop updates do not count, or
            // a source that moves every frame would never read back.)
            if (sn.seq < v.seq) return;
            v.state = static_cast<int>(sn.state);
            v.pos = sn.pos;
        };
        take(rt.main);
        for (auto& v : rt.oneShots) take(v);
        for (auto& v : rt.oneShots)
            if (v.slot >= 0 && !active(v.state) && v.seq <= mixer_->appliedSeq()) releaseVoice(v);
        std::erase_if(rt.oneShots, [](const auto& v) { return v.slot < 0; });
    }
    // Data retired by the releases above carries the number of a new Stop, so it stays until that
    // has been applied too.
    std::uint64_t applied = mixer_->appliedSeq();
    std::erase_if(retired_, [&](const auto& r) { return r.first <= applied; });
}

// ---------------------------------------------------------------- the clock

void AudioSystem::waitForStreams(int frames) {
    for (AudioSource* s : sources_) {
        auto wait = [&](audio_detail::SourceRuntime::Voice& v) {
            // At pitch 2 a block of 4096 frames uses 8192 of the stream, so 8196 are asked for; a
            // pitch below 1 counts as 1. A voice is waited for two seconds or so, then the render
            // goes on with what there is.
            if (v.stream && active(v.state))
                v.stream->waitAvailable(static_cast<int>(frames * std::max(1.0f, s->pitch)) + 4, 2.0);
        };
        wait(s->rt_.main);
        for (auto& v : s->rt_.oneShots) wait(v);
    }
}

void AudioSystem::mixOnThisThread(int frames, float* out) {
    while (frames > 0) {
        // 4096 frames is what scratch_ holds: 10000 go as 4096, 4096 and 1808.
        int n = std::min(frames, 4096);
        // A render that is not bound to real time waits for the decoder: no gaps.
        waitForStreams(n);
        float* dst = out ? out : scratch_.data();
        mixer_->render(dst, n);
        if (capturing_) capture_.insert(capture_.end(), dst, dst + static_cast<std::size_t>(n) * MixEngine::kChannels);
        if (out) out += static_cast<std::size_t>(n) * MixEngine::kChannels;
        frames -= n;
    }
}

void AudioSystem::onFrameStart() {
    double now = Time::realtimeSinceStartupAsDouble();
    double dt = lastRealtime_ < 0 ? 0.0 : std::max(0.0, now - lastRealtime_);
    lastRealtime_ = now;
    if (output_ == AudioOutput::Device) {
        if (device_ && !simulatedLoss_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
            closeDevice();
            lost_ = true;
            lastRetry_ = now;
            Debug::LogWarning("[Audio] The output device was lost: the DSP clock stands still until it returns.");
        }
        if (lost_ && !simulatedLoss_ && now - lastRetry_ >= 1.0) {
            lastRetry_ = now;
            std::string err;
            if (openDevice(err)) {
                lost_ = false;
                SDL_PauseAudioDevice(device_, 0);
                Debug::Log("[Audio] The output device is back: the DSP clock goes on.");
            }
        }
        // With no callback running, commands would pile up; draining applies them while the clock
        // stands still.
        if (ownsMixer()) mixer_->drain();
    } else if (output_ == AudioOutput::Offline || frozen_ || simulatedLoss_) {
        mixer_->drain();
    } else {
        clockAccum_ += dt * rate_;
        // At 48000 Hz and 144 frames a second, each frame owes 333.33: it mixes 333, 333, then
        // 334, as the rest carries over. The 1e-6 keeps a rounding error from holding back a whole
        // frame.
        auto n = static_cast<std::int64_t>(std::floor(clockAccum_ + 1e-6));
        clockAccum_ -= static_cast<double>(n);
        // Never more than a second at once (a stall of the frame loop).
        n = std::min<std::int64_t>(n, rate_);
        if (n > 0) mixOnThisThread(static_cast<int>(n), nullptr);
        else mixer_->drain();
    }
    refresh();
}

void AudioSystem::onAfterLateUpdate() { sync(); }

void AudioSystem::SimulateDeviceLoss() {
    if (simulatedLoss_) return;
    if (device_) SDL_PauseAudioDevice(device_, 1);
    if (device_) SDL_LockAudioDevice(device_), SDL_UnlockAudioDevice(device_);  // the callback has returned
    // Set last: it makes ownsMixer() true, and from then on this thread drains the mixer, which
    // must not overlap with the callback.
    simulatedLoss_ = true;
    Debug::LogWarning("[Audio] The output device was lost: the DSP clock stands still until it returns.");
}

void AudioSystem::SimulateDeviceReturn(bool restarted) {
    if (!simulatedLoss_) return;
    simulatedLoss_ = false;
    clockAccum_ = 0;
    if (restarted) {
        Restart();
        Debug::Log("[Audio] The output device is back and the audio restarted: the DSP clock starts again from 0.");
    } else {
        Debug::Log("[Audio] The output device is back: the DSP clock goes on.");
    }
    // Resumed last, so that after a restart the Stops and the clock reset are in the queue before
    // the callback runs again.
    if (device_) SDL_PauseAudioDevice(device_, 0);
}

void AudioSystem::FreezeClock(bool frozen) {
    frozen_ = frozen;
    // Freezing holds the null outputs; a running device keeps its own pace, and Render() and
    // Advance() still mix. Clearing the fraction makes the clock go on from a whole frame.
    clockAccum_ = 0;
}

void AudioSystem::SetClockFrames(std::int64_t frames) {
    Command c;
    c.type = Command::SetClock;
    c.frame = std::max<std::int64_t>(0, frames);
    send(c);
    // Without a running device the new clock holds on return. With one, the callback applies it,
    // so refresh() may still read the old state.
    if (ownsMixer() || output_ != AudioOutput::Device) mixer_->drain();
    refresh();
}

void AudioSystem::Restart() {
    for (AudioSource* s : sources_) {
        if (s->rt_.main.slot >= 0) {
            // Main voices keep their slot and data and are only marked idle; one-shots are given
            // up. The clock is set last, so the voices are stopped before time jumps.
            sendVoice(s->rt_.main, Command::Stop);
            s->rt_.main.state = static_cast<int>(VoiceState::Idle);
            s->rt_.main.pos = 0;
        }
        for (auto& v : s->rt_.oneShots) releaseVoice(v);
        s->rt_.oneShots.clear();
        s->rt_.pendingPos = 0;
    }
    SetClockFrames(0);
}

std::vector<float> AudioSystem::Render(int frames) {
    std::vector<float> out(static_cast<std::size_t>(std::max(0, frames)) * MixEngine::kChannels);
    if (frames <= 0) return out;
    if (output_ == AudioOutput::Device && !ownsMixer()) {
        Debug::LogError("[Audio] Render: the sound device mixes on its own thread.");
        return out;
    }
    // Brings gains, pitch and loop up to date before mixing; the refresh() afterwards reads the
    // states at the end of the rendered span.
    sync();
    mixOnThisThread(frames, out.data());
    refresh();
    return out;
}

void AudioSystem::Advance(int frames) {
    if (frames <= 0 || (output_ == AudioOutput::Device && !ownsMixer())) return;
    sync();
    mixOnThisThread(frames, nullptr);
    refresh();
}

void AudioSystem::StartOutputTap(double seconds) {
    if (tap_) return;
    const double frames = std::clamp(seconds, 0.1, 60.0) * rate_;
    // Cut to whole frames before multiplying by the channels, so the ring is sized in whole
    // frames: 0.5 seconds at 48000 Hz asks for 24000.
    tap_ = std::make_unique<audio_detail::SampleRing>(static_cast<std::size_t>(frames) * MixEngine::kChannels);
    Command c;
    c.type = Command::SetTap;
    c.tap = tap_.get();
    send(c);
}

std::size_t AudioSystem::ReadOutputTap(float* dst, std::size_t maxSamples) {
    return tap_ ? tap_->read(dst, maxSamples) : 0;
}

std::uint64_t AudioSystem::OutputTapDropped() const { return mixer_ ? mixer_->tapDropped() : 0; }

// Collects what mixOnThisThread() renders; with a running device nothing reaches capture_.
void AudioSystem::StartCapture() {
    capturing_ = true;
    capture_.clear();
}

std::vector<float> AudioSystem::TakeCapture() {
    std::vector<float> out;
    // Swapping hands the samples over without a copy and leaves capture_ empty; capturing goes on.
    out.swap(capture_);
    return out;
}

// ---------------------------------------------------------------- settings

namespace AudioSettings {
// Goes through Get(), so asking for the time installs a system with default options if there is
// none.
double dspTime() { return AudioSystem::Get().dspTime(); }
int outputSampleRate() { return AudioSystem::Get().sampleRate(); }
}  // namespace AudioSettings

}  // namespace engine
