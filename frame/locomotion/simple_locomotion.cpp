/*
 * Runs a per-frame walker with a delayed scene load beside it. Update looks at the pending return
 * first, then at Escape, then at the ride flag, and reads movement last, so the countdown goes on
 * while movement is blocked. Movement follows the camera's flattened axes and goes through the
 * controller; without one there is no step, though the VR turn still happens.
 */
#include "frame/locomotion/simple_locomotion.hpp"

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/xr/xr.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"
#include "frame/records/song_records.hpp"
#include "frame/records/vodavi.hpp"

namespace museum {

using namespace engine;

void SimpleLocomotionV3::Start() {
    controller = GetComponent<CharacterController>();
    _mainCamera = Camera::main();
}

void SimpleLocomotionV3::Update() {
    if (returningToMain && Time::time() >= returnToMainTime) {
        // Cleared before the load, so one Escape asks for one load even if Update runs again.
        returningToMain = false;
        VodaviPersistent::SetHubSafeSpawn();
        SceneManager::LoadScene(0);
        Debug::Log("Returning to main menu after delay");
        return;
    }
    Keyboard* kb = Keyboard::current();
    if (!xr::XRSettings::enabled() && kb && kb->wasPressedThisFrame(Key::Escape) && !returningToMain) {
        Debug::Log("Escape pressed - returning to main menu");
        returningToMain = true;
        // With a delay of 2, Escape at time 10 gives 12, and the first frame at or after 12 loads
        // the scene.
        returnToMainTime = Time::time() + returnDelay;
        Debug::Log(Format("Returning to main menu in {0} seconds...", returnDelay));
    }
    if (SongPlayerFlags::tonnetzOnPath) return;
    const bool vr = xr::XRSettings::enabled() && xr::XRSettings::isDeviceActive();
    Vector2 in{0, 0};
    if (vr) {
        in = ZELMInputSystem::ZELMInput::Get(ZELMInputSystem::Axis2D::PrimaryThumbstick);
    } else if (kb) {
        BaseVRLocomotion::HandleSceneCycleKeys(kb, "[SimpleLocomotionV3] ");
        if (kb->isPressed(Key::UpArrow) || kb->isPressed(Key::W)) in.y += 1;
        if (kb->isPressed(Key::DownArrow) || kb->isPressed(Key::S)) in.y -= 1;
        if (kb->isPressed(Key::RightArrow) || kb->isPressed(Key::D)) in.x += 1;
        if (kb->isPressed(Key::LeftArrow) || kb->isPressed(Key::A)) in.x -= 1;
    }
    // Opposite keys cancel: W with S sums to 0 and ends here.
    if (in.x * in.x + in.y * in.y < 0.01f) return;
    if (!_mainCamera) _mainCamera = Camera::main();
    Transform* view = _mainCamera ? _mainCamera->transform() : transform();
    const Vector3 motion = (Flatten(view->forward()) * in.y + Flatten(view->right()) * in.x) * moveSpeed * Time::deltaTime();
    if (controller) controller->Move(motion);
    if (vr) transform()->Rotate(Vec3::up, in.x * rotateSpeed * Time::deltaTime(), Space::Self);
}

}  // namespace museum
