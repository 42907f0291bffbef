/*
 * Holds the riding state that the drawing polls, and sets up the cursor, laser and sky boards for
 * the display mode in Start. Update listens for the H key, and LateUpdate keeps the top panel
 * before the camera.
 */
#include "rooms/others/moebius/gamme_manager_moebius.hpp"

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/render/renderers.hpp"
#include "engine/xr/xr.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/mode/vr_mode_detector.hpp"

namespace museum {

using namespace engine;

Camera* GammeManagerMoebius::camera() {
    // Looked up again whenever the cached reference is empty.
    if (!_mainCamera) _mainCamera = Camera::main();
    return _mainCamera.get();
}

void GammeManagerMoebius::Start() {
    _mainCamera = Camera::main();
    onStrip = OnStripforRecording;
    // Must come before the query below, whose answer decides the cursor and the sky boards.
    if (VRModeDetector::AwaitingModeConfig()) {
        ZELMInputSystem::ZELMInput::SetForcePC(true);
        VRModeDetector::SetForcePC(true);
    }
    const bool vr = VRModeDetector::IsVRInitialized();
    if (!vr) {
        Cursor::setVisible(true);
        Cursor::setLockState(CursorLockMode::None);
    }
    laserPointer = GameObject::FindIncludingInactive("Laser");
    if (laserPointer) laserPointer->SetActive(true);
    for (const auto& go : hControllersInSky)
        if (go) go->SetActive(vr);
    // At this point onStrip can only come from OnStripforRecording, so the rest is the recording
    // set-up.
    if (!onStrip) return;
    if (laserPointer)
        if (auto* line = laserPointer->GetComponentInChildren<LineRenderer>(true)) line->setEnabled(false);
    for (const auto& go : toHideForRecordingOnStrip)
        if (go) go->SetActive(false);
    if (followMeToggle) followMeToggle->SetOn(true, true);
}

void GammeManagerMoebius::Update() {
    Keyboard* kb = Keyboard::current();
    if (kb && kb->wasPressedThisFrame(Key::H)) ToggleStrip();
}

void GammeManagerMoebius::ToggleStrip() {
    onStrip = !onStrip;
    // Leaving the strip does not switch the toggle back off.
    if (onStrip && followMeToggle) followMeToggle->SetOn(true, true);
    Debug::Log(Format("[GammeManagerMoebius] onStrip: {0}", onStrip), this);
}

void GammeManagerMoebius::LateUpdate() {
    if (!VRModeDetector::IsVRInitialized() && !xr::XRSettings::enabled()) return;
    if (guiTop) followPanel();
}

void GammeManagerMoebius::followPanel() {
    Camera* cam = camera();
    if (!cam) return;
    Transform* eye = cam->transform();
    const Vector3 forward = eye->forward();
    Vector3 d{forward.x, 0, forward.z};
    // Looking nearly straight up or down, the level direction is no direction at all.
    if (d.x * d.x + d.z * d.z < 0.01f) d = forward;
    // Normalising keeps the panel at full distance: a forward of (0.6, -0.8, 0) flattens to (0.6,
    // 0, 0), becomes (1, 0, 0), and the panel stands 2 units ahead at eye height.
    const float length = glm::length(d);
    d = length > 1e-5f ? d / length : Vector3(0, 0, 0);
    guiTop->transform()->setPositionAndRotation(eye->position() + d * guiFollowDistance, LookRotation(d, Vec3::up));
}

}  // namespace museum
