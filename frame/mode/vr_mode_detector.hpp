#pragma once
// VR or flat ("PC") mode. `VRModeDetector` is the one authority on `IsVRMode`: it looks for a
// running headset display once, when it is made, and forces flat mode when there is none.
// `VRModeToggle` flips the forced flag from a developer key; `XRControllerVisibility` shows
// the controller models only in VR.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/input/keys.hpp"
#include "engine/xr/xr.hpp"

namespace museum {

class VRModeDetector : public engine::Component {
public:
    static inline VRModeDetector* Instance = nullptr;

    // "VR Mode Control": force keyboard/PC mode regardless of hardware.
    bool forcePCMode = false;
    bool _cachedHardwarePresent = false;   // a display ran when detection ran
    bool _detected = false;

    // A running display, or (not forced and a display ran at detection). Makes the
    // detector when there is none.
    static bool IsVRMode();
    static bool IsVRInitialized() { return IsVRMode(); }
    static VRModeDetector* GetInstance();
    static void EnsureInstance();
    // Read: a detector exists and forces flat mode. Write: on the live detector only.
    static bool ForcePC();
    static void SetForcePC(bool value);
    // No detector yet, or its detection has not run.
    static bool AwaitingModeConfig();
    // Raised with the new `IsVRMode` when a change of the forced flag changes it.
    static engine::Event<bool>& ModeChanged();
    // A headset display runs now (asked afresh each call).
    static bool IsXRDisplayRunning();
    static void CheckVRMode() {}

    void SetForcePCMode(bool value);
    bool IsDetectionComplete() const { return _detected; }
    void DetectOnce();
    bool DetectXRHardware();

    void Awake() override;
    void OnDestroy() override;

private:
    static std::vector<engine::xr::DisplaySubsystem*>& displayCache();
};

// A developer key that flips the forced flat mode.
class VRModeToggle : public engine::Component {
public:
    engine::Key toggleKey = engine::Key::F12;   // "Toggle Settings"
    bool showDebugMessages = true;

    void Update() override;
};

// Shows the two controller models in VR only; watches the mode for a while after each
// enable and scene load, since the headset may come up after the scene.
class XRControllerVisibility : public engine::Component {
public:
    engine::Ref<engine::GameObject> leftController;
    engine::Ref<engine::GameObject> rightController;
    static constexpr int k_PollFrames = 120;
    int _polledFrames = 0;
    bool _lastApplied = false;

    void Apply();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void onModeChanged(bool) { Apply(); }
    engine::ListenerId sceneListener_ = 0, modeListener_ = 0;
};

}  // namespace museum
