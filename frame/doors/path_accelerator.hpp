#pragma once
// Guided rides: a volume that eases the shared path speed factor (`Vodavi::pathAccelerator`,
// which the path follower multiplies its speed by) to its goal times the factor in force
// when the ride entered. Accelerators passed one after another multiply.
#include "engine/core/component.hpp"
#include "engine/physics/physics_events.hpp"

namespace museum {

class PathAccelerator : public engine::Component, public engine::PhysicsEvents {
public:
    float goalSpeed = 1;          // "3 -> Path speed x3 within n sec"
    float timeToGoalSpeed = 2;    // "n sec to reach goal speed"
    float pathAccelerator = 1;    // this accelerator's own factor
    float lastAccelerator = 1;    // the shared factor when the ride entered
    bool processingSpeed = false;
    float onSpeedTime = 0;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace museum
