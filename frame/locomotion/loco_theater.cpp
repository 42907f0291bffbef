/*
 * Each frame turns the player's input into a turn of the view and then a step, in that order, so
 * the step follows the view as just turned. Forced PC mode reads the mouse and the arrow input;
 * the other branch reads both thumbstick axes through ZELMInput. Either way the walking input ends
 * in moveInput, from which the shared tail of Update derives moveDirection and then the step.
 */
#include "frame/locomotion/loco_theater.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/mode/vr_mode_detector.hpp"
#include "frame/records/vodavi.hpp"

namespace ZELM::Locomotion {

using namespace engine;
using ZELMInputSystem::Axis2D;
using ZELMInputSystem::ZELMInput;

void LocoTheaterV4::Awake() {
    BaseVRLocomotion::Awake();
    _mainCamera = Camera::main();
    characterController = GetComponent<CharacterController>();
    if (!characterController) characterController = gameObject()->AddComponent<CharacterController>();
    moveDirection = {0, 0, 0};
}

void LocoTheaterV4::Update() {
    BaseVRLocomotion::Update();
    Keyboard* kb = Keyboard::current();
    if (!museum::VRModeDetector::IsVRInitialized()) HandleSceneCycleKeys(kb, "[LocoTheaterV4] ");
    if (ZELMInput::ForcePC()) {
        Mouse* mouse = Mouse::current();
        if (enableMouseLook && mouse && (mouse->isPressed(MouseButton::Right) || !inMenu)) {
            const Vector2 d = MouseDegrees();
            ApplyMouseLook(d.x, d.y);
        }
        moveInput = ArrowInput(kb);
    } else {
        moveInput = ZELMInput::Get(Axis2D::PrimaryThumbstick);
        Vector2 turn = ZELMInput::Get(Axis2D::SecondaryThumbstick);
        // On the desktop the turning stick is the mouse: while the menu is open the mouse is
        // pointing at it, so the view only turns with the right button held.
        if (!museum::VRModeDetector::IsVRInitialized() && (inMenu || ::Vodavi::guiON)) {
            Mouse* mouse = Mouse::current();
            if (!mouse || !mouse->isPressed(MouseButton::Right)) turn = {0, 0};
        }
        // The squared length is compared, so the dead zone is 0.1: a stick at (0.05, 0) gives
        // 0.0025 and does not turn.
        if (turn.x * turn.x + turn.y * turn.y > 0.01f)
            transform()->Rotate(Vec3::up, turn.x * rotationSpeed * Time::deltaTime(), Space::World);
    }
    if (moveInput.x * moveInput.x + moveInput.y * moveInput.y < 0.01f) moveDirection = {0, 0, 0};
    else moveDirection = (flatForward() * moveInput.y + flatRight() * moveInput.x) * moveSpeed;
    if (SqrMagnitude(moveDirection) < 0.01f) return;
    const Vector3 step = moveDirection * Time::deltaTime();
    CharacterController* cc = characterController.get();
    // A controller that is gone or disabled cannot carry the step, so the position is then set
    // directly, without the controller's collision handling.
    if (cc && cc->isActiveAndEnabled()) cc->Move(step);
    else transform()->setPosition(transform()->position() + step);
}

}  // namespace ZELM::Locomotion
