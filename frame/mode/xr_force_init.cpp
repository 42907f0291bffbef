/*
 * Starts or shuts down the headset runtime and records the resulting mode in the forced flags and
 * in isVR. EnableVR clears the forced flag and starts loaderRoutine, which hands over to
 * hardwareCheck once the loader is complete; a timeout in either one falls back to flat mode.
 * EnablePC stops both routines and then takes the runtime down. Start picks one of the two paths
 * if no detection has run yet, and the overlay button switches between them later.
 */
#include "frame/mode/xr_force_init.hpp"

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/xr/xr.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/mode/vr_mode_detector.hpp"

namespace museum {

using namespace engine;
using ZELMInputSystem::ZELMInput;

namespace {
// One synchronous attempt; a runtime that fails by throwing counts as not complete.
bool tryInitialize(xr::LoaderManager* manager) {
    // The outcome is read from the manager, not from the call, so an exception is logged and the
    // caller's loop goes on to its next attempt instead of ending the routine.
    try {
        manager->InitializeLoaderSync();
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("XRForceInit: loader attempt failed: ") + e.what());
    } catch (...) {
        Debug::LogWarning("XRForceInit: loader attempt failed.");
    }
    return manager->isInitializationComplete();
}
}  // namespace

void XRForceInit::OnEnable() { DevOverlay::Register(this); }
void XRForceInit::OnDisable() { DevOverlay::Unregister(this); }

void XRForceInit::Start() {
    // Copied before the early return, so the tab setting applies even when forceOnStart is off.
    DevTabEnabled = enableDevTab;
    if (!forceOnStart) return;
    // A detector that has already run its detection has settled the mode; then isVR just follows
    // the forced flag and no loader work is started.
    if (VRModeDetector::AwaitingModeConfig()) {
        if (forceVR) EnableVR();
        else EnablePC();
        return;
    }
    Debug::Log(Format("XRForceInit: Mode already configured (ForcePC={0}), skipping forceOnStart.", ZELMInput::ForcePC()));
    isVR = !ZELMInput::ForcePC();
}

// The cancel flag has to be cleared before the routine starts, or its loop would leave at the
// first check. isVR is not set here but by hardwareCheck, so during start-up from flat mode the
// overlay button calls EnableVR again.
void XRForceInit::EnableVR() {
    _vrInitCancelled = false;
    ZELMInput::SetForcePC(false);
    // One start-up at a time: a second toggle restarts the attempts instead of doubling them.
    StopAllRoutines();
    StartRoutine(loaderRoutine());
}

// Cancels and stops the routines first, so that no pending attempt brings the loader back up after
// it is taken down. Instance is used instead of GetInstance, so that no detector is created just
// to be forced flat.
void XRForceInit::EnablePC() {
    _vrInitCancelled = true;
    StopAllRoutines();
    ZELMInput::SetForcePC(true);
    if (VRModeDetector::Instance) VRModeDetector::Instance->SetForcePCMode(true);
    if (auto* m = xr::GeneralSettings::Manager(); m && m->isInitializationComplete()) {
        // The subsystems belong to the loader, so they are stopped before it is deinitialized.
        m->StopSubsystems();
        m->DeinitializeLoader();
    }
    isVR = false;
    Debug::Log("XRForceInit: PC mode active.");
}

Routine XRForceInit::loaderRoutine() {
    xr::LoaderManager* manager = xr::GeneralSettings::Manager();
    if (!manager) {
        Debug::LogError("XRForceInit: the XR settings have no loader manager; the headset cannot be started.");
        co_return;
    }
    // Gives the runtime's automatic initialization one frame to finish; if it has, the attempts
    // below are skipped.
    co_await NextFrame();
    // The settings may have been replaced during the frame.
    manager = xr::GeneralSettings::Manager();
    if (!manager) co_return;
    if (manager->isInitializationComplete()) {
        Debug::Log("XRForceInit: auto-init succeeded, starting subsystems immediately.");
        manager->StartSubsystems();
        StartRoutine(hardwareCheck());
        co_return;
    }
    // Counts attempts and, with the one-second pause after each, also gives the approximate
    // seconds shown in the log. Attempts run at 0 to 14, and the pause after the last one brings
    // the failure to about 15 s. The manager is fetched again each time because it may change
    // during the pause.
    int count = 0;
    while (count < k_MaxAttempts) {
        if (_vrInitCancelled) co_return;
        manager = xr::GeneralSettings::Manager();
        if (!manager) co_return;
        bool complete = tryInitialize(manager);
        xr::Loader* active = manager->activeLoader();
        Debug::Log(Format("XRForceInit: init attempt at {0:F0}s \u2014 complete={1}, loader={2}", count, complete,
                          active ? active->name() : std::string("null")));
        if (complete) {
            manager->StartSubsystems();
            StartRoutine(hardwareCheck());
            co_return;
        }
        co_await WaitForSeconds(1.0);
        ++count;
    }
    if (_vrInitCancelled) co_return;
    Debug::LogError(
        "XRForceInit: OpenXR runtime unavailable after 15s. Ensure the headset link is running BEFORE pressing Play.");
    // Here GetInstance is used, so a detector exists afterwards to hold the flat mode.
    ZELMInput::SetForcePC(true);
    VRModeDetector::GetInstance()->SetForcePCMode(true);
    isVR = false;
}

// A complete loader does not yet mean a display, so this waits frame by frame for one. At 60
// frames per second the limit of 10 s is about 600 frames.
Routine XRForceInit::hardwareCheck() {
    float elapsed = 0.0f;
    if (_vrInitCancelled) co_return;
    while (!ZELMInput::IsXRHardwarePresent()) {
        co_await NextFrame();
        elapsed += Time::deltaTime();
        if (elapsed >= k_HardwareWaitSeconds) break;
        if (_vrInitCancelled) co_return;
    }
    // Asked once more after the loop, so hardware that appears in the very frame the time runs out
    // still counts.
    if (ZELMInput::IsXRHardwarePresent()) {
        Debug::Log(Format("XRForceInit: VR hardware confirmed after {0:F1}s. Activating VR mode.", elapsed));
        if (VRModeDetector::Instance) VRModeDetector::Instance->SetForcePCMode(false);
        isVR = true;
    } else {
        Debug::LogError(Format("XRForceInit: No XR hardware after {0}s. Falling back to PC mode.",
                               static_cast<int>(k_HardwareWaitSeconds)));
        if (VRModeDetector::Instance) VRModeDetector::Instance->SetForcePCMode(true);
        isVR = false;
    }
    Debug::Log(Format("XRForceInit: Mode settled \u2014 isVR={0}", isVR));
}

void XRForceInit::OnGUI(ImmediateGui& gui) {
    if (!showGUI) return;
    gui.BeginArea(Rect{10, 10, 300, 130}, true);
    gui.Label("XR Force Init");
    gui.Label(isVR ? "Mode: VR" : "Mode: PC");
    FormatTo(forcePCLabel_, "ForcePC: {0}", ZELMInput::ForcePC());
    gui.Label(forcePCLabel_);
    FormatTo(hardwareLabel_, "Hardware present: {0}", ZELMInput::IsXRHardwarePresent());
    gui.Label(hardwareLabel_);
    bool toggle = gui.Button("Toggle");
    gui.EndArea();
    // Acted on after EndArea, so the area is closed before the mode changes.
    if (toggle) {
        if (isVR) EnablePC();
        else EnableVR();
    }
}

}  // namespace museum
