#pragma once
// The recorded work of the Penrose tiling: a recording of a piece and, in time with it, the
// tours it plays lit on the tiling. The component holds six demo slots, each a recording
// with its timing file (timing rows: work_timing.hpp); a slot plays only when it has both.
// Slot 1 may take its recording from `workAudio` instead, and then its timing from
// `timingFile` or the room's default timing resource. The selected slot's timing is read on
// first need into a sorted list of events, again after each change of selection; every bad
// row is named in the log. The room panel shows the slots as song buttons (`ClickSong`).
// Soon after start the slots' own recordings are loaded one a frame, unless a work plays.
//
// Playing: a silent copy of the recording keeps the time of the piece, and up to twelve
// positioned copies, all scheduled on the same DSP frame, ride on the balls of the running
// work paths at 1/sqrt(N) of the master volume each, so the piece sounds from wherever the
// tiling is lit. The clock copy's position fires the timed paths; a silent looping waker keeps
// the output running until the scheduled start. The route of the current and the next path is
// drawn on the tiling. The component also picks the room's spatial mode at start.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/resources.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/recording_copies.hpp"
#include "rooms/tilings/penrose/playback/spatial.hpp"
#include "rooms/tilings/penrose/playback/work_timing.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}

namespace museum {
class MusicState;
}

namespace museum::RizezOvorido {

// The room's recording of slot 1, made by tools/penrose_work from the default timing.
inline constexpr const char* kWorkRecordingResource = "Audio/RizezOvorido/Work/Ormeline";
// That recording, streamed from its file when played; none when it is missing.
std::shared_ptr<engine::AudioClip> LoadWorkRecording();

class RizezOvoridoWorkPlayer : public engine::Component {
public:
    using WorkEvent = RizezOvoridoWorkEvent;

    static constexpr int SlotCount = 6;
    static constexpr int VoiceCount = RizezOvoridoWorkTiming::VoiceCount;
    static constexpr double FallbackA = RizezOvoridoWorkTiming::FallbackA;
    static constexpr double FallbackB = RizezOvoridoWorkTiming::FallbackB;
    static constexpr double FallbackC = RizezOvoridoWorkTiming::FallbackC;
    static constexpr double FallbackD = RizezOvoridoWorkTiming::FallbackD;
    static constexpr const char* DefaultTimingResource = "RizezOvorido/RizezOvoridoWorkTiming";
    static constexpr double VoiceOverlapTolerance = RizezOvoridoWorkTiming::VoiceOverlapTolerance;
    static constexpr const char* DefaultArtist = "Ilvane Verrand";
    static constexpr const char* DefaultDemoName = "Ormeline";

    struct DemoSlot {
        std::string artist;
        std::string demoName;
        std::shared_ptr<engine::AudioClip> audio;        // the recording
        std::shared_ptr<engine::TextAsset> timing;       // the timing file
        bool IsEmpty() const { return artist.empty() && demoName.empty() && !audio && !timing; }
    };

    enum class State : std::int32_t { Stopped = 0, Playing = 1, Paused = 2 };

    static constexpr double StartDelaySeconds = 0.25;
    static constexpr double EndHoldSeconds = 2.0;       // real time
    static constexpr double VrConfirmWaitSeconds = 20;  // real time
    static constexpr double StartWatchdogSeconds = 1.75;
    static constexpr double EndMarginSeconds = 0.01;
    static constexpr double StartWindowSeconds = 0.001;
    static constexpr int MaxSpatialSources = 12;
    static constexpr int WakerSamples = SilentWaker::Samples;
    static constexpr int WakerRate = SilentWaker::Rate;
    // The phone edition's scene, where the start mode is plain stereo.
    static constexpr const char* PhoneSceneName = "OmbrixRizezOvorido";

    // Six slots: slot 1 "Ilvane Verrand" / "Ormeline", the others empty.
    static std::vector<DemoSlot> DefaultDemos();

    // --- settings ------------------------------------------------------------------------------
    std::vector<DemoSlot> demos = DefaultDemos();
    engine::Event<int> onDemoSelectionChanged;           // the new slot index 0 to 5
    std::shared_ptr<engine::AudioClip> workAudio;        // slot 1's recording when it has none
    std::shared_ptr<engine::TextAsset> timingFile;       // slot 1's timing with workAudio
    bool preloadSongsAtStart = true;
    engine::Ref<RizezOvoridoInstrumentsController> instrumentsController;   // this object's, else the scene's
    SpatialMode spatialMode = SpatialMode::Full3D;
    bool platformDefaultSpatialMode = true;
    float masterVolume = 1;          // 0 to 1
    int spatialSourceCount = 6;      // 1 to 12
    float gainRampSeconds = 0.05f;   // 0.005 to 0.5
    MusicState* musicState = nullptr;

    // --- slots ---------------------------------------------------------------------------------
    std::shared_ptr<engine::AudioClip> ClipOf(int slot) const;
    std::shared_ptr<engine::TextAsset> TimingOf(int slot) const;
    bool IsSlotActive(int slot) const;
    // The default timing resource is loaded once in the process; tests forget it here.
    static void ResetStatics();

    // --- selection -----------------------------------------------------------------------------
    int SelectedIndex() const { return ResolvedSelection(); }
    int ResolvedSelection() const;
    int FirstActiveSlot() const;
    std::shared_ptr<engine::AudioClip> CurrentClip() const;
    double PieceLength() const;
    double TotalTime() const { return PieceLength(); }
    void SelectSong(int slot);
    void ClickSong(int slot);

    // --- texts ---------------------------------------------------------------------------------
    std::string SelectedDemoName() const;
    std::string SelectedTitle() const { return SelectedDemoName(); }
    std::string SelectedArtist() const;
    std::string SongNameOf(int slot) const;

    // --- events --------------------------------------------------------------------------------
    int EventCount();
    const std::vector<WorkEvent>& Events();
    // The event at the next index; false and an empty event past the end.
    bool TryGetNextEvent(WorkEvent& ev);
    int CurrentEventIndex();
    void ReloadTiming();
    static double FallbackFor(char letter) { return RizezOvoridoWorkTiming::FallbackFor(letter); }

    // --- playing -------------------------------------------------------------------------------
    void PlayWork();
    void TogglePause();
    void StopWork();
    bool IsPlaying() const { return _state != State::Stopped || _pending; }
    bool IsPaused() const { return _state == State::Paused; }
    bool IsPending() const { return _pending; }
    bool IsHolding() const { return _holding; }
    State CurrentState() const { return _state; }
    void SetSpatialMode(SpatialMode mode);
    double CurrentTime() const;
    int RunningPathCount = 0;
    // The positioned copies and the clock copy while a work runs (for the panel and tests).
    int SpatialSourceCountInUse() const { return static_cast<int>(_spatial.size()); }
    engine::AudioSource* SpatialSource(int i) const;   // none past the end
    engine::AudioSource* ClockSource() const { return _clock; }
    float TargetVolume(int i) const;
    double DspStart() const { return _dspStart; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Six slots and a selection that names an active one (or -1).
    void RepairSlots();
    void EnsureTiming();
    RizezOvoridoInstrumentsController* Controller();
    engine::Routine PreloadSongs();
    engine::Routine ChooseStartSpatialMode();
    void BuildSourcePool(const std::shared_ptr<engine::AudioClip>& clip);
    void DestroyPool();
    // The copies are this component's, but a scene rebuild may take their objects away.
    void ForgetLostSources();
    void BeginPlayback(bool forced);
    void UpdatePlaying(RizezOvoridoInstrumentsController* c);
    void FireEvents(RizezOvoridoInstrumentsController* c, float t);
    void ReachEnd();
    void UpdatePlacement(RizezOvoridoInstrumentsController* c);
    void UpdateRoutes(RizezOvoridoInstrumentsController* c);
    void ClearRoutes();
    void FillRoute(RizezOvoridoInstrumentsController* c, const std::vector<std::string>& route,
                   RizezOvoridoInstrument::Ring ring, std::vector<engine::Vector3>& buffer);

    State _state = State::Stopped;
    std::vector<WorkEvent> _events;
    int _nextEvent = 0;
    bool _parsed = false;
    bool _fallbackLogged = false;
    bool _overflowLogged = false;
    int _selected = -1;
    bool _holding = false;
    double _holdUntil = 0;
    float _lastT = 0;
    bool _pending = false;
    engine::AudioSource* _clock = nullptr;
    engine::Ref<engine::GameObject> _clockHolder;
    std::vector<engine::AudioSource*> _spatial;
    std::vector<engine::Ref<engine::GameObject>> _spatialHolders;
    std::vector<engine::Ref<RizezOvoridoPathPlayer>> _assigned;
    std::vector<float> _targetVolume;
    float _clockTargetVolume = 0;
    double _dspStart = 0;
    double _pendingSince = 0;
    bool _snapVolumes = false;
    SilentWaker _waker;
    bool _spatialModeChosen = false;
    // A lost or restarted output must not pass for the end of the piece: the DSP time that
    // stood still while paused is kept, so the piece's own elapsed time can be checked.
    double _pausedDsp = 0;
    double _pauseDspFrom = 0;
    engine::Ref<RizezOvoridoPathTrace> _currentRoute, _nextRoute, _linkLine;
    int _currentEventIndex = -1;
    int _currentVoice = 0;
    int _builtCurrent = -2, _builtNext = -2;
    std::vector<std::string> _currentPath, _nextPath;
    RizezOvoridoInstrument::Ring _currentRing{}, _nextRing{};
    std::vector<engine::Vector3> _currentBuffer, _nextBuffer;
    std::array<engine::Vector3, 2> _linkBuffer{};
    static inline std::shared_ptr<engine::TextAsset> s_resTiming;
    static inline bool s_resTimingTried = false;
};

}  // namespace museum::RizezOvorido
