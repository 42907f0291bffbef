#pragma once
// The hat work demo: the recorded hat piece played on the tiling, movement m shown on level m.
// For a chosen movement it reads the timing, turns every timed element into runs along its
// sides (a whole element is split over its sides in step order, each run tinting the element's
// kites), starts the recording on the audio clock 0.25 s after the press and then, each frame,
// lights the side and tints the kites each of the four voices plays, walks each voice's ball
// along its side and lets the recording sound from four positioned copies that ride on the
// balls (at 1/sqrt(n) each, ramped), while a silent 2D copy keeps the piece's place. Hat clicks
// are suspended while it plays.
//
// Two modes. With the one recording of the whole work and its one timing file, a movement is
// a window of that recording: every copy is set to the window's start and scheduled to start
// and end on the clock, and when chained the demo plays on through movement V, switching the
// shown level as each movement is reached. Otherwise each movement has its own timing file
// and, when the scene gives one, its own clip; without a clip the runs play silently on the
// audio clock. While playing, the demo's time follows the audio clock alone: a watchdog of
// 1.75 s covers only the start (a suspended output), there is no fallback for a clock that
// stalls later. It stops by itself after the end and a short hold, when the same movement is
// pressed again, when the hat's level is switched away or when the hat is hidden.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "rooms/tilings/hat/hat_timing.hpp"
#include "rooms/tilings/penrose/playback/recording_copies.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Transform;
struct TextAsset;
}  // namespace engine

namespace museum::RizezOvorido {

class HatFactor;
class HatKite;
class HatPlayer;
class HatSegment;

class HatWorkPlayer : public engine::Component {
public:
    static constexpr bool kOnePerObject = true;

    static constexpr double StartDelay = 0.25;
    static constexpr float EndHold = 0.5f;
    static constexpr float GainRampSeconds = 0.05f;
    static constexpr float StartWatchdogSeconds = 1.75f;
    static constexpr int VoiceCount = 4;
    static constexpr int WakerSamples = SilentWaker::Samples;
    static constexpr int WakerRate = SilentWaker::Rate;
    // The last 0.05 s of a clip is the furthest a copy is set to.
    static constexpr double SeekEndMargin = 0.05;
    static constexpr float BallLift = 0.6f;   // × ball size × length scale, along the surface normal
    static constexpr const char* TimingFolder = "RizezOvorido/Hat/";
    static constexpr const char* WakerName = "HatDemoWaker(silent)";
    static constexpr const char* WakerClipName = "HatDemoWakerSilence";
    static constexpr const char* AudioName = "HatDemoAudio";
    static constexpr const char* SpatialName = "HatDemoSource3D_{0}";

    // One side played by one voice for a stretch of time.
    struct Run {
        double t0 = 0, t1 = 0;   // seconds from the demo's start
        engine::Ref<HatSegment> seg;
        bool rev = false;
        int voice = 0;           // 0..3
        // A whole element's kites, one array shared by all runs of that event; none for one side.
        std::shared_ptr<const std::vector<engine::Ref<HatKite>>> kites;
        std::string element;
        int sideNo = 0;          // 1-based
        int sideCount = 0;
        int level = 0;
    };

    // The enabled demo player, or none.
    static HatWorkPlayer* Instance();

    // Armed, playing or holding.
    bool IsPlaying() const { return pending_ || playing_; }
    // The movement shown (it moves on when chained), 0 when idle.
    int Movement() const { return IsPlaying() ? movement_ : 0; }
    float TotalTime() const { return IsPlaying() ? static_cast<float>(endT_) : 0.0f; }
    float CurrentTime() const;
    // In single-recording mode the whole piece and the place in it; otherwise the demo's own.
    float DisplayTotalTime() const;
    float DisplayCurrentTime() const;

    // The movement button: stops the movement shown, else starts the one pressed.
    void ClickDemo(int movement);
    void StartDemo(int movement);
    void StopDemo();
    // "{voice}  {name}  {level}  {element}  {side}/{sides}" for voice 1..4 with a run shown, while playing.
    bool TryGetRow(int voice1, std::string& row) const;

    // The runs of the events, sorted by start; events of no element of their level give none.
    void BuildRuns(const std::vector<HatEvent>& events);

    // --- for the panel and the tests ---
    bool IsArmed() const { return pending_; }
    bool IsHolding() const { return playing_ && holdUntil_ >= 0; }
    bool SingleMode() const { return single_; }
    bool Chained() const { return chain_; }
    int StartMovement() const { return startMovement_; }
    double SingleStart() const { return singleStart_; }
    double DspStart() const { return dspStart_; }
    const std::vector<Run>& Runs() const { return runs_; }
    int ActiveRunCount() const { return static_cast<int>(active_.size()); }
    HatSegment* LitSide(int voice0) const;
    const Run* ShownRun(int voice0) const;
    engine::Transform* Ball(int voice0) const;
    engine::AudioSource* Source2D() const;
    engine::AudioSource* SpatialSource(int voice0) const;
    engine::GameObject* Waker() const { return waker_.Holder(); }
    float TargetVolume(int voice0) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct VoiceState {
        engine::Ref<engine::GameObject> holder;
        engine::Ref<engine::AudioSource> source;
        float target = 0;
        engine::Ref<engine::Transform> ball;
        engine::Ref<HatSegment> litSide;
        std::shared_ptr<const std::vector<engine::Ref<HatKite>>> tinted;
        int shown = -1;   // index into runs_
    };

    bool TakeParts();
    void OnLevelChanged();
    void SwitchLevel(int level);
    const std::vector<HatEvent>& SingleEvents(const engine::TextAsset& timing);
    std::vector<HatEvent> ParseLogged(const std::string& text, const std::string& fileName, int movementLevel,
                                      int& skipped) const;
    void RemoveAudio();
    void Seek(engine::AudioSource* src) const;
    void BeginPlayback(bool forced);
    void AdvanceMovement(double t);
    void AdvanceRuns(double t);
    void ApplyLights(double t);
    void UpdateSpatial(bool forceSilence);
    void ClearLights();
    void HideBalls();
    double Clock() const;

    engine::Ref<HatFactor> hat_;
    engine::Ref<HatPlayer> player_;

    std::vector<Run> runs_;
    int next_ = 0;
    std::vector<int> active_;   // indices into runs_, in the order they joined

    double dspStart_ = 0;
    double endT_ = 0;
    float pendingSince_ = 0;
    bool pending_ = false, playing_ = false;
    float holdUntil_ = -1;
    int movement_ = 0, startMovement_ = 0;
    bool single_ = false;
    double singleStart_ = 0;
    bool chain_ = false;
    bool ownLevelChange_ = false;

    engine::Ref<engine::GameObject> audioHolder_;
    engine::Ref<engine::AudioSource> audio_;
    std::array<VoiceState, VoiceCount> voices_{};
    bool jumpVolumes_ = false;
    bool ballLit_ = false;

    SilentWaker waker_;

    std::shared_ptr<engine::TextAsset> parsedTiming_;
    std::vector<HatEvent> parsedEvents_;
    int parsedSkipped_ = 0;
};

}  // namespace museum::RizezOvorido
