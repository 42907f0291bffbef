/*
 * Decides between VR and flat mode and raises an event when a change of the forced flag alters the
 * answer. One detector, reached through Instance, looks for a running display in Awake and
 * remembers the result; IsVRMode combines that memory with a fresh display query and the forced
 * flag. A detector placed on a shared object hands its flag to a new one on an object of its own,
 * which outlives scene loads. The toggle flips the flag through the static setters, and the
 * controller visibility reads IsVRMode again on mode events, on scene loads and for some frames
 * afterwards.
 */
#include "frame/mode/vr_mode_detector.hpp"

#include <optional>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace museum {

using namespace engine;

namespace {
// The scene's forced flag, handed to the detector that moves to an object of its own.
std::optional<bool> s_carriedForcePC;

// An object that holds nothing but the detector can be kept across scene loads as it is.
bool holdsOnlyDetector(const GameObject* go) {
    // A parent or a child rules the object out, since keeping it across loads would involve other
    // objects of the scene.
    if (go->transform()->parent() || !go->transform()->children().empty()) return false;
    for (auto& c : go->components())
        if (!dynamic_cast<Transform*>(c.get()) && !dynamic_cast<VRModeDetector*>(c.get())) return false;
    return true;
}
}  // namespace

// One list handed to every IsXRDisplayRunning call, so that frequent queries can reuse its
// storage. Don't hold on to its contents across another query.
std::vector<xr::DisplaySubsystem*>& VRModeDetector::displayCache() {
    static std::vector<xr::DisplaySubsystem*> cache;
    return cache;
}

// Built on first use and tied to no detector, so listeners can be added before one exists and stay
// registered when it is replaced.
Event<bool>& VRModeDetector::ModeChanged() {
    static Event<bool> e;
    return e;
}

bool VRModeDetector::IsXRDisplayRunning() {
    auto& cache = displayCache();
    xr::Subsystems::GetDisplaySubsystems(cache);
    for (auto* d : cache)
        if (d && d->running()) return true;
    return false;
}

// Instance is set by the new component's Awake, not here, which is why IsVRMode still tests it for
// null afterwards.
void VRModeDetector::EnsureInstance() {
    if (Instance) return;
    auto* go = GameObject::Create("VRModeDetector_AutoCreated");
    DontDestroyOnLoad(go);
    go->AddComponent<VRModeDetector>();
    Debug::LogWarning(
        "VRModeDetector: Auto-created instance. Place a VRModeDetector on the player's rig template to set the "
        "mode from the scene.");
}

VRModeDetector* VRModeDetector::GetInstance() {
    EnsureInstance();
    return Instance;
}

// A running display wins over the forced flag: with forcePCMode true and a display up, the answer
// is still true. Without one, VR needs the flag off and a display seen at detection, so a headset
// that stops later still counts as VR until PC mode is forced.
bool VRModeDetector::IsVRMode() {
    EnsureInstance();
    if (IsXRDisplayRunning()) return true;
    return Instance && !Instance->forcePCMode && Instance->_cachedHardwarePresent;
}

bool VRModeDetector::ForcePC() { return Instance && Instance->forcePCMode; }

void VRModeDetector::SetForcePC(bool value) {
    if (Instance) Instance->SetForcePCMode(value);
}

// IsVRMode creates a detector when there is none, so code that needs to know whether the mode is
// still open, as XRForceInit::Start does, has to ask here first.
bool VRModeDetector::AwaitingModeConfig() { return !Instance || !Instance->_detected; }

// Listeners hear of a changed answer, not of a changed flag. With no display running but one seen
// at detection, false to true takes IsVRMode from true to false and raises the event with false;
// with a display running both readings are true and nothing is raised.
void VRModeDetector::SetForcePCMode(bool value) {
    bool before = IsVRMode();
    forcePCMode = value;
    bool after = IsVRMode();
    if (before != after) ModeChanged().invoke(after);
}

bool VRModeDetector::DetectXRHardware() {
    std::vector<xr::DisplaySubsystem*> displays;
    xr::Subsystems::GetDisplaySubsystems(displays);
    for (auto* d : displays)
        if (d && d->running()) return true;
    return false;
}

void VRModeDetector::DetectOnce() {
    if (_detected) return;
    _detected = true;
    _cachedHardwarePresent = DetectXRHardware();
    // The flag is set directly, without the event: with no hardware remembered, IsVRMode depends
    // on a running display alone, whatever the flag says.
    if (!forcePCMode && !_cachedHardwarePresent) {
        forcePCMode = true;
        Debug::LogWarning(
            "VRModeDetector: No XR hardware detected. Auto-switching to PC mode. To force VR mode, place a "
            "VRModeDetector on the player's rig template with 'Force PC Mode' off.");
    }
    Debug::Log(Format("VRModeDetector: forcePCMode={0}, hardware={1}, xrDisplayRunning={2} -> IsVRMode={3}",
                      forcePCMode, _cachedHardwarePresent, IsXRDisplayRunning(), IsVRMode()));
}

void VRModeDetector::Awake() {
    if (Instance && Instance != this) {
        // A second detector leaves; on a rig it takes only itself, not the rig.
        if (holdsOnlyDetector(gameObject())) Destroy(gameObject());
        else Destroy(this);
        return;
    }
    // Taken before the move test below, so that the detector on the new object starts with the
    // flag set in the scene instead of the default.
    if (s_carriedForcePC) {
        forcePCMode = *s_carriedForcePC;
        s_carriedForcePC.reset();
    }
    if (!holdsOnlyDetector(gameObject())) {
        // Kept across scene loads on an object of its own, so that the rig it was placed
        // on stays with its scene.
        s_carriedForcePC = forcePCMode;
        auto* home = GameObject::Create("VRModeDetector");
        DontDestroyOnLoad(home);
        home->AddComponent<VRModeDetector>();
        // Leaves no value behind that a later, unrelated detector could pick up.
        s_carriedForcePC.reset();
        Destroy(this);
        return;
    }
    // Must precede DetectOnce, whose log line calls IsVRMode; with Instance still null that call
    // would create a second detector.
    Instance = this;
    DontDestroyOnLoad(gameObject());
    DetectOnce();
}

// A duplicate, or a detector that moved to its own object, is destroyed while another one is
// registered and must not clear that registration.
void VRModeDetector::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// ------------------------------------------------------------------ forced-mode key
void VRModeToggle::Update() {
    auto* kb = Keyboard::current();
    if (!kb || !kb->wasPressedThisFrame(toggleKey)) return;
    // Without a detector ForcePC reads false and the write does nothing, so the key press changes
    // no state.
    VRModeDetector::SetForcePC(!VRModeDetector::ForcePC());
    VRModeDetector::CheckVRMode();
    if (showDebugMessages)
        Debug::Log(std::string("VR Mode: ") + (VRModeDetector::ForcePC() ? "PC (forced)" : "Auto-detect"));
}

// ------------------------------------------------------------------ controller models
void XRControllerVisibility::Apply() {
    bool show = VRModeDetector::IsVRMode();
    if (leftController) leftController->SetActive(show);
    if (rightController) rightController->SetActive(show);
    // The models are set on every call; the comparison limits just the log, so a first Apply in
    // flat mode hides them silently.
    if (show != _lastApplied) {
        Debug::Log(Format("[XRControllerVisibility] Apply: show={0} (left={1}, right={2})", show,
                          static_cast<bool>(leftController), static_cast<bool>(rightController)));
        _lastApplied = show;
    }
}

void XRControllerVisibility::Awake() { Apply(); }

void XRControllerVisibility::OnEnable() {
    if (!sceneListener_)
        sceneListener_ = SceneManager::sceneLoaded().add([this](Scene&, LoadSceneMode) {
            _polledFrames = 0;
            Apply();
        });
    if (!modeListener_) modeListener_ = VRModeDetector::ModeChanged().add(this, &XRControllerVisibility::onModeChanged);
    _polledFrames = 0;
    Apply();
}

// The scene listener captures this, so both are removed here. Zeroing the ids lets the next
// OnEnable add them again, and its tests for zero prevent double registration.
void XRControllerVisibility::OnDisable() {
    if (sceneListener_) SceneManager::sceneLoaded().remove(sceneListener_);
    if (modeListener_) VRModeDetector::ModeChanged().remove(modeListener_);
    sceneListener_ = modeListener_ = 0;
}

// A display that comes up by itself raises no mode event, so the mode is polled for k_PollFrames
// updates, 120 in all, after each enable or scene load. Later changes arrive through the two
// listeners.
void XRControllerVisibility::Update() {
    if (_polledFrames >= k_PollFrames) return;
    ++_polledFrames;
    if (VRModeDetector::IsVRMode() != _lastApplied) Apply();
}

}  // namespace museum
