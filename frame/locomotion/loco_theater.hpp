#pragma once
// The theater's movement: flat walking at one speed, no jump, no gravity.
#include "frame/locomotion/base_vr_locomotion.hpp"

namespace ZELM::Locomotion {

class LocoTheaterV4 : public museum::BaseVRLocomotion {
public:
    // Movement Settings
    float moveSpeed = 3;   // m/s
    bool enableMouseLook = true;
    engine::Vector2 moveInput{0, 0};

    void Awake() override;
    void Update() override;
};

}  // namespace ZELM::Locomotion
