#pragma once
// The base of every component that moves the visitor's rig. It keeps the movement values
// all of them share and does what is the same in every room: a visitor who fell out of the
// room or rose too high goes back to the respawn point, the rig stays inside a rectangle
// around the scene origin, Tab toggles the debug overlay and Escape starts the delayed
// return to the hub (flat mode), and the controller models show only in VR. Reading keys
// and controllers and moving the rig is the derived classes' work.
#include <array>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"

namespace engine { class Keyboard; class Mouse; }

namespace museum {

class BaseVRLocomotion : public engine::Component {
public:
    // Movement Settings
    float walkSpeed = 3;          // m/s, "Base walking speed"
    float runSpeed = 6;           // m/s, "Running speed"
    float jumpForce = 5;          // take-off speed sqrt(-2 jumpForce gravity), or an impulse on a body
    float gravity = -9.81f;       // m/s² while airborne
    // Mouse Look
    bool useMouseLook = true;
    float mouseSensitivity = 2;   // delta × sensitivity × 0.1 = degrees
    float maxPitchAngle = 80;
    float mousePitchAngle = 0;    // positive looks down
    // Fly Mode
    bool canFly = false;
    // VR Controller Visibility: left and right controller models, shown only in VR.
    std::vector<engine::Ref<engine::GameObject>> vrControllerObjects;
    // Boundaries
    float boundaryX = 24;
    float boundaryZ = 24;
    float respawnY = -10;
    float respawnYMax = 100;
    engine::Vector3 respawnPosition{0, 44, 12};
    engine::Ref<engine::Transform> respawnAnchor;
    // References
    engine::Ref<engine::GameObject> playerController;
    engine::Ref<engine::Rigidbody> playerRigidbody;
    // Snap Turn Settings: smooth turning, degrees per second.
    float rotationSpeed = 90;

    engine::Ref<engine::Camera> _mainCamera;
    float currentSpeed = 0;
    bool isGrounded = false;
    engine::Vector3 moveDirection{0, 0, 0};
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Rigidbody> rb;
    bool jumpRequested = false;
    bool inMenu = false;
    float returnToMainTime = 0;
    bool returningToMain = false;
    float returnDelay = 2;
    bool _controllerVisibilityApplied = false;
    bool _lastControllerShow = false;

    // Build indices visited by scene cycling, in order.
    static constexpr std::array<int, 13> SceneList{0, 1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14};

    // Flying allowed: canFly, or the settings store's forced flight.
    virtual bool EffectiveCanFly() const;
    // The settings store's speed multiplier, 1 without a store.
    float SpeedMult() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    virtual void HandleDebugInput();
    virtual void HandleRespawn();
    virtual void HandleBoundaries();
    virtual void SetMenuState(bool menuActive);
    virtual void OnReturnToMainStarted() {}
    virtual void OnMenuPressed() {}
    virtual void OnJumpPerformed() {}

    // Yaw on the rig by mouseX, pitch on the camera (clamped) by mouseY; degrees.
    void ApplyMouseLook(float mouseX, float mouseY);
    // Takes the yaw onto the rig and the pitch onto the camera, so mouse look goes on from there.
    void AlignMouseLookToRotation(const engine::Quaternion& worldRotation);
    // Flat mode only: the camera looks level again.
    void RelevelPitch();

    static void GoToNextScene();
    static void GoPreviousScene();
    // The hub loads returnDelay seconds of game time from now, at the safe spawn point.
    void StartReturnToMain();
    // Flat-mode keys shared by the walking variants: R returns home, F9 and F8 cycle the
    // scenes; each logs its line after `logPrefix`.
    void HandleHomeAndSceneKeys(engine::Keyboard* kb, const char* logPrefix);
    // F9 and F8 alone, for every movement component of the flat mode, so that the scene
    // cycle goes on from every room of it.
    static void HandleSceneCycleKeys(const engine::Keyboard* kb, const char* logPrefix);
    void ApplyControllerVisibility();

    // What scene cycling loads from the scene with build index `current`.
    static int NextSceneOf(int current);
    static int PreviousSceneOf(int current);

protected:
    // The creation step, run again by the hub variants when they are enabled.
    void CreationStep();
    // The camera, fetched again whenever it is missing.
    engine::Camera* camera();
    // The flattened camera forward and right (zero when the camera looks straight up or down).
    engine::Vector3 flatForward();
    engine::Vector3 flatRight();
    // Arrow keys: x sideways, y forward; diagonals scaled by 0.707.
    static engine::Vector2 ArrowInput(const engine::Keyboard* kb);
    // Mouse movement of this frame in degrees at the current sensitivity.
    engine::Vector2 MouseDegrees() const;
    // Starts the jump when standing (flat mode, Space this frame).
    void CommonJump();

private:
    engine::Routine waitForVR();
    engine::ListenerId modeListener_ = 0;
};

// Ground-plane direction: height dropped, normalised; zero when 1e-5 long or less.
engine::Vector3 Flatten(const engine::Vector3& v);

}  // namespace museum
