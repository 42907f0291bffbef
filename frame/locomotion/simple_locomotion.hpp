#pragma once
// A small stand-alone walker on a character controller: stick or arrows / W A S D; in VR the
// stick's x both strafes and turns. It ignores all input while the Tonnetz ride runs. In flat
// mode Escape loads the hub two seconds later, as in the rooms of the other walkers.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/render/camera.hpp"

namespace museum {

class SimpleLocomotionV3 : public engine::Component {
public:
    float moveSpeed = 2;      // m/s
    float rotateSpeed = 60;   // degrees per second
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<engine::Camera> _mainCamera;
    float returnDelay = 2;          // seconds from Escape to the hub
    bool returningToMain = false;
    float returnToMainTime = 0;

    void Start() override;
    void Update() override;
};

}  // namespace museum
