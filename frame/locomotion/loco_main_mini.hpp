#pragma once
// The hub's two movement components. LocoMainMini_v3 walks on the rig's character
// controller with gravity and puts the hub menu in front of the visitor on the first
// landing; LocoMainMini_v2, the older form, moves the rig's transform (and a rigid body's
// velocity), opens the menu at a marker with the A key and shows the start cube.
// In flat mode both walk with the arrow keys.
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"

namespace museum {

class LocoMainMini_v2 : public BaseVRLocomotion {
public:
    // GUI Settings
    engine::Ref<engine::GameObject> mainGui;
    engine::Ref<engine::GameObject> dummyGuiPosition;   // the menu takes its place when it opens
    engine::Ref<engine::GameObject> startCube;          // "StartCube to hide and show"
    engine::Ref<engine::GameObject> laserPointer;
    engine::Vector2 thumbstickInput{0, 0};
    float triggerInput = 0;
    bool jumpPressed = false;
    engine::Vector3 lastMoveDirection{0, 0, 0};
    float lastLogTime = 0;
    float logInterval = 0.5f;
    // The hub's place of the visitor is taken back at start; a room that uses this walk in
    // its own layout turns that off.
    bool restoreHubPositionAtStart = true;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnReturnToMainStarted() override;
    void ToggleMenu();

private:
    void vrInput();
    void flatInput();
    void apply();
    void logMovement();
};

class LocoMainMini_v3 : public BaseVRLocomotion {
public:
    engine::Ref<engine::GameObject> mainGui;
    engine::Ref<engine::GameObject> laserPointer;
    engine::Vector2 thumbstickInput{0, 0};
    float triggerInput = 0;
    bool jumpPressed = false;
    engine::Vector3 lastMoveDirection{0, 0, 0};
    float lastLogTime = 0;
    float logInterval = 0.5f;
    bool wasGrounded = false;
    bool guiPositioned = false;
    bool verboseGroundedLogging = false;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void SetMenuState(bool menuActive) override;
    void OnReturnToMainStarted() override;

private:
    void vrInput();
    void flatInput();
    void apply();
};

// The enable step both hub variants share: the creation step again, the laser found by
// name and hidden, and layers 0 and 4 no longer colliding.
void HubLocomotionEnable(BaseVRLocomotion& loco, engine::Ref<engine::GameObject>& laserPointer);

}  // namespace museum
