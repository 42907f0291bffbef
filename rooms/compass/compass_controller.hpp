#pragma once
// The compass room's singleton: the ring of quarks, the content mode and the modulus every
// pitch-class computation of the room uses, the labels and their placement, the ring's
// orientation (upright, or lying flat, reached by a smooth move in VR; in flat mode and in
// the compass edition a spin gag plays instead) and size, the click sounds (a short organ
// note per click, harp notes for the sequences), and the active pilot: interval systems or
// well-formed scales. The first controller of a scene is kept; a later one removes its object.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/transform.hpp"

namespace museum {

class ChristoffelWordDisplay;
class CompassArrowManager;
class CompassQuark;
class GISSelector;
class WellFormedSelector;

namespace compass {
// The non-negative remainder of x by m (m > 0): every pitch class of the room lies in 0..m-1.
inline int Mod(int x, int m) { return ((x % m) + m) % m; }
}  // namespace compass

class CompassController : public engine::Component {
public:
    enum class PilotMode : std::int32_t { GIS = 0, WellFormed = 1 };
    enum class ContentMode : std::int32_t { Pitch = 0, Rhythm = 1 };
    enum class Orientation : std::int32_t { Vertical = 0, Horizontal = 1 };
    enum class LabelMode : std::int32_t { Numeric = 0, English = 1, Latin = 2 };

    static CompassController* Instance() { return _instance; }

    static constexpr std::array<const char*, 12> LABELS_NUMERIC{"0", "1", "2", "3", "4",  "5",
                                                                "6", "7", "8", "9", "10", "11"};
    static constexpr std::array<const char*, 12> LABELS_ENGLISH{"C",  "C#", "D",  "D#", "E",  "F",
                                                                "F#", "G",  "G#", "A",  "A#", "B"};
    static constexpr std::array<const char*, 12> LABELS_LATIN{"Do",   "Do#", "Re", "Re#", "Mi",  "Fa",
                                                              "Fa#",  "Sol", "Sol#", "La", "La#", "Si"};

    // Scene settings, in the scene's order.
    std::vector<engine::Ref<CompassQuark>> quarks;   // 0..11 the pitch quarks; looked up by pitchClass
    engine::Ref<GISSelector> gisSelector;
    engine::Ref<WellFormedSelector> wfSelector;
    engine::Ref<CompassArrowManager> arrowManager;
    engine::Ref<engine::Component> compassAudio;   // nothing reads it
    engine::Ref<ChristoffelWordDisplay> christoffelDisplay;
    engine::Ref<engine::Transform> quarkRing;        // the circle's centre; the circle in its local XY plane
    engine::Ref<engine::Transform> circleVerticalAnchor, circleHorizontalAnchor;
    float orientationLerpDuration = 2;
    float circleSizeMin = 0.5f, circleSizeMax = 2, circleSizeDefault = 1;
    float labelDistance = 4, labelDistanceDefault = 4;   // in the quark's local units
    float labelTextSize = 1, labelTextSizeDefault = 1;
    LabelMode labelMode = LabelMode::English;
    engine::Ref<engine::AudioSource> organSource, harpSource;
    std::vector<std::shared_ptr<engine::AudioClip>> organClips, harpClips;   // by pitch class
    float clickVolume = 1;
    int rhythmPoints = 8;
    std::vector<engine::Ref<CompassQuark>> rhythmQuarkSlots;

    engine::Event<PilotMode> OnPilotModeChanged;

    PilotMode activePilot() const { return _activePilot; }
    ContentMode contentMode() const { return _contentMode; }
    Orientation orientation() const { return _orientation; }
    int Modulus() const { return _contentMode == ContentMode::Rhythm ? rhythmPoints : 12; }
    int ActiveCount() const { return Modulus(); }
    // The modulus of the live controller, 12 without one.
    static int CurrentModulus() { return _instance ? _instance->Modulus() : 12; }

    void SetContentMode(ContentMode mode);
    void SetActivePilot(PilotMode mode);
    void SetOrientation(Orientation o);
    static bool IsFlatBuild();
    // An orientation move or the spin gag holds the routine (a finished move stays held).
    bool OrientationRoutineHeld() const { return _orientationRoutine.id() != 0; }
    bool SpinGagRunning() const { return _spinGag; }

    void SetCircleSize(float size);
    void ResetCircleSize() { SetCircleSize(circleSizeDefault); }
    float GetCircleSize() const { return _circleSize; }
    void SetLabelDistance(float d);
    void ResetLabelDistance() { SetLabelDistance(labelDistanceDefault); }
    void ComputeLabelOffsets();
    void ApplyFinalLabelOffsets();
    void LerpQuarkLabelOffsets(float t);
    void SetLabelTextSize(float size);
    void SetLabelMode(LabelMode mode);
    void RefreshAllLabels();
    void RefreshLabelFor(CompassQuark* q);
    std::string GetLabelForPitchClass(int pc) const;
    static std::string LabelFor(LabelMode mode, int pc);
    engine::Vector3 GetQuarkWorldPos(int index) const;
    void RebuildCircle();

    void PlayClick(int pitchClass);
    void PlayClickOrgan(int pitchClass);
    void StopClickOrgan();
    void PlayHover(int pitchClass) {}   // hovering is silent

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine OrientationMove(engine::Transform* target);
    engine::Routine SpinGag();
    void OnGISStateChanged(int newState);
    void RedrawArrows();

    static inline CompassController* _instance = nullptr;
    PilotMode _activePilot = PilotMode::GIS;
    ContentMode _contentMode = ContentMode::Pitch;
    Orientation _orientation = Orientation::Vertical;
    float _circleSize = 1;
    engine::RoutineHandle _orientationRoutine;
    bool _spinGag = false;
    std::vector<engine::Vector3> _verticalOffsets, _horizontalOffsets;
    int _lastGisState = 0;
    std::uint64_t _organStop = 0;
    engine::ListenerId _gisListener = 0;
    engine::Ref<GISSelector> _subscribedGis;
};

const char* EnumName(CompassController::PilotMode m);
const char* EnumName(CompassController::ContentMode m);
const char* EnumName(CompassController::Orientation o);
const char* EnumName(CompassController::LabelMode m);

}  // namespace museum
