#pragma once
// A lift with a call button: the button's trigger tells `LiftStatus` whether something
// stands on it; `LiftUp` closes its cage, raises its plateau 12 m, opens the cage and blows
// up its kick sphere to push the visitor off, then drops back once the button is free.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics_events.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"

namespace museum {

// The call button's state, shared by every lift of the scene.
class LiftStatus {
public:
    static inline bool buttonCollIn = false;    // something is on the call button
    static inline bool buttonCollOut = false;   // nothing is on it (true once a button started)
};

class CollideLiftButton : public engine::Component, public engine::PhysicsEvents {
public:
    float onTime = 0;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

class LiftUp : public engine::Component {
public:
    bool debugForceMode = false;   // "Force collisions without player": keeps its own button fields
    engine::Ref<engine::GameObject> cage;         // "Cage"
    engine::Ref<engine::GameObject> plateau;      // "Moving Plateau"
    engine::Ref<engine::GameObject> kickSphere;   // "KickSphere"
    float kickScaleMin = 0.05f;
    float kickScaleMax = 8;
    float LiftSpeed = 8;   // metres, or scale units, per second
    float kickScale = 0;
    float speed = 0;
    float yMin = 0;
    float yMax = 0;
    engine::Vector3 plateauPos{0, 0, 0};
    int liftProgress = 0;
    engine::Ref<engine::GameObject> touchButton;   // "Button in Lift"
    std::shared_ptr<engine::Material> matCageOn;
    std::shared_ptr<engine::Material> matCageOff;
    engine::Ref<engine::Renderer> buttonRender;
    bool buttonCollIn = false;
    bool buttonCollOut = true;
    engine::Ref<engine::GameObject> go;     // the player object
    engine::Ref<engine::Rigidbody> rb;      // its rigid body

    void Start() override;
    void Update() override;

private:
    void setCage(bool on);
};

}  // namespace museum
