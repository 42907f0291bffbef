/*
 * Holds the state of the ring and applies each change to the quarks, labels, arrows and sounds
 * that depend on it. Mode changes rebuild the circle and then reset both selectors and the arrows,
 * so nothing chosen under the old layout survives. Label offsets are cached for both orientations
 * by ComputeLabelOffsets, and must be recomputed whenever quark positions or the label distance
 * change. Orientation changes run as routines that share one handle and move ring, labels and
 * arrows over several frames.
 */
#include "rooms/compass/compass_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "frame/mode/vr_mode_detector.hpp"
#include "frame/records/session_recorders.hpp"
#include "rooms/compass/christoffel_word_display.hpp"
#include "rooms/compass/compass_arrow_manager.hpp"
#include "rooms/compass/compass_quark.hpp"
#include "rooms/compass/gis_selector.hpp"
#include "rooms/compass/well_formed_selector.hpp"

namespace museum {

using namespace engine;

namespace {
constexpr const char* kEditionScene = "QuastelCompass";
constexpr float kOrganNoteSeconds = 0.25f;
// The gag has three phases of this length, so it lasts about 9.6 s.
constexpr float kGagPhaseSeconds = 3.2f;

// Smoothstep for x in 0..1, with zero slope at both ends; callers clamp x first, because the curve
// turns back outside that range.
float Smooth(float x) { return 3 * x * x - 2 * x * x * x; }
}  // namespace

const char* EnumName(CompassController::PilotMode m) {
    return m == CompassController::PilotMode::WellFormed ? "WellFormed" : "GIS";
}
const char* EnumName(CompassController::ContentMode m) {
    return m == CompassController::ContentMode::Rhythm ? "Rhythm" : "Pitch";
}
const char* EnumName(CompassController::Orientation o) {
    return o == CompassController::Orientation::Horizontal ? "Horizontal" : "Vertical";
}
const char* EnumName(CompassController::LabelMode m) {
    switch (m) {
        case CompassController::LabelMode::Numeric: return "Numeric";
        case CompassController::LabelMode::Latin: return "Latin";
        default: return "English";
    }
}

// A duplicate returns before it touches _instance, and OnDestroy clears _instance only for its
// owner, so removing the duplicate leaves the first controller registered.
void CompassController::Awake() {
    if (_instance && _instance != this) {
        Destroy(gameObject());
        return;
    }
    _instance = this;
}

void CompassController::OnDestroy() {
    // Removed through the remembered selector, not gisSelector, which may have been reassigned
    // since Start.
    if (GISSelector* gis = _subscribedGis.get()) gis->OnStateChanged.remove(_gisListener);
    _gisListener = 0;
    if (_instance == this) _instance = nullptr;
}

void CompassController::Start() {
    _circleSize = circleSizeDefault;
    if (Transform* ring = quarkRing.get()) ring->setLocalScale(Vector3(_circleSize));
    // A spatial blend of 0 makes both sources play at the same level wherever the visitor stands.
    for (AudioSource* s : {organSource.get(), harpSource.get()})
        if (s) s->spatialBlend = 0;
    ComputeLabelOffsets();
    if (circleVerticalAnchor && quarkRing)
        quarkRing->setPositionAndRotation(circleVerticalAnchor->position(), circleVerticalAnchor->rotation());
    RefreshAllLabels();
    if (GISSelector* gis = gisSelector.get()) {
        _gisListener = gis->OnStateChanged.add([this](int s) { OnGISStateChanged(s); });
        _subscribedGis = gis;
    }
}

// Labels have to be turned every frame because the camera moves; hidden quarks are skipped.
void CompassController::Update() {
    if (quarks.empty() || !Camera::main()) return;
    for (const Ref<CompassQuark>& q : quarks)
        if (CompassQuark* quark = q.get())
            if (quark->gameObject()->activeSelf()) quark->FaceCamera();
}

// ---------------------------------------------------------------- modes

void CompassController::SetContentMode(ContentMode mode) {
    // The rhythm layout belongs to the data model, but the room always shows pitch classes.
    if (mode == ContentMode::Rhythm) return;
    _contentMode = mode;
    // The mode is stored first because RebuildCircle and Modulus both read it.
    RebuildCircle();
    const int n = std::min<int>(Modulus(), static_cast<int>(quarks.size()));
    for (int i = 0; i < n; ++i)
        if (CompassQuark* q = quarks[static_cast<std::size_t>(i)].get()) q->RefreshLabel();
    if (GISSelector* gis = gisSelector.get()) gis->Reset();
    if (WellFormedSelector* wf = wfSelector.get()) wf->Reset();
    if (CompassArrowManager* arrows = arrowManager.get()) arrows->ClearAll();
}

// The mode is stored before the event fires, so a listener that asks activePilot() gets the new
// value. Choosing the current mode again still fires the event and records the use.
void CompassController::SetActivePilot(PilotMode mode) {
    _activePilot = mode;
    OnPilotModeChanged.invoke(mode);
    CompassSession::RecordModeUsed(mode == PilotMode::WellFormed ? "WF" : "GIS");
}

void CompassController::RebuildCircle() {
    if (quarks.empty()) return;
    if (_contentMode == ContentMode::Pitch) {
        for (std::size_t i = 0; i < quarks.size(); ++i) {
            CompassQuark* q = quarks[i].get();
            if (!q) continue;
            // Pitch mode uses exactly the first 12 slots; further quarks in the list are hidden.
            q->gameObject()->SetActive(i < 12);
            if (i < 12) q->SetPitchMode();
        }
    } else {
        const int n = rhythmPoints;
        const auto& layout =
            rhythmQuarkSlots.size() >= static_cast<std::size_t>(std::max(n, 0)) && !rhythmQuarkSlots.empty()
                ? rhythmQuarkSlots
                : quarks;
        for (const Ref<CompassQuark>& q : quarks)
            if (q) q->gameObject()->SetActive(false);
        const int count = std::min(n, static_cast<int>(layout.size()));
        for (int k = 0; k < count; ++k) {
            CompassQuark* q = layout[static_cast<std::size_t>(k)].get();
            if (!q) continue;
            const float theta = (90.0f - k * 360.0f / n) * Mathf::Deg2Rad;
            q->transform()->setLocalPosition(
                {CompassQuark::CircleRadius * std::cos(theta), CompassQuark::CircleRadius * std::sin(theta), 0});
            q->gameObject()->SetActive(true);
            q->SetRhythmMode(k);
        }
    }
    // The upright offsets derive from the quarks' local positions, so they are computed after the
    // layout is set.
    ComputeLabelOffsets();
}

// ---------------------------------------------------------------- orientation

bool CompassController::IsFlatBuild() {
    if (SceneManager::GetActiveScene().name() == kEditionScene) return true;
    return !VRModeDetector::IsVRMode();
}

// In a flat build the requested orientation is not used: any request plays the gag, and further
// ones are ignored while the handle is held. In VR a new request replaces the move under way and
// starts from the pose the ring has reached.
void CompassController::SetOrientation(Orientation o) {
    if (IsFlatBuild()) {
        if (OrientationRoutineHeld() || !quarkRing) return;
        _spinGag = true;
        _orientationRoutine = StartRoutine(SpinGag());
        return;
    }
    if (OrientationRoutineHeld()) StopRoutine(_orientationRoutine);
    _orientationRoutine.reset();
    _spinGag = false;
    // Set before the move starts, because LerpQuarkLabelOffsets takes its direction from
    // _orientation: the new orientation's offsets are the target, the other set the start.
    _orientation = o;
    Transform* target = o == Orientation::Horizontal ? circleHorizontalAnchor.get() : circleVerticalAnchor.get();
    if (!target || !quarkRing) return;
    _orientationRoutine = StartRoutine(OrientationMove(target));
}

Routine CompassController::OrientationMove(Transform* target) {
    // Held as a Ref so that each frame can check whether the anchor still exists before using it.
    Ref<Transform> goal = target;
    Transform* ring = quarkRing.get();
    const Vector3 p0 = ring->position();
    const Quaternion r0 = ring->rotation();
    float t = 0;
    while (t < 1) {
        if (!goal || !quarkRing) co_return;
        // With the default duration of 2 s, t is 0.25 after half a second, and the eased share s
        // is about 0.16.
        t += Time::deltaTime() / orientationLerpDuration;
        const float k = Mathf::Clamp01(t);
        const float s = Smooth(k);
        // Blends from the fixed starting pose to the anchor's current one, so an anchor that moves
        // meanwhile is still met.
        quarkRing->setPositionAndRotation(Lerp(p0, goal->position(), s), Slerp(r0, goal->rotation(), s));
        LerpQuarkLabelOffsets(s);
        RedrawArrows();
        co_await NextFrame();
    }
    if (!goal || !quarkRing) co_return;
    // Sets the exact end pose, with the anchor read once more after the last wait.
    quarkRing->setPositionAndRotation(goal->position(), goal->rotation());
    ApplyFinalLabelOffsets();
    RedrawArrows();
}

// Tips the ring by 90 degrees, turns it once around the vertical and tips it back. Every frame's
// rotation is built from the starting rotation r0 instead of the previous frame's, so rounding
// errors do not add up. The ring is checked again after each wait, as it may disappear during the
// gag.
Routine CompassController::SpinGag() {
    if (!quarkRing) {
        _orientationRoutine.reset();
        _spinGag = false;
        co_return;
    }
    CompassSession::RecordOrientationGag();
    const Quaternion r0 = quarkRing->rotation();
    const Vector3 p0 = quarkRing->position();
    if (ChristoffelWordDisplay* word = christoffelDisplay.get()) word->SetOverride("Try this one in VR 😉");
    const Quaternion tilted = AngleAxis(90, Vec3::right) * r0;
    // Advances the phase's own clock t and returns it clamped; t itself may pass 1, which ends the
    // loop after the final pose has been shown.
    auto phase = [](float& t) {
        t += Time::deltaTime() / kGagPhaseSeconds;
        return Mathf::Clamp01(t);
    };
    for (float t = 0; t < 1;) {
        const float k = phase(t);
        if (quarkRing) quarkRing->setRotation(AngleAxis(90 * Smooth(k), Vec3::right) * r0);
        co_await NextFrame();
    }
    for (float t = 0; t < 1;) {
        const float k = phase(t);
        // Linear, unlike the two tilts, so the turn has constant speed. A full 360 degrees ends in
        // the tilted pose from which the last phase starts.
        if (quarkRing) quarkRing->setRotation(AngleAxis(360 * k, Vec3::up) * tilted);
        co_await NextFrame();
    }
    for (float t = 0; t < 1;) {
        const float k = phase(t);
        if (quarkRing) quarkRing->setRotation(AngleAxis(90 * (1 - Smooth(k)), Vec3::right) * r0);
        co_await NextFrame();
    }
    if (quarkRing) {
        quarkRing->setPositionAndRotation(p0, r0);
        // The upright anchor, when there is one, takes precedence over the pose the gag started
        // from.
        if (circleVerticalAnchor)
            quarkRing->setPositionAndRotation(circleVerticalAnchor->position(), circleVerticalAnchor->rotation());
    }
    _orientation = Orientation::Vertical;
    RedrawArrows();
    if (ChristoffelWordDisplay* word = christoffelDisplay.get())
        if (word->OverrideActive()) word->ClearOverride();
    // Releasing the handle lets SetOrientation accept the next request in a flat build.
    _orientationRoutine.reset();
    _spinGag = false;
}

void CompassController::RedrawArrows() {
    if (CompassArrowManager* arrows = arrowManager.get()) arrows->RedrawLocked();
}

// ---------------------------------------------------------------- size and labels

void CompassController::SetCircleSize(float size) {
    _circleSize = Mathf::Clamp(size, circleSizeMin, circleSizeMax);
    if (Transform* ring = quarkRing.get()) ring->setLocalScale(Vector3(_circleSize));
}

void CompassController::SetLabelDistance(float d) {
    labelDistance = d;
    ComputeLabelOffsets();
    ApplyFinalLabelOffsets();
}

// Fills the cache only; the labels move when ApplyFinalLabelOffsets or LerpQuarkLabelOffsets runs.
// Both lists get one entry per quark slot, so an index means the same quark in all three, and an
// empty slot keeps a zero offset.
void CompassController::ComputeLabelOffsets() {
    if (quarks.empty()) return;
    _verticalOffsets.assign(quarks.size(), Vector3(0));
    _horizontalOffsets.assign(quarks.size(), Vector3(0));
    for (std::size_t i = 0; i < quarks.size(); ++i) {
        const CompassQuark* q = quarks[i].get();
        if (!q) continue;
        const Vector3 p = q->transform()->localPosition();
        const float len = Magnitude(p);
        // Pushes the label outward from the ring's centre: a quark at (3, 4, 0) has length 5, so a
        // distance of 4 gives (2.4, 3.2, 0). A quark at the centre has no direction and gets zero
        // instead of a division by zero.
        _verticalOffsets[i] = len <= 0.00001f ? Vector3(0) : p / len * labelDistance;
        _horizontalOffsets[i] = Vec3::up * labelDistance;
    }
}

void CompassController::ApplyFinalLabelOffsets() {
    const auto& offsets = _orientation == Orientation::Horizontal ? _horizontalOffsets : _verticalOffsets;
    // Bounded by both lists, since quarks may have been added after the offsets were computed.
    for (std::size_t i = 0; i < quarks.size() && i < offsets.size(); ++i)
        if (CompassQuark* q = quarks[i].get())
            if (GameObject* root = q->labelRoot.get()) root->transform()->setLocalPosition(offsets[i]);
}

void CompassController::LerpQuarkLabelOffsets(float t) {
    if (_verticalOffsets.empty() || _horizontalOffsets.empty()) return;
    t = Mathf::Clamp01(t);
    const bool horizontal = _orientation == Orientation::Horizontal;
    const auto& to = horizontal ? _horizontalOffsets : _verticalOffsets;
    const auto& from = horizontal ? _verticalOffsets : _horizontalOffsets;
    for (std::size_t i = 0; i < quarks.size() && i < to.size() && i < from.size(); ++i)
        if (CompassQuark* q = quarks[i].get())
            if (GameObject* root = q->labelRoot.get()) root->transform()->setLocalPosition(Lerp(from[i], to[i], t));
}

void CompassController::SetLabelTextSize(float size) {
    labelTextSize = size;
    for (const Ref<CompassQuark>& q : quarks)
        if (q) q->ApplyLabelSize(size);
}

void CompassController::SetLabelMode(LabelMode mode) {
    // Stored before the refresh, because GetLabelForPitchClass picks its table by labelMode.
    labelMode = mode;
    RefreshAllLabels();
}

void CompassController::RefreshAllLabels() {
    for (const Ref<CompassQuark>& q : quarks)
        if (q) q->RefreshLabel();
}

void CompassController::RefreshLabelFor(CompassQuark* q) {
    if (q) q->RefreshLabel();
}

// Names exist for 0..11 only; other numbers are written out. In Latin mode 6 gives "Fa#" and 12
// gives "12".
std::string CompassController::LabelFor(LabelMode mode, int pc) {
    const auto& table = mode == LabelMode::Numeric ? LABELS_NUMERIC
                        : mode == LabelMode::Latin ? LABELS_LATIN
                                                   : LABELS_ENGLISH;
    if (pc >= 0 && pc < 12) return table[static_cast<std::size_t>(pc)];
    return std::to_string(pc);
}

std::string CompassController::GetLabelForPitchClass(int pc) const { return LabelFor(labelMode, pc); }

// Takes a position in the quarks list, not a pitch class. The world origin is returned for a bad
// index or an empty slot, so a caller can't tell that case from a quark placed there.
Vector3 CompassController::GetQuarkWorldPos(int index) const {
    if (index < 0 || index >= static_cast<int>(quarks.size())) return Vector3(0);
    const CompassQuark* q = quarks[static_cast<std::size_t>(index)].get();
    return q ? q->transform()->position() : Vector3(0);
}

// ---------------------------------------------------------------- sounds

void CompassController::PlayClick(int pitchClass) {
    AudioSource* src = harpSource.get();
    if (!src || pitchClass < 0 || pitchClass >= static_cast<int>(harpClips.size())) return;
    const auto& clip = harpClips[static_cast<std::size_t>(pitchClass)];
    if (clip) src->PlayOneShot(clip, clickVolume);
}

void CompassController::PlayClickOrgan(int pitchClass) {
    AudioSource* src = organSource.get();
    if (!src || pitchClass < 0 || pitchClass >= static_cast<int>(organClips.size())) return;
    const auto& clip = organClips[static_cast<std::size_t>(pitchClass)];
    if (!clip) return;
    src->clip = clip;
    src->volume = clickVolume;
    src->Play();
    // Cancels the previous note's stop, which would cut this one short: for clicks at 0 and 0.2 s,
    // the old stop at 0.25 s would leave the second note only 0.05 s.
    if (_organStop) CancelInvoke(_organStop);
    _organStop = Invoke([this] {
        // Zero means that no stop is pending, so a later click does not cancel a timer that has
        // already fired.
        _organStop = 0;
        StopClickOrgan();
    }, kOrganNoteSeconds);
}

void CompassController::StopClickOrgan() {
    if (AudioSource* src = organSource.get()) src->Stop();
}

// ---------------------------------------------------------------- analytics

void CompassController::OnGISStateChanged(int newState) {
    if (newState == 3 && _lastGisState != 3) CompassSession::RecordGISChain();
    _lastGisState = newState;
}

}  // namespace museum
