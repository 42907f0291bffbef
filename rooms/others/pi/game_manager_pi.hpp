#pragma once
// The pi room's manager: the digits of pi fall as note balls. One digit at a time is taken
// from pi written in the base of the current mode, mapped to a pitch class by the mode's
// table and dropped as a copy of that note's ball from high above the funnel; the rain and
// the wind set how often digits fall and how widely they scatter. The same component runs
// the museum's room and the pi edition's scene ("PELVOPi"), which differ in the digit
// source (text resources there), the status head with its counters, the balls' lifetime,
// the wind's scale, the auto storm and the restart's fall time. Each ball the catching sphere
// catches is recorded (note, digit, time since the last, mode colour); the recap shows the
// recording as pi's digits and as a path on the rings, and a replay plays it again with its
// timing while the audio output is captured into a WAV that can be saved.
//
// Fields are those a scene sets, in their order; everything runs on the main thread.
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/base/math.hpp"
#include "engine/base/random.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/widgets.hpp"
#include "frame/records/pi_ball_tag.hpp"
#include "frame/widgets/mini_ostrel.hpp"
#include "rooms/others/pi/pi_flat_circle.hpp"
#include "rooms/others/pi/replay_wav_recorder.hpp"

namespace museum {

class GameManagerPI : public engine::Component {
public:
    static constexpr const char* kEditionSceneName = "PELVOPi";
    static constexpr int kModeCount = 5;
    static constexpr int kDebugLine = 14;

    // ---- the run
    engine::Ref<engine::TextMesh> statusText;       // status head plus counters
    engine::Ref<engine::TextMesh> statusTextMode;   // mode caption in the mode colour
    engine::Ref<engine::GameObject> allPlanetObjects;   // parent of "C00" .. "C11"
    std::array<engine::Ref<engine::GameObject>, 12> scaleNotes{};   // note object (and ball template) per pitch class
    std::array<engine::Ref<engine::GameObject>, 12> piNotes{};      // ball template per digit value
    engine::Ref<engine::GameObject> firstNote;      // dropped at the start of a run
    engine::Ref<engine::GameObject> blackNote;      // empty digit slots and the end marker
    std::vector<engine::Color> modeColors;          // by piMode
    engine::Ref<engine::Transform> playerRoot;
    engine::Ref<engine::GameObject> navigationTable;   // hidden at start
    engine::Ref<engine::TextMesh> texttogo;         // the current spawn interval
    engine::Ref<engine::Transform> speedcude;       // spins with the spawn rate
    engine::Ref<engine::Transform> downAnchor, middleAnchor, topAnchor, skyAnchor;
    engine::Ref<Orbifold::VerticalOscillator> verticalOscillator;   // the jam breaker
    int jamDisableBelow = 6;
    int jamEnableAbove = 8;
    int jamTier1 = 30;
    int jamTier2 = 100;
    float jamMult1 = 2;
    float jamMult2 = 5;
    engine::Ref<engine::GameObject> _oscGO;
    float _jamTimer = 0;
    int spawnedCount = 0;
    bool useNumericNames = false;
    static const std::array<const char*, 12> noteLetters;
    static const std::array<const char*, 12> pcNoteNamesFlat;
    static const std::array<const char*, 12> pcNoteNamesSharp;
    engine::Ref<engine::ui::TextBase> endMessageText;
    engine::Ref<engine::GameObject> endMessagePanel;
    std::string endMessage = "314 notes for now \u2014 more coming in a future update.";
    std::string piString;
    float dtSpawn = 2.5f;
    float HeightSpawn = 100;
    float onTime = 0;
    int onChar = 1;
    bool _piFinished = false;
    int maxDigits = 314;
    engine::RoutineHandle _restartCo;
    float apkRestartFallSeconds = 4;
    std::vector<engine::Ref<engine::GameObject>> structureToHide;
    std::vector<engine::Ref<engine::GameObject>> _spawnedBalls;
    int charNum = 0;
    int piMode = 0;
    std::string pi7, pi12, pi5, pi;
    bool _isApkScene = false;
    float apkBallLifetimeSeconds = 25;
    int _waitingCount = 0;
    int _missedCount = 0;
    std::string _statusHead;
    int _digitNum = -1;
    std::string _noteStr;
    int _run = 0;   // the run of the rain, counted by ReStart; every digit ball carries its run

    // ---- the recording, the recap and the replay
    float recapNoteInterval = 0.3f;   // s after each note of the scale recap
    engine::Ref<engine::ui::Button> btnRecap;   // starts a replay
    engine::Ref<engine::GameObject> panelRecap;
    engine::Ref<Orbifold::MiniOstrel> miniOstrel;
    engine::Ref<IPiFlatOstrel> flatOstrel;   // the edition's flat circle, when its scene has one
    engine::Ref<engine::ui::TextBase> recapCounterText;    // played / total / song length
    engine::Ref<engine::ui::TextBase> recapNoteNameText;   // the last note
    engine::Ref<engine::ui::TextBase> recapPiNumberText;   // "3." and the recorded digits
    engine::Ref<engine::ui::TextBase> saveStatusText;
    engine::RoutineHandle _recapAudioCo;
    engine::Ref<ReplayWavRecorder> _wavRecorder;
    std::string _tempWavPath;
    bool _hasReplayRecording = false;
    std::vector<int> _noteSequence;
    std::vector<std::string> _digitSequence;
    std::vector<float> _noteDeltas;   // ms from the previous recorded note, 0 for the first
    float _lastCaptureTime = 0;
    int piNumberDisplayDigits = 400;
    bool _recapPausedRain = false;
    bool _piFinishedBeforeRecap = false;
    float replayMaxGap = 1;            // s
    int currentReplaySpeed = 1;
    std::vector<engine::Color> _digitColors;
    engine::RoutineHandle _scaleRecapCo;
    // After its last note a replay lets the note ring this long before the capture stops, so
    // that the WAV ends with the whole note; the rain waits for it too.
    float replayTailSeconds = 1.5f;
    // The local time a saved replay is named after (tests hold it still).
    std::function<std::chrono::system_clock::time_point()> saveClock = [] { return std::chrono::system_clock::now(); };

    // ---- the rain and the wind
    engine::Ref<SliderProgressBar> drizzonValueBar;
    engine::Ref<engine::ui::TextBase> drizzonSliderValueText;
    engine::Ref<engine::ui::Button> rainIncreaseButton, rainDecreaseButton;
    engine::Ref<SliderProgressBar> windValueBar;
    engine::Ref<engine::ui::TextBase> windSliderValueText;
    engine::Ref<engine::ui::Button> windIncreaseButton, windDecreaseButton;
    float drizzonIntensity = 100;   // rain, 0 to 200 %
    engine::Ref<engine::ui::TextBase> rainWindStatusText;
    float dtSpawnMin = 1.9f, dtSpawnMax = 3.5f;
    // The group of the room's piano: a heavier rain catches notes more often and a fast replay
    // plays them closer still, so each frame the group softens them as they come closer than at
    // the rain's default setting, and the room keeps about one loudness.
    std::shared_ptr<engine::AudioMixerGroup> pianoGroup;
    float PianoLevelDb() const;
    float spawnSpreadXZ = 8;        // wind: the spread in the museum, a percentage in the edition
    float stormCycleMin = 10, stormCycleMax = 30;
    float stormValueMin = 40, stormValueMax = 180;
    float apkMaxSpread = 24;
    bool _autoStorm = false;
    float _rainStormElapsed = 0, _rainStormPeriod = 20;
    float _windStormElapsed = 0, _windStormPeriod = 20;
    int _rainPctShown = 0;

    // ---- called by the room's controls
    void ModeClicked(int modeClicked);
    void ToggleNoteNames();
    void RestartPiSequence();
    void SetSongSmall() { SetMaxDigits(314); }
    void SetSongAllNight() { SetMaxDigits(31415); }
    void SetSongInfinite();
    void goUpClicked();
    void goDownClicked();
    void SetStructureVisible(bool visible);
    void OnRainIncrease() { StepRain(+20); }
    void OnRainDecrease() { StepRain(-20); }
    void OnWindIncrease() { StepWind(+1); }
    void OnWindDecrease() { StepWind(-1); }
    void RainSliderChanged();
    void OnSpawnSpreadChanged();
    void SetAutoStorm(bool on);

    // ---- the run, inside
    void SwitchScale(int newMode);
    void ReStart();
    void ApplyModeNotes();
    std::vector<int> BuildActiveSet() const;
    void LoadPiDigits();
    std::string LoadBaseDigits(const std::string& resourcePath, const std::string& fallback);
    void SpawnFirstNote();
    void NewChar();
    void SpawnNote(int noteNr, const std::string& digitChar);
    void EndRun();
    void DropEndMarker();
    void ShowEndMessage();
    void SetMaxDigits(int n);
    void RefreshStatusText();
    std::string BuildApkStatusHead() const;
    std::string CounterSuffix() const;
    void OnDigitBallDespawned(bool wasPlayed);
    void UpdateJamControl();
    void TeleportToAnchor(engine::Transform* anchor);
    std::array<engine::Transform*, 4> SortedAnchors() const;
    // The colour of the current mode (the mode clamped to the colours there are).
    engine::Color ModeColor() const;
    int RecordedNoteCount() const { return static_cast<int>(_noteSequence.size()); }

    // ---- the recording, the recap and the replay
    bool IsReplaying() const { return _recapAudioCo.running(); }
    void RegisterLiveNote(int pc, const std::string& digitChar);
    void OpenRecapPanel();
    void ShowRecap();
    void HideRecap();
    void StartReplay();
    void StartReplayFast();
    void StartRecapPlayback();
    void RecapClicked();
    void SaveReplayWav();
    void PauseRainForRecap();
    void ResumeRain();
    std::string PlayedDigitsSoFar() const;
    std::string BuildPiNumberDisplay(int upTo) const;
    std::string DigitMarkup(const std::string& digit, const engine::Color& c) const;
    void EnsureRecorder();
    void StopAndWriteReplayWav();
    // Where a saved replay goes: "ZelM_PiReplays" in the documents folder.
    static std::string ReplayFolder();

    // ---- the rain and the wind, inside
    float WindMax() const { return _isApkScene ? 200.0f : 16.0f; }
    int SnapDisplay(float v) const;
    std::string WindDisplay(float v) const;
    float EffectiveSpread() const;
    void UpdateRain();
    void UpdateAutoStorm();
    void UpdateRainReadout(int rainPct);
    void UpdateWindReadout(int value);
    void SyncRainBar();
    void SyncWindBar();
    void UpdateRainWindStatus();
    void JumpRainWave();
    void JumpWindWave();
    void ApplyRainWaveVisual();
    void ApplyWindWaveVisual();

    // The mode table: caption, digit string and the pitch class of each digit (-1: none).
    static const char* ModeCaption(int mode);
    static std::array<int, 12> ModeTable(int mode);
    static const char* ModeBaseLabel(int mode);
    // The value of a digit character ("0".."9", "a", "b"), or -1 for any other character.
    static int DigitValue(char c);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StepRain(float delta);
    void StepWind(int direction);
    const std::string& ModeDigits(int mode) const;
    void LabelNoteObjects();
    engine::GameObject* DropCopy(const engine::GameObject* tpl, const engine::Vector3& at);
    engine::Vector3 RandomSpawnPoint();
    void TrackBall(engine::GameObject* ball, PiBallTag* tag);
    engine::Routine RestartRoutine();
    engine::Routine ReplayRoutine();
    engine::Routine ScaleRecapRoutine();
    void SetRecapTexts(const std::string& number, const std::string& noteName, const std::string& counter);
    void HandRingsActiveSet();
    void ResetRingPaths();

    engine::Random _random;
};

}  // namespace museum
