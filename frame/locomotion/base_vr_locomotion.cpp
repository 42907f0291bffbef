/*
 * Runs the frame work shared by the visitor's movement components. Update first brings the rig
 * back into its allowed space, then reads the flat-mode keys, then carries out a pending return to
 * the hub; derived classes call it before their own movement. The look and direction helpers work
 * on the rig for yaw and on the camera for pitch, with mousePitchAngle as the state that links
 * them. Controller visibility is applied again when the VR mode changes, since the headset may
 * start after the scene.
 */
#include "frame/locomotion/base_vr_locomotion.hpp"

#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/xr/xr.hpp"
#include "frame/mode/vr_mode_detector.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/settings/zelm_settings.hpp"

namespace museum {

using namespace engine;

Vector3 Flatten(const Vector3& v) {
    Vector3 flat{v.x, 0, v.z};
    const float len = glm::length(flat);
    // A vector this short has no usable direction, and dividing by a zero length would put NaN
    // into the movement.
    if (len <= 1e-5f) return {0, 0, 0};
    return flat / len;
}

bool BaseVRLocomotion::EffectiveCanFly() const {
    if (canFly) return true;
    return ZELMSettings::Instance && ZELMSettings::Instance->ForceFlight();
}

float BaseVRLocomotion::SpeedMult() const {
    return ZELMSettings::Instance ? ZELMSettings::Instance->MovementSpeedMultiplier() : 1.0f;
}

void BaseVRLocomotion::CreationStep() {
    if (!playerController) playerController = gameObject();
    if (!playerRigidbody) playerRigidbody = GetComponent<Rigidbody>();
    rb = GetComponent<Rigidbody>();
    characterController = GetComponent<CharacterController>();
    _mainCamera = Camera::main();
    moveDirection = {0, 0, 0};
    ApplyControllerVisibility();
}

void BaseVRLocomotion::Awake() { CreationStep(); }

void BaseVRLocomotion::OnEnable() {
    // The guard keeps a second enable from adding a second listener. The callback holds this
    // component, so OnDisable has to remove it and reset the id to 0, which lets the next enable
    // subscribe again.
    if (!modeListener_)
        modeListener_ = VRModeDetector::ModeChanged().add([this](bool) { ApplyControllerVisibility(); });
    ApplyControllerVisibility();
    StartRoutine(waitForVR());
}

void BaseVRLocomotion::OnDisable() {
    if (modeListener_) VRModeDetector::ModeChanged().remove(modeListener_);
    modeListener_ = 0;
}

// Checks once a frame until VR mode is on, then applies the visibility and ends. It gives up after
// 20 seconds of unscaled time, so a paused game cannot keep it waiting for ever.
Routine BaseVRLocomotion::waitForVR() {
    float elapsed = 0;
    for (;;) {
        if (VRModeDetector::IsVRMode()) {
            ApplyControllerVisibility();
            co_return;
        }
        co_await NextFrame();
        elapsed += Time::unscaledDeltaTime();
        if (elapsed >= 20.0f) co_return;
    }
}

void BaseVRLocomotion::ApplyControllerVisibility() {
    if (vrControllerObjects.empty()) return;
    const bool show = VRModeDetector::IsVRMode();
    for (auto& obj : vrControllerObjects)
        if (obj) obj->SetActive(show);
    // The objects are switched on each call, but the line is logged only the first time or when
    // the state changes.
    if (!_controllerVisibilityApplied || show != _lastControllerShow) {
        Debug::Log(Format("[BaseVRLocomotion] Controllers {0} — IsVRMode={1}, count={2}", show ? "shown" : "hidden",
                          show, static_cast<int>(vrControllerObjects.size())));
        _lastControllerShow = show;
        _controllerVisibilityApplied = true;
    }
}

void BaseVRLocomotion::Update() {
    HandleRespawn();
    HandleBoundaries();
    HandleDebugInput();
    // The flag is cleared before loading so that a later frame cannot start the load again. The
    // spawn point has to be set before the hub loads, because the hub's start reads its position
    // from the records.
    if (returningToMain && Time::time() >= returnToMainTime) {
        returningToMain = false;
        VodaviPersistent::SetHubSafeSpawn();
        SceneManager::LoadScene(0);
        Debug::Log("Returning to main menu after delay");
    }
}

void BaseVRLocomotion::HandleRespawn() {
    Transform* t = transform();
    const float y = t->position().y;
    // Both limits count as inside: with -10 and 100, a height of exactly -10 stays and -10.1
    // respawns.
    if (y >= respawnY && y <= respawnYMax) return;
    t->setPosition(respawnAnchor ? respawnAnchor->position() : respawnPosition);
    // Without this the body would carry its falling speed on from the respawn point.
    if (Rigidbody* body = playerRigidbody.get()) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
}

// Limits x and z only and leaves the height to HandleRespawn. Running after it, this also limits
// the respawn point: an anchor at x = 30 with boundaryX 24 ends at 24.
void BaseVRLocomotion::HandleBoundaries() {
    Transform* t = transform();
    Vector3 p = t->position();
    if (p.x > boundaryX) p.x = boundaryX;
    else if (p.x < -boundaryX) p.x = -boundaryX;
    if (p.z > boundaryZ) p.z = boundaryZ;
    else if (p.z < -boundaryZ) p.z = -boundaryZ;
    t->setPosition(p);
}

void BaseVRLocomotion::HandleDebugInput() {
    if (xr::XRSettings::enabled()) return;
    Keyboard* kb = Keyboard::current();
    if (!kb) return;
    if (kb->wasPressedThisFrame(Key::Tab)) {
        Vodavi::showDebug = !Vodavi::showDebug;
        Debug::Log(std::string("Tab pressed- showDebug: ") + (Vodavi::showDebug ? "True" : "False"));
    }
    // Pressing Escape again during the countdown does not push the deadline back; a direct call to
    // StartReturnToMain does.
    if (kb->wasPressedThisFrame(Key::Escape) && !returningToMain) {
        Debug::Log("Escape pressed - returning to main menu");
        StartReturnToMain();
    }
}

void BaseVRLocomotion::StartReturnToMain() {
    returningToMain = true;
    returnToMainTime = Time::time() + returnDelay;
    Debug::Log(Format("Returning to main menu in {0} seconds...", returnDelay));
    OnReturnToMainStarted();
}

// In VR only inMenu changes, because cursor and mouse look belong to flat mode. There an open menu
// frees the cursor and stops the look, so that aiming at the menu does not turn the view.
void BaseVRLocomotion::SetMenuState(bool menuActive) {
    inMenu = menuActive;
    if (xr::XRSettings::enabled()) return;
    Cursor::setVisible(menuActive);
    Cursor::setLockState(menuActive ? CursorLockMode::None : CursorLockMode::Locked);
    useMouseLook = !menuActive;
    Debug::Log(Format("BaseVRLocomotion: Menu state set to {0}, useMouseLook={1}", menuActive, useMouseLook));
}

Camera* BaseVRLocomotion::camera() {
    if (!_mainCamera) _mainCamera = Camera::main();
    return _mainCamera.get();
}

Vector3 BaseVRLocomotion::flatForward() {
    Camera* cam = camera();
    return Flatten(cam ? cam->transform()->forward() : transform()->forward());
}

Vector3 BaseVRLocomotion::flatRight() {
    Camera* cam = camera();
    return Flatten(cam ? cam->transform()->right() : transform()->right());
}

void BaseVRLocomotion::ApplyMouseLook(float mouseX, float mouseY) {
    transform()->Rotate(Vec3::up, mouseX, Space::Self);
    // Subtracted because positive pitch looks down: at 75 degrees a mouseY of -10 gives 85, which
    // is cut to 80. The angle is kept in a field since Euler angles read back from the camera
    // could wrap.
    mousePitchAngle = Mathf::Clamp(mousePitchAngle - mouseY, -maxPitchAngle, maxPitchAngle);
    if (Camera* cam = camera()) cam->transform()->setLocalEulerAngles({mousePitchAngle, 0, 0});
}

void BaseVRLocomotion::AlignMouseLookToRotation(const Quaternion& worldRotation) {
    Vector3 e = EulerAngles(worldRotation);
    auto wrap = [](float a) { return Mathf::FloorMod(a, 360.0f); };
    // Wrapping first makes the pitch test below work for either form of angle: -10 becomes 350,
    // and 350 - 360 is -10 again. Roll is dropped, so the view stays upright.
    e = {wrap(e.x), wrap(e.y), wrap(e.z)};
    transform()->setRotation(Euler(0, e.y, 0));
    mousePitchAngle = e.x > 180 ? e.x - 360 : e.x;
    if (Camera* cam = camera()) cam->transform()->setLocalEulerAngles({mousePitchAngle, 0, 0});
}

void BaseVRLocomotion::RelevelPitch() {
    if (xr::XRSettings::enabled()) return;
    mousePitchAngle = 0;
    if (Camera* cam = camera()) cam->transform()->setLocalEulerAngles({0, 0, 0});
}

// Steps by position in SceneList, not by build index: 6 leads to 8, and the last entry, 14, wraps
// to 0. A scene outside the list leaves k at -1 and so leads to the first entry.
int BaseVRLocomotion::NextSceneOf(int current) {
    const int n = static_cast<int>(SceneList.size());
    int k = -1;
    for (int i = 0; i < n; ++i)
        if (SceneList[i] == current) k = i;
    return SceneList[(k + 1) % n];
}

int BaseVRLocomotion::PreviousSceneOf(int current) {
    const int n = static_cast<int>(SceneList.size());
    int k = -1;
    for (int i = 0; i < n; ++i)
        if (SceneList[i] == current) k = i;
    // Adding n before subtracting keeps the left side from going negative, where % would give a
    // negative index. From scene 0, (0 + 13 - 1) % 13 is 12, which is scene 14.
    return SceneList[(k + n - 1) % n];
}

void BaseVRLocomotion::GoToNextScene() {
    const int current = SceneManager::GetActiveScene().buildIndex();
    const int target = NextSceneOf(current);
    Debug::Log(Format("GoToNextScene: {0} -> {1}", current, target));
    SceneManager::LoadScene(target);
}

// `kb` must not be null here, since R is read before HandleSceneCycleKeys makes its own check.
void BaseVRLocomotion::HandleHomeAndSceneKeys(engine::Keyboard* kb, const char* logPrefix) {
    using engine::Key;
    const std::string_view prefix = logPrefix;
    if (kb->wasPressedThisFrame(Key::R)) {
        StartReturnToMain();
        engine::Debug::Log(std::string(prefix) + "Grip + X pressed: Returning to main menu");
    }
    HandleSceneCycleKeys(kb, logPrefix);
}

void BaseVRLocomotion::HandleSceneCycleKeys(const engine::Keyboard* kb, const char* logPrefix) {
    using engine::Key;
    if (!kb) return;
    const std::string prefix = logPrefix;
    if (kb->wasPressedThisFrame(Key::F9)) {
        engine::Debug::Log(std::string(prefix) + "F9: GoToNextScene");
        GoToNextScene();
    }
    if (kb->wasPressedThisFrame(Key::F8)) {
        engine::Debug::Log(std::string(prefix) + "F8: GoPreviousScene");
        GoPreviousScene();
    }
}

void BaseVRLocomotion::GoPreviousScene() {
    const int current = SceneManager::GetActiveScene().buildIndex();
    const int target = PreviousSceneOf(current);
    Debug::Log(Format("GoPreviousScene: {0} -> {1}", current, target));
    SceneManager::LoadScene(target);
}

Vector2 BaseVRLocomotion::ArrowInput(const Keyboard* kb) {
    Vector2 in{0, 0};
    if (!kb) return in;
    if (kb->isPressed(Key::UpArrow)) in.y += 1;
    if (kb->isPressed(Key::DownArrow)) in.y -= 1;
    if (kb->isPressed(Key::RightArrow)) in.x += 1;
    if (kb->isPressed(Key::LeftArrow)) in.x -= 1;
    // Two keys give (1, 1), about 1.414 long; the factor brings that back to about 1, so diagonals
    // are no faster. Opposite keys cancel to 0 and are not scaled.
    if (in.x != 0 && in.y != 0) in *= 0.707f;
    return in;
}

Vector2 BaseVRLocomotion::MouseDegrees() const {
    Mouse* mouse = Mouse::current();
    if (!mouse) return {0, 0};
    // The delta already covers the whole frame, so it is not multiplied by the frame time: 10
    // units at sensitivity 2 turn 2 degrees.
    return mouse->delta() * (mouseSensitivity * 0.1f);
}

void BaseVRLocomotion::CommonJump() {
    Keyboard* kb = Keyboard::current();
    if (!kb || !kb->wasPressedThisFrame(Key::Space) || !isGrounded) return;
    // With a character controller jumpForce acts as a height: 5 and -9.81 give sqrt(98.1), about
    // 9.9 m/s, enough to rise 5 m. Gravity must not be positive, or the root is NaN. isGrounded is
    // the value left by the derived class's last ground check.
    if (characterController) moveDirection.y = std::sqrt(-2.0f * jumpForce * gravity);
    else if (rb) rb->AddForce(Vec3::up * jumpForce, ForceMode::Impulse);
}

}  // namespace museum
