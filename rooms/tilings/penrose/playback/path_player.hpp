#pragma once
// One tour played by one voice. The player schedules the tour's clip on the audio clock
// (DSP time), walks a carrier ball over the tour's elements in step with it, tells the
// instruments controller which element is current, draws the ball's trail, and at the end of
// the clip plays the tour again (a loop), goes on with the next tour of a Random chain, or
// fades out and stops. It is also the timing grid of new voices: it says when its next step
// and its next pass begin, so that a new start lands exactly on them. When the audio clock
// stops advancing (a lost output device) it times itself by the wall clock, so that the
// tiling keeps moving; one warning says so in the whole run.
//
// A player lives on its own holder object, made and set up by the controller: Initialize,
// BeginPlayback, then optionally `chainProvider`; a silent player (no clip, a duration of its
// own) walks a path of the recorded work. The ball is the voice's follower, or a carrier copy
// that the player destroys when it stops. Two audio sources alternate from pass to pass, so
// the next pass is already scheduled while the present one sounds. A clip that is missing or
// cannot be loaded is never scheduled: the player plays nothing and says so once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/light.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/tilings/penrose/playback/instruments.hpp"
#include "rooms/tilings/penrose/playback/path_player_host.hpp"
#include "rooms/tilings/penrose/playback/path_trace.hpp"
#include "rooms/tilings/penrose/playback/tour_key.hpp"

namespace museum::RizezOvorido {

// The group the paths' instruments sound through, in the main mixer: each instrument plays at
// the volume its set gives it, and the group brings the random chains and loops to the
// museum's loudness.
std::shared_ptr<engine::AudioMixerGroup> InstrumentsGroup();

class RizezOvoridoTilesController;
class TilingFactor;
struct RingCarrier;

// A clip's length in seconds, exactly as the audio clock counts it (0 without a clip).
double ClipSeconds(const std::shared_ptr<engine::AudioClip>& clip);

class RizezOvoridoPathPlayer : public engine::Component {
public:
    static constexpr double ScheduleLead = 0.05;
    static constexpr double LoopLead = 0.2;
    static constexpr double FadeOutSeconds = 0.03;
    static constexpr float RestFraction = 0.5f;
    static constexpr float FallbackLightIntensity = 1.0f;
    static constexpr float FallbackLightRange = 1.26f;
    static constexpr float ClockStallSeconds = 0.25f;
    static constexpr float ResumeGraceSeconds = 1.0f;

    struct ChainPass {
        std::shared_ptr<engine::AudioClip> clip;
        float volume = 1;
        float spatialBlend = 1;
        std::vector<std::string> path;
        TourKey key;
    };
    // Fills the next tour of a chain; false when there is none.
    using ChainProvider = std::function<bool(RizezOvoridoPathPlayer& player, ChainPass& next)>;

    void Initialize(std::shared_ptr<engine::AudioClip> clip, float volume, float spatialBlend, TourKey tourKey,
                    std::vector<std::string> path, RizezOvoridoTilesController* tilesController,
                    IPathPlayerHost* instrumentsController, engine::GameObject* carrierGO,
                    RizezOvoridoInstrument::Ring ring, double silentDurationSeconds, engine::GameObject* follower);
    // At the given DSP time (the ball hidden on the first element until then; a time already
    // past is used as it stands), or at once.
    void BeginPlayback(std::optional<double> explicitStartDsp = std::nullopt);

    // The start of the next step (of the next pass of a chain, when the present one ends
    // first) at least `minLead` seconds after the DSP time now.
    double NextStepBoundaryDsp(double minLead) const;
    // The start of the next pass at least `minLead` seconds ahead.
    double NextTourStartDsp(double minLead) const;

    void Pause();
    void Resume();
    void Stop();
    void StopKeepingTrail();
    void RestartStallWatch();
    // The trail goes to the controller's detached trails (or detaches itself) to fade out.
    void DetachTrail();

    // True while any player is timed by the wall clock.
    static bool AudioClockStalled();
    // Empties the wall-clock set (the warning stays given: one per run).
    static void ResetStatics();

    bool UsesFollower() const;
    bool IsSilent() const { return _silent; }
    bool IsStopped() const { return _stopped; }
    RizezOvoridoInstrument::Ring PathRing() const { return _tourKey.ring; }
    // The element at the current index clamped to the path; empty for an empty path.
    const std::string& CurrentElementId() const;
    bool IsLooping() const { return loopEnabled; }
    int CurrentStepDisplay() const { return _lastStepIndex + 1; }
    int PathLength() const { return static_cast<int>(_path.size()); }
    engine::Transform* CarrierTransform() const;
    RizezOvoridoPathTrace* Trail() const { return _trail.get(); }
    TilingFactor* Factor() const;
    bool IsChain() const { return static_cast<bool>(chainProvider); }
    const TourKey& CurrentTourKey() const { return _tourKey; }
    const std::string& LastElementId() const;

    // For the controller's bookkeeping and for tests.
    double StartDsp() const { return _startDsp; }
    double EndDsp() const { return _endDsp; }
    double Duration() const { return _duration; }
    double StepDuration() const { return _stepDuration; }
    bool IsPaused() const { return _paused; }
    bool IsRevealed() const { return _revealed; }
    bool OnWallClock() const { return _usingFallbackClock; }
    // The elapsed time of the pass as the last frame measured it.
    double Elapsed() const { return _lastElapsed; }
    bool WillLoop() const { return _willLoop; }
    bool WillChain() const { return _willChain; }
    engine::AudioSource* ActiveSource() const { return _activeSource.get(); }
    engine::AudioSource* PendingSource() const { return _pendingNextSource.get(); }
    engine::GameObject* Carrier() const { return _carrierGO.get(); }
    const std::vector<std::string>& Path() const { return _path; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    IPathPlayerHost* Host() const { return _instrumentsController.get(); }
    engine::AudioSource* AddConfiguredSource(engine::GameObject* on);
    void ConfigureSource(engine::AudioSource* src, const std::shared_ptr<engine::AudioClip>& clip, float volume,
                         float spatialBlend);
    void PlayPassOn(engine::AudioSource* src, const std::shared_ptr<engine::AudioClip>& clip, float volume,
                    float spatialBlend, double startDsp);
    bool ClipPlayable(const std::shared_ptr<engine::AudioClip>& clip);
    engine::AudioSource* GetOtherAudioSource();
    void ScheduleNextPass();
    void DecideChainNext();
    void ApplyFadeOut(double dspNow);
    void AdvanceToNextPass();
    void AdvanceToChainPass();
    double CurrentElapsed(double dspNow);
    void JoinWallClock();
    void LeaveWallClock();
    engine::Vector3 CarrierPosition() const;
    engine::Vector3 Anchor(int index) const;
    void PlaceAtPose(int from, int to, float blend);
    void Hide();
    void Reveal();
    void UpdateTrace(bool ballShown);
    void RemoveTrail();
    template <class F>
    void SafeStep(const char* stepName, F&& action);

    TourKey _tourKey;
    std::vector<std::string> _path;
    std::shared_ptr<engine::AudioClip> _clip;
    float _volume = 1, _spatialBlend = 1;
    engine::Ref<RizezOvoridoTilesController> _tilesController;
    engine::Ref<IPathPlayerHost> _instrumentsController;
    RingCarrier* _carrierSettings = nullptr;
    engine::Ref<engine::GameObject> _carrierGO, _follower;
    engine::Transform* _carrierTransform = nullptr;
    engine::Ref<engine::AudioSource> _primarySource, _secondarySource, _activeSource, _pendingNextSource;
    engine::Ref<engine::Light> _light;
    std::vector<engine::Ref<engine::Renderer>> _carrierRenderers;
    bool _revealed = true;
    double _duration = 0, _stepDuration = 0;
    double _startDsp = 0, _endDsp = 0;
    int _lastStepIndex = -1;
    bool _stopped = false, _nextPassDecided = false, _willLoop = false;

public:
    bool loopEnabled = false;

private:
    bool _silent = false;
    double _silentDuration = 0;

public:
    int workVoice = 0;
    double workEndTime = 0;

private:
    engine::Ref<RizezOvoridoPathTrace> _trail;
    engine::Color _traceColor = engine::Color::white();
    int _tracePaletteKey = 0;
    bool _traceColorResolved = false;
    engine::Vector3 _lastTrailHead{0, 0, 0};
    bool _trailHeadKnown = false;

public:
    ChainProvider chainProvider;

private:
    std::optional<ChainPass> _nextPass;
    bool _willChain = false;
    int _poseFrom = 0, _poseTo = 0;
    float _poseBlend = 0;
    bool _paused = false;
    double _pausedDsp = 0;
    float _pausedReal = 0;
    bool _justResumed = false;
    static inline std::vector<engine::Ref<RizezOvoridoPathPlayer>> s_onWallClock;
    static inline bool _stallWarned = false;
    double _lastDspSeen = -1;
    float _lastDspChangeRealtime = 0;
    bool _usingFallbackClock = false, _clockRestarted = false;
    double _fallbackElapsedAtSwitch = 0;
    float _fallbackSwitchRealtime = 0;
    bool _hadFollower = false, _clipWarned = false;
    double _lastElapsed = 0;
};

}  // namespace museum::RizezOvorido
