/*
 * Moves the visitor in the hub, in two variants that share the enable step, the stored hub
 * position and the VR buttons. Each frame both run the base update, turn controller or keyboard
 * input into moveDirection, and then apply it to the rig; input therefore works with the ground
 * state of the frame before. The first variant moves the transform and a rigidbody, and opens the
 * menu on a key. The second moves a character controller, keeps its vertical speed in
 * moveDirection.y from frame to frame, and shows the menu panel once the visitor has landed.
 */
#include "frame/locomotion/loco_main_mini.hpp"

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/xr/xr.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/records/song_records.hpp"

namespace museum {

using namespace engine;
using ZELMInputSystem::Axis1D;
using ZELMInputSystem::Axis2D;
using ZELMInputSystem::Button;
using ZELMInputSystem::ZELMInput;

namespace {

// Asked afresh at each use, so input follows the current XR state and not the one at start.
bool flatMode() { return !xr::XRSettings::enabled(); }

// Restores the rig to the hub position of the records unless all three are 0.
bool restoreHubPosition(Transform* rig) {
    // Three exact zeros stand for "nothing stored", so the origin itself cannot be restored, while
    // (0, 2, 0) can.
    if (VodaviPersistent::LocoMainX == 0 && VodaviPersistent::LocoMainY == 0 && VodaviPersistent::LocoMainZ == 0)
        return false;
    rig->setPosition({VodaviPersistent::LocoMainX, VodaviPersistent::LocoMainY, VodaviPersistent::LocoMainZ});
    return true;
}

// VR: the Start button toggles the debug overlay; grip + X returns home; B goes on.
void vrButtons(BaseVRLocomotion& loco, bool bLogs) {
    if (ZELMInput::GetDown(Button::Start)) {
        Vodavi::showDebug = !Vodavi::showDebug;
        Vodavi::showDebugOVR = Vodavi::showDebug;
    }
    // The grip only has to be held, while X must go down in this frame, so one press starts the
    // countdown once.
    if (ZELMInput::Get(Button::PrimaryHandTrigger) && ZELMInput::GetDown(Button::Three)) {
        loco.StartReturnToMain();
        Debug::Log("Grip + X pressed: Returning to main menu");
    }
    // `bLogs` decides whether B does anything at all, not just whether it logs: the first variant
    // passes false, the second true.
    if (bLogs && ZELMInput::GetDown(Button::Two)) {
        Debug::Log("B button pressed via ZELMInput");
        loco.GoToNextScene();
    }
}

}  // namespace

void HubLocomotionEnable(BaseVRLocomotion& loco, Ref<GameObject>& laserPointer) {
    // The creation step again (its controller, camera and references may have changed).
    loco.Awake();
    // The reference is taken before the laser is switched off, so the menu can switch it on again
    // later.
    laserPointer = GameObject::Find("Laser");
    if (laserPointer) laserPointer->SetActive(false);
    // Turns collisions between layers 0 and 4 off for the whole physics scene, not just for this
    // rig.
    Physics::IgnoreLayerCollision(0, 4, true);
}

// ---------------------------------------------------------------- LocoMainMini_v2

void LocoMainMini_v2::OnEnable() { HubLocomotionEnable(*this, laserPointer); }

void LocoMainMini_v2::Start() {
    _mainCamera = Camera::main();
    if (flatMode()) {
        Cursor::setVisible(false);
        Cursor::setLockState(CursorLockMode::Locked);
    }
    Debug::Log(Format("[LocoMainMini_v2] Start - firstStart = {0}", VodaviPersistent::firstStart));
    // The cube has to read firstStart before the next line clears it. The flag lies outside the
    // component, so a later start of the hub finds it false and hides the cube.
    if (startCube) startCube->SetActive(VodaviPersistent::firstStart);
    VodaviPersistent::firstStart = false;
    if (restoreHubPositionAtStart && restoreHubPosition(transform()))
        Debug::Log(Format("[LocoMainMini_v2] Position restored to: {0}", transform()->position()));
    else
        Debug::Log("[LocoMainMini_v2] No saved position found, using default");
}

void LocoMainMini_v2::Update() {
    BaseVRLocomotion::Update();
    if (!flatMode()) {
        thumbstickInput = ZELMInput::Get(Axis2D::PrimaryThumbstick);
        triggerInput = ZELMInput::Get(Axis1D::PrimaryIndexTrigger);
        jumpPressed = ZELMInput::Get(Button::PrimaryThumbstick);
        FormatTo(Vodavi::debAddTxt[10], "Thumb: ({0:F2}, {1:F2})", thumbstickInput.x, thumbstickInput.y);
        FormatTo(Vodavi::debAddTxt[11], "Trigger: {0:F2}", triggerInput);
        FormatTo(Vodavi::debAddTxt[12], "Jump: {0}", jumpPressed);
        vrInput();
    } else {
        flatInput();
    }
    apply();
    FormatTo(Vodavi::debAddTxt[3], "{0}", transform()->position());
    FormatTo(Vodavi::debAddTxt[13], "Grounded: {0}", isGrounded);
    Vodavi::debAddTxt[14] = std::string("Mode: ") + (flatMode() ? "PC" : "VR");
    FormatTo(Vodavi::debAddTxt[15], "Menu: {0}", inMenu);
    FormatTo(Vodavi::debAddTxt[16], "Move Dir: {0}", moveDirection);
    logMovement();
}

void LocoMainMini_v2::vrInput() {
    // The trigger blends from walking to running speed: with 3 and 6, half a pull gives 3 + 3 *
    // 0.5 = 4.5 m/s.
    const float t = Mathf::Clamp01(triggerInput);
    currentSpeed = walkSpeed + (runSpeed - walkSpeed) * t;
    const Vector3 h = (flatForward() * thumbstickInput.y + flatRight() * thumbstickInput.x) * currentSpeed;
    moveDirection = {h.x, 0, h.z};
    const Vector2 turn = ZELMInput::Get(Axis2D::SecondaryThumbstick);
    // rotationSpeed is per second, so the frame time keeps the turn independent of frame rate: a
    // full stick at 90 turns 1.8 degrees in 0.02 s.
    transform()->Rotate(Vec3::up, turn.x * rotationSpeed * Time::deltaTime(), Space::Self);
    vrButtons(*this, false);
}

void LocoMainMini_v2::flatInput() {
    Keyboard* kb = Keyboard::current();
    // While this flag is set the visitor can look around even in the menu, but cannot walk, and
    // the early return below also skips the jump, menu and scene keys.
    const bool ride = SongPlayerFlags::tonnetzOnPath;
    if ((useMouseLook && !inMenu) || ride) {
        const Vector2 d = MouseDegrees();
        transform()->Rotate(Vec3::up, d.x, Space::Self);
        if (Camera* cam = camera()) cam->transform()->Rotate(Vec3::right, -d.y, Space::Self);
    }
    if (ride || !kb) {
        // moveDirection outlives the frame, so without the reset apply would go on moving the rig
        // with the last input.
        moveDirection = {0, 0, 0};
        return;
    }
    currentSpeed = kb->isPressed(Key::LeftShift) ? runSpeed : walkSpeed;
    const Vector2 in = ArrowInput(kb);
    const Vector3 h = (flatForward() * in.y + flatRight() * in.x) * currentSpeed;
    moveDirection = {h.x, 0, h.z};
    CommonJump();
    if (kb->wasPressedThisFrame(Key::B)) GoToNextScene();
    if (kb->wasPressedThisFrame(Key::R)) {
        StartReturnToMain();
        Debug::Log("Grip + X pressed: Returning to main menu");
    }
    if (kb->wasPressedThisFrame(Key::A)) ToggleMenu();
    HandleSceneCycleKeys(kb, "[LocoMainMini_v2] ");
}

void LocoMainMini_v2::apply() {
    RaycastHit hit;
    // Grounded means that something lies within 1.2 m below the rig's origin, so the result
    // depends on where that origin sits above the feet.
    isGrounded = Physics::Raycast(transform()->position(), Vec3::down, hit, 1.2f);
    if (glm::length(moveDirection) > 0.1f) transform()->setPosition(transform()->position() + moveDirection * Time::deltaTime());
    // The body's own vertical speed is kept, so gravity and a jump impulse go on working.
    // Kinematic bodies are left out because velocity does not drive them.
    if (rb && !rb->isKinematic()) rb->setVelocity({moveDirection.x, rb->velocity().y, moveDirection.z});
}

void LocoMainMini_v2::logMovement() {
    // lastMoveDirection is set only when an "active" line is written and zeroed by the "stopped"
    // line, so standing still logs once and not every frame. Active lines come at most once per
    // logInterval.
    const float len = glm::length(moveDirection);
    if (len > 0.1f) {
        if (Time::time() - lastLogTime > logInterval) {
            lastLogTime = Time::time();
            lastMoveDirection = moveDirection;
            Debug::Log("=== MOVEMENT ACTIVE ===\n" + Format("moveDirection: {0}\n", moveDirection) +
                       Format("magnitude: {0:F2}\n", len) +
                       "RB vel: " + (rb ? ToString(rb->velocity()) : std::string("no RB")) + "\n" +
                       Format("Transform pos: {0}", transform()->position()));
        }
    } else if (lastMoveDirection != Vector3{0, 0, 0}) {
        Debug::Log("=== MOVEMENT STOPPED ===");
        lastMoveDirection = {0, 0, 0};
    }
}

void LocoMainMini_v2::ToggleMenu() {
    inMenu = !inMenu;
    Vodavi::guiON = inMenu;
    // Start has already cleared firstStart, so unless it was set again since, the first toggle
    // hides the cube.
    if (startCube) startCube->SetActive(VodaviPersistent::firstStart);
    Debug::Log(Format("ToggleMenu - inMenu: {0}, mainGui active: {1}", inMenu,
                      mainGui ? (mainGui->activeSelf() ? "True" : "False") : "null"));
    VodaviPersistent::firstStart = false;
    if (mainGui && dummyGuiPosition) {
        // Only opening moves the panel: it takes the marker's place, pitch and yaw before it is
        // shown, without roll so that it stands level. Closing leaves it where it is.
        if (inMenu) {
            Transform* marker = dummyGuiPosition->transform();
            const Vector3 e = marker->eulerAngles();
            mainGui->transform()->setPositionAndRotation(marker->position(), Euler(e.x, e.y, 0));
        }
        mainGui->SetActive(inMenu);
    }
    // The enable step switches the laser off, so this search has to include inactive objects.
    if (!laserPointer) laserPointer = GameObject::FindIncludingInactive("Laser");
    if (laserPointer) laserPointer->SetActive(inMenu);
    if (flatMode()) {
        Cursor::setVisible(inMenu);
        Cursor::setLockState(inMenu ? CursorLockMode::None : CursorLockMode::Locked);
        useMouseLook = !inMenu;
    }
    FormatTo(Vodavi::debAddTxt[7], "In Menu:{0}", inMenu);
}

void LocoMainMini_v2::OnReturnToMainStarted() { Vodavi::debAddTxt[19] = "Exit in 2 seconds..."; }

// ---------------------------------------------------------------- LocoMainMini_v3

void LocoMainMini_v3::OnEnable() {
    HubLocomotionEnable(*this, laserPointer);
    // The engine reports whether a pair is ignored; the negation makes the log say true when the
    // layers do collide.
    Debug::Log(Format("[LocoMainMini_v3] Layer collision 0-6: {0}", !Physics::GetIgnoreLayerCollision(0, 6)));
    Debug::Log(Format("[LocoMainMini_v3] Layer collision 0-2: {0}", !Physics::GetIgnoreLayerCollision(0, 2)));
    if (CharacterController* cc = characterController.get())
        Debug::Log(Format("[LocoMainMini_v3] CharacterController: enabled={0}, detectCollisions={1}, height={2}, radius={3}",
                          cc->enabled(), cc->detectCollisions, cc->height(), cc->radius()));
}

void LocoMainMini_v3::Start() {
    _mainCamera = Camera::main();
    if (flatMode()) {
        // The cursor stays free in this variant, because looking around needs the right button and
        // the pointer is left for the panel.
        Cursor::setVisible(true);
        Cursor::setLockState(CursorLockMode::None);
    }
    Debug::Log(Format("[LocoMainMini_v3] Start - firstStart = {0}", VodaviPersistent::firstStart));
    // Hidden until apply has found the ground and placed it in front of the visitor.
    if (mainGui) mainGui->SetActive(false);
    if (restoreHubPosition(transform()))
        Debug::Log(Format("[LocoMainMini_v3] Position restored to: {0}", transform()->position()));
}

void LocoMainMini_v3::Update() {
    BaseVRLocomotion::Update();
    if (!flatMode()) {
        thumbstickInput = ZELMInput::Get(Axis2D::PrimaryThumbstick);
        // The two triggers add up, from 0 to 2, so vrInput can go beyond runSpeed: with 3 and 6,
        // one full trigger gives 6 m/s and both give 9, before the settings' multiplier.
        triggerInput = Mathf::Clamp(ZELMInput::Get(Axis1D::PrimaryIndexTrigger) + ZELMInput::Get(Axis1D::SecondaryIndexTrigger),
                                    0.0f, 2.0f);
        jumpPressed = ZELMInput::Get(Button::PrimaryThumbstick);
        FormatTo(Vodavi::debAddTxt[17], "Loco Thb:({0:F2},{1:F2}) Trg:{2:F2} Jmp:{3}", thumbstickInput.x,
                 thumbstickInput.y, triggerInput, jumpPressed);
        vrInput();
    } else {
        flatInput();
    }
    apply();
    FormatTo(Vodavi::debAddTxt[17], "Loco Pos:{0} Gnd:{1} Mode:{2} Menu:{3} Dir:{4}", transform()->position(), isGrounded,
             flatMode() ? "PC" : "VR", inMenu, moveDirection);
}

void LocoMainMini_v3::vrInput() {
    currentSpeed = SpeedMult() * (walkSpeed + (runSpeed - walkSpeed) * triggerInput);
    const Vector3 h = (flatForward() * thumbstickInput.y + flatRight() * thumbstickInput.x) * currentSpeed;
    // The vertical speed is carried over, since apply adds gravity to it each frame; setting it to
    // 0 here would start every fall anew.
    moveDirection = {h.x, moveDirection.y, h.z};
    const Vector2 turn = ZELMInput::Get(Axis2D::SecondaryThumbstick);
    transform()->Rotate(Vec3::up, turn.x * rotationSpeed * Time::deltaTime(), Space::Self);
    vrButtons(*this, true);
}

void LocoMainMini_v3::flatInput() {
    // Outside the menu nothing stays selected, so the keys used for walking and jumping do not
    // also act on a panel element.
    if (!inMenu)
        if (ui::EventSystem* es = ui::EventSystem::current()) es->SetSelectedGameObject(nullptr);
    if (Mouse* mouse = Mouse::current(); mouse && mouse->isPressed(MouseButton::Right)) {
        const Vector2 d = MouseDegrees();
        ApplyMouseLook(d.x, d.y);
    }
    Keyboard* kb = Keyboard::current();
    if (!kb) {
        // Stops walking without a keyboard but keeps the vertical speed, so that a fall goes on.
        moveDirection = {0, moveDirection.y, 0};
        return;
    }
    const bool shift = kb->isPressed(Key::LeftShift) || kb->isPressed(Key::RightShift);
    currentSpeed = (shift ? runSpeed : walkSpeed) * SpeedMult();
    const Vector2 in = ArrowInput(kb);
    const Vector3 h = (flatForward() * in.y + flatRight() * in.x) * currentSpeed;
    moveDirection = {h.x, moveDirection.y, h.z};
    CommonJump();
    HandleHomeAndSceneKeys(kb, "");
}

void LocoMainMini_v3::apply() {
    CharacterController* cc = characterController.get();
    const bool grounded = cc && cc->isGrounded();
    if (grounded != isGrounded && verboseGroundedLogging)
        Debug::Log(Format("[LocoMainMini_v3] Grounded changed: {0} -> {1}", isGrounded, grounded));
    wasGrounded = isGrounded;
    isGrounded = grounded;
    // Waits for the ground so that the eye height is that of a standing visitor and not of one
    // still dropping in. guiPositioned makes this happen once; without a camera it is tried again
    // next frame.
    if (isGrounded && !guiPositioned && mainGui) {
        if (Camera* cam = camera()) {
            const Vector3 ahead = Flatten(cam->transform()->forward());
            const Vector3 eye = cam->transform()->position();
            // Looking straight up or down leaves no flat direction, and a zero one would put the
            // panel at the eye and give LookRotation nothing to face. The rig's forward takes over
            // then.
            const Vector3 dir = ahead == Vector3{0, 0, 0} ? Flatten(transform()->forward()) : ahead;
            mainGui->transform()->setPositionAndRotation(eye + dir * 1.5f, LookRotation(dir, Vec3::up));
            mainGui->SetActive(true);
            guiPositioned = true;
        }
    }
    const float dt = Time::deltaTime();
    // In the air the speed grows each frame, by about -0.196 m/s in 0.02 s at -9.81. On the ground
    // a small downward speed keeps the controller in contact with the floor, so it goes on
    // reporting ground. A jump's positive speed passes both branches untouched while still
    // grounded.
    if (!isGrounded) moveDirection.y += gravity * dt;
    else if (moveDirection.y < 0) moveDirection.y = -0.5f;
    // Move takes a distance, hence the frame time, and stops at colliders. The fallback sets the
    // position directly and passes through them.
    if (cc && cc->isActiveAndEnabled()) cc->Move(moveDirection * dt);
    else transform()->setPosition(transform()->position() + moveDirection * dt);
}

// Unlike the base version, it leaves cursor and mouse look on whether the menu opens or closes,
// since looking is bound to the right button. What changes is inMenu, which flatInput reads before
// clearing the selection.
void LocoMainMini_v3::SetMenuState(bool menuActive) {
    inMenu = menuActive;
    if (!flatMode()) return;
    Cursor::setVisible(true);
    Cursor::setLockState(CursorLockMode::None);
    useMouseLook = true;
}

void LocoMainMini_v3::OnReturnToMainStarted() {
    Vodavi::debAddTxt[17] = "Loco: Exit in 2 seconds...";
    Debug::Log("Exit sequence started");
}

}  // namespace museum
