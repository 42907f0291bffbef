/*
 * Carries a ball along a list of tiles in time with an audio clip, or for a set time in silence,
 * and draws its trail. Initialize must come first, then BeginPlayback fixes the start and end on
 * the audio (DSP) clock, and Update derives tile, pose, fade and trail from the time elapsed since
 * that start. Near the end of a pass, Update may schedule a loop or a chained tour on a second
 * audio source, and the clock window then moves on by one pass. If the audio clock stands still,
 * real time takes over so that the ball keeps moving. Stop ends the tour for good and gives back
 * or destroys what it used.
 */
#include "rooms/tilings/penrose/playback/path_player.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/render/light.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/tilings/penrose/geometry/projection.hpp"
#include "rooms/tilings/penrose/playback/spatial.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace museum::RizezOvorido {

using engine::Vector3;

// The level is set on each call, so a different level set elsewhere lasts only until the next
// source is configured.
std::shared_ptr<engine::AudioMixerGroup> InstrumentsGroup() {
    std::shared_ptr<engine::AudioMixerGroup> g = engine::AudioMixer::Main()->GroupNamed("TilingInstruments");
    g->setVolumeDb(-1.5f);
    return g;
}

namespace {

// CurrentElementId and LastElementId return references, so the empty answer needs an object that
// outlives the call.
const std::string kNone;

// The first t + k·step (k ≥ 0) that is not below `target`: the boundary searches step by
// whole steps, counted at once rather than one by one.
double AdvanceTo(double t, double step, double target) {
    if (t >= target) return t;
    // The step must be above zero; callers rule out tiny ones first. From 10 with step 0.5 and
    // target 11.2, the ceiling of 2.4 gives k = 3 and 11.5. The two loops then correct a k that
    // rounding put one off.
    double k = std::ceil((target - t) / step);
    while (k > 0 && t + (k - 1) * step >= target) k -= 1;
    while (t + k * step < target) k += 1;
    return t + k * step;
}

float RealNow() { return engine::Time::realtimeSinceStartup(); }

}  // namespace

// Computed in double from the sample count, because pass boundaries are built by adding this
// length: 441000 samples at 44100 Hz give 10 s. A null clip or a zero rate gives 0.
double ClipSeconds(const std::shared_ptr<engine::AudioClip>& clip) {
    return clip && clip->frequency() > 0 ? static_cast<double>(clip->samples()) / clip->frequency() : 0.0;
}

// --- set-up ----------------------------------------------------------------------------------

void RizezOvoridoPathPlayer::Awake() {
    // The wall-clock set names the players of the scene; it empties when the scene goes.
    static bool hooked = false;
    // Awake runs for each player, but the handler is static and needs subscribing only once per
    // process.
    if (!hooked) {
        hooked = true;
        engine::SceneManager::sceneUnloaded().add([](engine::Scene&) { ResetStatics(); });
    }
}

void RizezOvoridoPathPlayer::Initialize(std::shared_ptr<engine::AudioClip> clip, float volume, float spatialBlend,
                                        TourKey tourKey, std::vector<std::string> path,
                                        RizezOvoridoTilesController* tilesController,
                                        IPathPlayerHost* instrumentsController, engine::GameObject* carrierGO,
                                        RizezOvoridoInstrument::Ring ring, double silentDurationSeconds,
                                        engine::GameObject* follower) {
    _clip = std::move(clip);
    _volume = volume;
    _spatialBlend = spatialBlend;
    _tourKey = tourKey;
    _path = std::move(path);
    _tilesController = tilesController;
    _instrumentsController = instrumentsController;
    _carrierGO = carrierGO;
    // This raw pointer is good only while the carrier exists; CarrierTransform checks the
    // reference before handing it out.
    _carrierTransform = carrierGO ? carrierGO->transform() : nullptr;
    _follower = follower;
    // Remembered apart from the reference, which may go null later. Stop must still know then that
    // the ball was a follower and not a copy to destroy.
    _hadFollower = follower != nullptr;
    TilingFactor* f = Factor();
    _carrierSettings = f ? &f->CarrierFor(ring) : nullptr;
    // Silence needs both no clip and a positive length. With neither clip nor length the player
    // counts as audible, its pass lasts 0 s and ClipPlayable logs the lack.
    _silent = !_clip && silentDurationSeconds > 0;
    _silentDuration = silentDurationSeconds;
    if (!_silent) {
        // With a follower the source sits on the player's own object, so it can play while the
        // follower is inactive; PlaceAtPose moves that object along. A copy carries its source
        // itself.
        engine::GameObject* on = follower ? gameObject() : carrierGO;
        if (on) {
            engine::AudioSource* src = on->GetComponent<engine::AudioSource>();
            if (!src) src = AddConfiguredSource(on);
            ConfigureSource(src, _clip, _volume, _spatialBlend);
            _primarySource = src;
            _activeSource = src;
        }
    }
    // Only a copy gets a light here; a follower is left with those it has.
    if (!follower && carrierGO) {
        engine::Light* light = carrierGO->GetComponent<engine::Light>();
        if (!light) light = carrierGO->AddComponent<engine::Light>();
        light->type = engine::LightType::Point;
        light->color = engine::Color::white();
        light->intensity = FallbackLightIntensity;
        light->range = FallbackLightRange;
        _light = light;
    }
}

engine::AudioSource* RizezOvoridoPathPlayer::AddConfiguredSource(engine::GameObject* on) {
    auto* src = on->AddComponent<engine::AudioSource>();
    src->playOnAwake = false;
    return src;
}

// Sets every playback value afresh because the two sources are reused in turn: one may come back
// with another tour's clip or with the volume that ApplyFadeOut left.
void RizezOvoridoPathPlayer::ConfigureSource(engine::AudioSource* src, const std::shared_ptr<engine::AudioClip>& clip,
                                             float volume, float spatialBlend) {
    src->playOnAwake = false;
    src->loop = false;
    src->clip = clip;
    src->volume = volume;
    src->outputAudioMixerGroup = InstrumentsGroup();
    RizezOvoridoSpatial::Apply(src, CarrierPosition(), spatialBlend);
}

void RizezOvoridoPathPlayer::PlayPassOn(engine::AudioSource* src, const std::shared_ptr<engine::AudioClip>& clip,
                                        float volume, float spatialBlend, double startDsp) {
    src->setEnabled(true);
    ConfigureSource(src, clip, volume, spatialBlend);
    // Starting on the audio clock rather than from a frame lets a pass begin exactly where the
    // last one ends.
    src->PlayScheduled(startDsp);
    src->SetScheduledEndTime(startDsp + ClipSeconds(clip));
}

bool RizezOvoridoPathPlayer::ClipPlayable(const std::shared_ptr<engine::AudioClip>& clip) {
    // Loading may complete within the call, so the state is read again below. A clip still loading
    // counts as not playable at this moment.
    if (clip && clip->loadState() == engine::AudioDataLoadState::Unloaded) clip->LoadAudioData();
    if (clip && clip->loadState() == engine::AudioDataLoadState::Loaded) return true;
    // Update can ask again on each frame near the end of a pass, so the warning is limited to one
    // per player.
    if (!_clipWarned) {
        _clipWarned = true;
        engine::Debug::LogWarning(
            clip ? engine::Format("[RizezOvoridoPathPlayer] {0}: the clip '{1}' is not loaded — nothing plays.",
                                  _tourKey.ToString(), clip->name())
                 : engine::Format("[RizezOvoridoPathPlayer] {0}: no clip to play — nothing plays.", _tourKey.ToString()));
    }
    return false;
}

void RizezOvoridoPathPlayer::BeginPlayback(std::optional<double> explicitStartDsp) {
    _duration = _silent ? _silentDuration : ClipSeconds(_clip);
    // Each tile gets an equal share of the pass: 12 s over 24 tiles is 0.5 s a tile. With an empty
    // path the whole pass is one step.
    _stepDuration = _path.empty() ? _duration : _duration / static_cast<double>(_path.size());
    engine::AudioSource* src = _silent ? nullptr : _activeSource.get();
    const bool playable = !_silent && ClipPlayable(_clip);
    // With a given start the ball waits hidden, and Update reveals it once the elapsed time
    // reaches 0. Without one the tour starts now and is shown at once. An unplayable clip only
    // mutes the tour; the ball still runs.
    if (explicitStartDsp) {
        _startDsp = *explicitStartDsp;
        _endDsp = _startDsp + _duration;
        if (!_hadFollower)
            if (engine::GameObject* carrier = _carrierGO.get()) {
                // A copy is hidden by its renderers and light, since deactivating the object would
                // also silence the scheduled source on it. The list is taken here for Hide and
                // Reveal.
                _carrierRenderers.clear();
                for (engine::Renderer* r : carrier->GetComponentsInChildren<engine::Renderer>(true))
                    _carrierRenderers.emplace_back(r);
            }
        Hide();
        PlaceAtPose(0, 0, 0);
        if (playable && src) {
            src->setEnabled(true);
            src->PlayScheduled(_startDsp);
            src->SetScheduledEndTime(_endDsp);
        }
        return;
    }
    _startDsp = engine::AudioSettings::dspTime();
    _endDsp = _startDsp + _duration;
    // The pose is set before the ball is shown, so that it does not appear for a moment where it
    // last stood.
    PlaceAtPose(0, 0, 0);
    Reveal();
    if (playable && src) {
        src->setEnabled(true);
        src->Play();
        src->SetScheduledEndTime(_endDsp);
    }
}

// --- per frame -------------------------------------------------------------------------------

void RizezOvoridoPathPlayer::Update() {
    if (_stopped) return;
    // The carrier belongs to the scene and can vanish during a tour; without it there is nothing
    // to move, so the tour ends.
    if (!_carrierGO.get()) {
        engine::Debug::LogError(engine::Format(
            "[RizezOvoridoPathPlayer] Carrier / follower for {0} was destroyed mid-run — stopping.", _tourKey.ToString()));
        Stop();
        return;
    }
    if (_paused) {
        // The same pose is placed again while paused because tile centres and projection may
        // change meanwhile, and the ball should stay on its tile.
        PlaceAtPose(_poseFrom, _poseTo, _poseBlend);
        UpdateTrace(true);
        return;
    }
    if (!_silent)
        if (engine::AudioSource* src = _activeSource.get())
            RizezOvoridoSpatial::Apply(src, CarrierPosition(), _spatialBlend);
    const double now = engine::AudioSettings::dspTime();
    const double e = CurrentElapsed(now);
    _lastElapsed = e;
    // A negative time means the scheduled start lies ahead. The ball stays at the first tile
    // without a trail.
    if (e < 0) {
        PlaceAtPose(0, 0, 0);
        UpdateTrace(false);
        return;
    }
    if (!_revealed) Reveal();

    const double d = _duration;
    // With a provider set, loopEnabled is not consulted. The provider is asked once per pass,
    // within the last LoopLead seconds, and if it offers nothing the tour ends.
    if (chainProvider) {
        if (!_nextPassDecided && e >= d - LoopLead) {
            _nextPassDecided = true;
            DecideChainNext();
        }
    } else if (!_silent && !_usingFallbackClock && !_nextPassDecided && e >= d - LoopLead) {
        // Between LoopLead and ScheduleLead before the end the loop follows the switch.
        if (loopEnabled && !_willLoop) {
            ScheduleNextPass();
        } else if (!loopEnabled && _willLoop) {
            // The next pass is already scheduled on the other source, so it has to be stopped or
            // it would sound after the tour has ended.
            if (engine::AudioSource* pending = _pendingNextSource.get()) pending->Stop();
            _pendingNextSource = nullptr;
            _willLoop = false;
        }
        if (e >= d - ScheduleLead) _nextPassDecided = true;
    }
    // Comes after the loop and chain decision, because a pass that leads into another must not
    // fade.
    ApplyFadeOut(now);
    // On the frame that crosses the end only the hand-over happens; the steps of the new pass are
    // worked out from the next frame on.
    if (e >= d) {
        if (_willLoop) AdvanceToNextPass();
        else if (_willChain) AdvanceToChainPass();
        else StopKeepingTrail();
        return;
    }

    const int last = static_cast<int>(_path.size()) - 1;
    int s = 0;
    // With 24 tiles of 0.5 s, 3.2 s gives floor(6.4) = 6. The clamp keeps rounding near the end
    // from reaching past the last tile.
    if (_stepDuration > 1e-9) s = static_cast<int>(std::clamp(std::floor(e / _stepDuration), 0.0, std::max(last, 0) * 1.0));
    // The host hears only of changes. Each new pass resets the index to -1, so its first tile is
    // reported even if the pass before ended on index 0.
    if (last >= 0 && s != _lastStepIndex) {
        _lastStepIndex = s;
        if (IPathPlayerHost* host = Host()) host->SetCurrentElement(this, _tourKey, _path[static_cast<std::size_t>(s)]);
    }
    // There is no tile to glide to after the last one, so the ball rests there. An empty path also
    // lands here, and Anchor then returns the carrier's present position.
    if (s >= last) {
        PlaceAtPose(s, s, 0);
    } else {
        // Each step rests for RestFraction of its time and glides for the remainder. The cubic
        // starts and ends the glide at zero speed: a quarter of the way through it, the blend is
        // 0.0625 * 2.5 = 0.156.
        const double t = _stepDuration, h = RestFraction * t, local = e - s * t;
        if (local < h) {
            PlaceAtPose(s, s, 0);
        } else {
            const double c = t - h <= 1e-9 ? 1.0 : std::clamp((local - h) / (t - h), 0.0, 1.0);
            PlaceAtPose(s, s + 1, static_cast<float>(c * c * (3 - 2 * c)));
        }
    }
    UpdateTrace(true);
}

void RizezOvoridoPathPlayer::ApplyFadeOut(double dspNow) {
    // On the fallback clock the audio time stands still, so a fade measured on it would mean
    // nothing.
    if (_silent || _willLoop || _willChain || _usingFallbackClock) return;
    engine::AudioSource* src = _activeSource.get();
    if (!src) return;
    const double from = _endDsp - FadeOutSeconds;
    if (dspNow < from) return;
    // The fall is linear: halfway through the last FadeOutSeconds the volume is half of _volume.
    const double t = std::clamp((dspNow - from) / FadeOutSeconds, 0.0, 1.0);
    src->volume = static_cast<float>((1 - t) * _volume);
}

// --- passes ----------------------------------------------------------------------------------

engine::AudioSource* RizezOvoridoPathPlayer::GetOtherAudioSource() {
    // Two sources take turns, so the next pass can be scheduled while the present one still
    // sounds. The second is created only when a tour first needs to continue.
    engine::AudioSource* primary = _primarySource.get();
    if (_activeSource.get() != primary) return primary;
    if (engine::AudioSource* secondary = _secondarySource.get()) return secondary;
    if (!primary) return nullptr;
    engine::AudioSource* secondary = AddConfiguredSource(primary->gameObject());
    ConfigureSource(secondary, _clip, _volume, _spatialBlend);
    _secondarySource = secondary;
    return secondary;
}

void RizezOvoridoPathPlayer::ScheduleNextPass() {
    // Returning here leaves _willLoop false, so Update tries again on the following frames until
    // the decision closes; a clip that loads in time still loops.
    if (!ClipPlayable(_clip)) return;
    engine::AudioSource* other = GetOtherAudioSource();
    if (!other) return;
    PlayPassOn(other, _clip, _volume, _spatialBlend, _endDsp);
    _pendingNextSource = other;
    _willLoop = true;
}

void RizezOvoridoPathPlayer::DecideChainNext() {
    // The earlier decision is cleared first, so each return below leaves the tour set to end with
    // this pass.
    _nextPass.reset();
    _willChain = false;
    if (_silent || _usingFallbackClock || !chainProvider) return;
    ChainPass next;
    if (!chainProvider(*this, next)) return;
    if (!next.clip || next.path.empty() || !ClipPlayable(next.clip)) return;
    engine::AudioSource* other = GetOtherAudioSource();
    if (!other) return;
    PlayPassOn(other, next.clip, next.volume, next.spatialBlend, _endDsp);
    _pendingNextSource = other;
    // Moved only after PlayPassOn has used its fields; AdvanceToChainPass takes the tour from here
    // when the pass ends.
    _nextPass = std::move(next);
    _willChain = true;
}

void RizezOvoridoPathPlayer::AdvanceToNextPass() {
    if (engine::AudioSource* active = _activeSource.get()) active->Stop();
    _activeSource = _pendingNextSource;
    _pendingNextSource = nullptr;
    if (engine::AudioSource* active = _activeSource.get()) active->volume = _volume;
    _lastStepIndex = -1;
    _nextPassDecided = _willLoop = _willChain = false;
    // The new pass starts at the planned end, not at the present time. A frame that notices the
    // end 20 ms late finds 0.02 s elapsed, so ball and sound stay together and lateness does not
    // add up.
    _startDsp = _endDsp;
    _endDsp = _startDsp + _duration;
    PlaceAtPose(0, 0, 0);
}

void RizezOvoridoPathPlayer::AdvanceToChainPass() {
    // Saved before the key is overwritten, as the host needs both the old and the new one.
    const TourKey oldKey = _tourKey;
    ChainPass next = std::move(*_nextPass);
    _nextPass.reset();
    if (engine::AudioSource* active = _activeSource.get()) active->Stop();
    _activeSource = _pendingNextSource;
    _pendingNextSource = nullptr;
    if (engine::AudioSource* active = _activeSource.get()) active->volume = next.volume;
    _clip = std::move(next.clip);
    _path = std::move(next.path);
    _volume = next.volume;
    _spatialBlend = next.spatialBlend;
    _tourKey = next.key;
    TilingFactor* f = Factor();
    _carrierSettings = f ? &f->CarrierFor(_tourKey.ring) : nullptr;
    _duration = ClipSeconds(_clip);
    _stepDuration = _path.empty() ? _duration : _duration / static_cast<double>(_path.size());
    _lastStepIndex = -1;
    _nextPassDecided = _willLoop = _willChain = false;
    _startDsp = _endDsp;
    _endDsp = _startDsp + _duration;
    PlaceAtPose(0, 0, 0);
    // The host is told last, when path, times and key all describe the new tour, so it may query
    // the player from inside the call.
    if (IPathPlayerHost* host = Host()) host->OnChainAdvanced(this, oldKey, _tourKey);
}

// --- timing grid -----------------------------------------------------------------------------

double RizezOvoridoPathPlayer::NextStepBoundaryDsp(double minLead) const {
    const double now = engine::AudioSettings::dspTime();
    // With no usable step, or with a frozen clock, there is no grid to meet and the earliest
    // allowed time is returned.
    if (_stepDuration <= 1e-9 || _usingFallbackClock) return now + minLead;
    // Before a scheduled start the elapsed time counts as 0, so the first boundary offered is one
    // step after the start.
    const double e = std::max(0.0, now - _startDsp);
    const double last = std::max(0.0, static_cast<double>(_path.size()) - 1);
    const double s = std::min(std::floor(e / _stepDuration), last);
    double t = _startDsp + _stepDuration * (s + 1);
    const double target = now + minLead;
    if (t >= target) return t;
    const bool chain = _willChain && _nextPass && _nextPass->clip && !_nextPass->path.empty();
    // Without a chained tour the grid is carried on past the end in this pass's steps, which also
    // fits a loop.
    if (!chain) return AdvanceTo(t, _stepDuration, target);
    // Steps of this pass up to its end, then the decided next tour's steps beyond it.
    const double end = _endDsp - 1e-6;
    // The target is capped just short of the end so that rounding cannot add a step beyond it.
    // With the end at 20, steps of 0.5 and then 0.4, and target 20.3, t first reaches 20 and then
    // 20.4.
    if (t < end) t = AdvanceTo(t, _stepDuration, std::min(target, end));
    if (t >= target) return t;
    const double nextStep = ClipSeconds(_nextPass->clip) / static_cast<double>(_nextPass->path.size());
    if (nextStep <= 1e-9) return now + minLead;
    return AdvanceTo(t, nextStep, target);
}

double RizezOvoridoPathPlayer::NextTourStartDsp(double minLead) const {
    const double now = engine::AudioSettings::dspTime();
    if (_usingFallbackClock || _duration <= 1e-9) return now + minLead;
    double length = _duration;
    // A decided chain sets the length of the tours counted after this one. With the end at 20, a
    // length of 12 and a target of 25, the result is 32.
    if (_willChain && _nextPass && _nextPass->clip) {
        const double next = ClipSeconds(_nextPass->clip);
        if (next > 1e-9) length = next;
    }
    return AdvanceTo(_endDsp, length, now + minLead);
}

// --- stall detector --------------------------------------------------------------------------

double RizezOvoridoPathPlayer::CurrentElapsed(double dspNow) {
    const float real = RealNow();
    // A negative mark means there is no earlier reading to compare with, so this one becomes the
    // baseline. After a return to the application the grace time postpones the stall test.
    if (_lastDspSeen < 0) {
        _lastDspSeen = dspNow;
        _lastDspChangeRealtime = real + (_justResumed ? ResumeGraceSeconds : 0.0f);
        _justResumed = false;
    } else if (dspNow != _lastDspSeen) {
        // If the clock runs backwards, _startDsp belongs to the old count. A player on real time
        // therefore stays there, even when the clock moves forward again.
        if (dspNow < _lastDspSeen) _clockRestarted = true;
        else if (!_clockRestarted) _usingFallbackClock = false;
        LeaveWallClock();
        _lastDspSeen = dspNow;
        _lastDspChangeRealtime = real;
    }
    // The audio clock moves in blocks, so several frames may read the same value. Only a
    // standstill longer than ClockStallSeconds counts as a stall.
    if (!_usingFallbackClock && real - _lastDspChangeRealtime > ClockStallSeconds) {
        _usingFallbackClock = true;
        JoinWallClock();
        // Real time carries on from the last known position: a switch at 4.2 s followed by 1.5 s
        // of real time gives 5.7 s, without a jump of the ball.
        _fallbackElapsedAtSwitch = std::max(0.0, _lastDspSeen - _startDsp);
        _fallbackSwitchRealtime = real;
        if (!_stallWarned) {
            _stallWarned = true;
            engine::Debug::LogWarning(engine::Format(
                "[RizezOvoridoPathPlayer] AUDIO CLOCK STALLED — the DSP time has not advanced for {0:G3} s of real time "
                "(frozen at {1:F4}). The audio engine is not mixing, so the paths animate but nothing is heard. "
                "Usual causes: the output device was lost or changed, or another application holds it in exclusive "
                "mode. Resetting the audio engine or restarting the application may help. "
                "The tiling has switched to wall-clock timing so it stays usable.",
                ClockStallSeconds, _lastDspSeen));
        }
    }
    return _usingFallbackClock ? _fallbackElapsedAtSwitch + (real - _fallbackSwitchRealtime) : dspNow - _startDsp;
}

// A player is entered at most once. The static list is what AudioClockStalled reads to answer for
// all players together.
void RizezOvoridoPathPlayer::JoinWallClock() {
    for (const engine::Ref<RizezOvoridoPathPlayer>& p : s_onWallClock)
        if (p.get() == this) return;
    s_onWallClock.emplace_back(this);
}

void RizezOvoridoPathPlayer::LeaveWallClock() {
    std::erase_if(s_onWallClock, [this](const engine::Ref<RizezOvoridoPathPlayer>& p) {
        // References to destroyed players are cleared in the same pass.
        return p.get() == nullptr || p.get() == this;
    });
}

bool RizezOvoridoPathPlayer::AudioClockStalled() {
    for (const engine::Ref<RizezOvoridoPathPlayer>& p : s_onWallClock)
        if (p.get()) return true;
    return false;
}

void RizezOvoridoPathPlayer::ResetStatics() { s_onWallClock.clear(); }

void RizezOvoridoPathPlayer::RestartStallWatch() {
    // Real time may have run on while the application was away and the audio clock stood still.
    // Taking a new baseline keeps that gap from counting as a stall.
    _lastDspSeen = -1;
    _justResumed = true;
}

void RizezOvoridoPathPlayer::OnApplicationPause(bool paused) {
    if (!paused && !_usingFallbackClock) RestartStallWatch();
}

void RizezOvoridoPathPlayer::OnApplicationFocus(bool focused) {
    if (focused && !_usingFallbackClock) RestartStallWatch();
}

// --- pause and stop --------------------------------------------------------------------------

void RizezOvoridoPathPlayer::Pause() {
    if (_stopped || _paused) return;
    _paused = true;
    // Both clocks are noted because Resume has to shift whichever one the tour runs on.
    _pausedDsp = engine::AudioSettings::dspTime();
    _pausedReal = RealNow();
}

void RizezOvoridoPathPlayer::Resume() {
    if (_stopped || !_paused) return;
    _paused = false;
    const double pausedFor = engine::AudioSettings::dspTime() - _pausedDsp;
    if (pausedFor > 0) {
        // Start and end move by the length of the pause, so the elapsed time goes on where it
        // stopped: a tour begun at 0, paused at 5 and resumed at 8 now starts at 3 and is still 5
        // s in.
        _startDsp += pausedFor;
        _endDsp += pausedFor;
    }
    _fallbackSwitchRealtime += RealNow() - _pausedReal;
    // Update does not read the clock while paused, so the old reading is stale and could pass for
    // a stall.
    _lastDspSeen = -1;
    _justResumed = false;
}

template <class F>
void RizezOvoridoPathPlayer::SafeStep(const char* stepName, F&& action) {
    // Each clean-up step is guarded on its own, so one that throws is logged and the later ones
    // still run; otherwise a follower could stay claimed.
    try {
        action();
    } catch (const std::exception& e) {
        engine::Debug::LogError(engine::Format("[RizezOvoridoPathPlayer] Stop() step '{0}' failed for {1}: {2}", stepName,
                                               _tourKey.ToString(), e.what()));
    } catch (...) {
        engine::Debug::LogError(engine::Format("[RizezOvoridoPathPlayer] Stop() step '{0}' failed for {1}: {2}", stepName,
                                               _tourKey.ToString(), "unknown failure"));
    }
}

void RizezOvoridoPathPlayer::Stop() {
    if (_stopped) return;
    // Set before the steps run, so a call back into Stop from the host returns at once.
    _stopped = true;
    SafeStep("stop audio", [this] {
        if (engine::AudioSource* a = _activeSource.get()) a->Stop();
        // The pending source may already be scheduled for the next pass and would otherwise start
        // after the stop.
        if (engine::AudioSource* p = _pendingNextSource.get()) p->Stop();
    });
    SafeStep("release tile lighting", [this] {
        if (IPathPlayerHost* host = Host()) host->ClearCurrentElement(this, _tourKey);
    });
    SafeStep("remove trail", [this] { RemoveTrail(); });
    SafeStep("release follower / destroy carrier copy", [this] {
        if (_hadFollower) {
            if (IPathPlayerHost* host = Host()) host->ReleaseFollower(_follower.get());
        } else if (engine::GameObject* copy = _carrierGO.get()) {
            copy->SetActive(false);
            engine::Destroy(copy);
        }
    });
    // Comes last because this object holds the player itself.
    SafeStep("destroy player holder", [this] { engine::Destroy(gameObject()); });
}

void RizezOvoridoPathPlayer::StopKeepingTrail() {
    if (_stopped) return;
    // The trail has to leave before Stop, which disposes of whatever _trail still refers to.
    SafeStep("detach trail", [this] { DetachTrail(); });
    Stop();
}

void RizezOvoridoPathPlayer::OnDestroy() {
    LeaveWallClock();
    // Covers a player destroyed without Stop. After Stop the follower has been given back and may
    // already serve another tour, so it must not be released again.
    if (!_stopped && _hadFollower)
        if (IPathPlayerHost* host = Host()) host->ReleaseFollower(_follower.get());
}

// --- the ball --------------------------------------------------------------------------------

bool RizezOvoridoPathPlayer::UsesFollower() const { return _hadFollower && _follower.get(); }

engine::Transform* RizezOvoridoPathPlayer::CarrierTransform() const {
    return _carrierGO.get() ? _carrierTransform : nullptr;
}

TilingFactor* RizezOvoridoPathPlayer::Factor() const {
    const RizezOvoridoTilesController* tiles = _tilesController.get();
    return tiles ? tiles->tilingFactor.get() : nullptr;
}

const std::string& RizezOvoridoPathPlayer::CurrentElementId() const {
    if (_path.empty()) return kNone;
    // Before the first reported step the index is -1; the clamp then names the first tile of the
    // path.
    const int i = std::clamp(_lastStepIndex, 0, static_cast<int>(_path.size()) - 1);
    return _path[static_cast<std::size_t>(i)];
}

const std::string& RizezOvoridoPathPlayer::LastElementId() const { return _path.empty() ? kNone : _path.back(); }

Vector3 RizezOvoridoPathPlayer::CarrierPosition() const {
    engine::Transform* t = CarrierTransform();
    return t ? t->position() : transform()->position();
}

Vector3 RizezOvoridoPathPlayer::Anchor(int index) const {
    const RizezOvoridoTilesController* tiles = _tilesController.get();
    Vector3 centre;
    // A missing tile, a bad index or an unknown centre gives the ball's present position, so it
    // stays where it is and does not jump to the origin.
    if (!tiles || index < 0 || index >= static_cast<int>(_path.size()) ||
        !tiles->TryGetMotifCenter(_path[static_cast<std::size_t>(index)], centre))
        return CarrierPosition();
    // The carrier settings live inside the tiling settings, so the pointer is used only while
    // those still exist.
    const float height = _carrierSettings && Factor() ? _carrierSettings->heightOffset : RingCarrier::DefaultHeightOffset;
    return centre + height * RizezOvoridoProjection::GetTowardUser(centre, Factor());
}

void RizezOvoridoPathPlayer::PlaceAtPose(int from, int to, float blend) {
    // The pose is kept for the paused branch of Update, which places it again each frame.
    _poseFrom = from;
    _poseTo = to;
    _poseBlend = blend;
    engine::Transform* carrier = CarrierTransform();
    if (!carrier) return;
    const Vector3 a = Anchor(from);
    const Vector3 p = from == to ? a : a + blend * (Anchor(to) - a);
    carrier->setPosition(p);
    // The sound of a follower tour comes from the player's own object, so that has to travel with
    // the ball.
    if (_hadFollower && !_silent) transform()->setPosition(p);
}

void RizezOvoridoPathPlayer::Hide() {
    _revealed = false;
    if (_hadFollower) {
        // The follower can be switched off whole because its tour's source is on the player's
        // object.
        if (engine::GameObject* f = _follower.get()) f->SetActive(false);
        return;
    }
    for (const engine::Ref<engine::Renderer>& r : _carrierRenderers)
        if (engine::Renderer* renderer = r.get()) renderer->setEnabled(false);
    if (engine::Light* light = _light.get()) light->setEnabled(false);
}

void RizezOvoridoPathPlayer::Reveal() {
    _revealed = true;
    if (_hadFollower) {
        if (engine::GameObject* f = _follower.get()) f->SetActive(true);
        return;
    }
    for (const engine::Ref<engine::Renderer>& r : _carrierRenderers)
        if (engine::Renderer* renderer = r.get()) renderer->setEnabled(true);
    if (engine::Light* light = _light.get()) light->setEnabled(true);
}

// --- the trail -------------------------------------------------------------------------------

void RizezOvoridoPathPlayer::RemoveTrail() {
    if (RizezOvoridoPathTrace* trail = _trail.get()) trail->Dispose();
    _trail = nullptr;
}

void RizezOvoridoPathPlayer::DetachTrail() {
    RizezOvoridoPathTrace* trail = _trail.get();
    // The reference is dropped first, so that RemoveTrail in a following Stop cannot dispose of a
    // trail that is meant to fade out.
    _trail = nullptr;
    if (!trail) return;
    const TilingFactor* f = Factor();
    // Leaves time for the last point to fade, with a margin: 2 s of trail gives 2.5 s, and a
    // length of 0 gives 0.55 s.
    const float lifetime = std::max(f ? f->trailSeconds : 2.0f, 0.05f) + 0.5f;
    if (IPathPlayerHost* host = Host()) host->AdoptDetachedTrail(trail, lifetime);
    else trail->Detach(nullptr, lifetime);
}

void RizezOvoridoPathPlayer::UpdateTrace(bool ballShown) {
    const TilingFactor* f = Factor();
    engine::GameObject* carrier = _carrierGO.get();
    if (!ballShown || !f || _path.empty() || !carrier || f->trailSeconds <= 0) {
        RemoveTrail();
        // Forgetting the head keeps the next trail from being measured against an old position.
        _trailHeadKnown = false;
        return;
    }
    const int paletteKey = f->VoicePaletteKey();
    // The colour is worked out again only when the palette key changes, then passed to the live
    // trail. A silent tour with a work voice uses that voice; otherwise the follower's voice
    // counts, and voice 0 takes the ball's own colour.
    if (!_traceColorResolved || paletteKey != _tracePaletteKey) {
        const IPathPlayerHost* host = Host();
        const int voice = _silent && workVoice > 0 ? workVoice : (host ? host->VoiceOfFollower(_follower.get()) : 0);
        _traceColor = f->voiceColorsEnabled && voice > 0 ? f->VoiceLightColor(voice)
                                                          : RizezOvoridoPathTrace::BallColor(carrier);
        _tracePaletteKey = paletteKey;
        _traceColorResolved = true;
        if (RizezOvoridoPathTrace* trail = _trail.get()) trail->SetColor(_traceColor);
    }
    const Vector3 head = carrier->transform()->position();
    // A leap beyond the limit, as between the last tile and the first of the next pass, would draw
    // a line straight across. The old trail is left to fade and a new one starts at the new place.
    if (_trail.get() && _trailHeadKnown && engine::Distance(head, _lastTrailHead) > f->trailJumpClearDistance)
        DetachTrail();
    if (RizezOvoridoPathTrace* trail = _trail.get()) {
        trail->ApplyLive(f->trailWidth, f->trailSeconds);
        trail->SetHeadPosition(head, false);
    } else {
        trail = RizezOvoridoPathTrace::Create(transform(), "BallTrail", RizezOvoridoPathTrace::Kind::Trail, _traceColor,
                                              f->trailWidth, f->trailSeconds, f->pathLineMaterial);
        trail->SetHeadPosition(head, true);
        _trail = trail;
    }
    // Stored after the jump test, which needs the position of the previous frame.
    _lastTrailHead = head;
    _trailHeadKnown = true;
}

}  // namespace museum::RizezOvorido
