/*
 * Runs a lift as a state machine driven by a button's trigger volume. CollideLiftButton writes the
 * shared LiftStatus flags, and LiftUp copies them each frame and steps liftProgress from 0 to 4:
 * idle, button entered, rising, kick sphere growing, waiting to reset. Positions are applied
 * before the state step, so a change shows on the following frame.
 */
#include "frame/doors/lift.hpp"

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "frame/doors/doors.hpp"
#include "frame/records/vodavi.hpp"

namespace museum {

using namespace engine;

void CollideLiftButton::Start() {
    // The flags live in LiftStatus and not in this object, so they are set to "not touched" here
    // and not left at whatever they held.
    LiftStatus::buttonCollIn = false;
    LiftStatus::buttonCollOut = true;
}

void CollideLiftButton::OnTriggerEnter(Collider* other) {
    LiftStatus::buttonCollIn = true;
    LiftStatus::buttonCollOut = false;
    Debug::Log("Button Enter + " + ColliderText(other));
}

void CollideLiftButton::OnTriggerExit(Collider* other) {
    LiftStatus::buttonCollIn = false;
    LiftStatus::buttonCollOut = true;
    Debug::Log("Button Exit + " + ColliderText(other));
}

void LiftUp::Start() {
    // Tries the XR rig first and falls back to the other player object. Without a Rigidbody the
    // lift still runs and only the final push is skipped.
    GameObject* player = GameObject::Find("XR Origin (XR Rig)");
    if (!player) player = GameObject::Find("PlayerController");
    go = player;
    rb = player ? player->GetComponent<Rigidbody>() : nullptr;
    if (!rb) Debug::LogWarning("LiftUp: No Rigidbody found on player object");
    if (cage) {
        yMin = cage->transform()->position().y;
        plateauPos = cage->transform()->position();
    } else {
        // Without its cage the lift works from where it stands.
        Debug::LogWarning("[LiftUp] cage not assigned: the lift rises from its own place");
        yMin = transform()->position().y;
        plateauPos = transform()->position();
    }
    // The travel is 12 units from the starting height: a cage at height 2 gives a top of 14.
    yMax = yMin + 12;
    if (plateau) plateau->transform()->setPosition(plateauPos);
    kickScale = 0.1f;
    if (touchButton) buttonRender = touchButton->GetComponent<Renderer>();
}

// Switches the cage's object, collider and material together. An unassigned material leaves the
// current one in place.
void LiftUp::setCage(bool on) {
    GameObject* c = cage.get();
    if (!c) return;
    c->SetActive(on);
    if (auto* col = c->GetComponent<Collider>()) col->setEnabled(on);
    if (auto* r = c->GetComponent<Renderer>()) {
        const auto& m = on ? matCageOn : matCageOff;
        if (m) r->setSharedMaterial(m);
    }
}

void LiftUp::Update() {
    // In debug mode the two flags keep the values set on this component, so the lift can be driven
    // without its button.
    if (!debugForceMode) {
        buttonCollIn = LiftStatus::buttonCollIn;
        buttonCollOut = LiftStatus::buttonCollOut;
    }
    if (plateau) plateau->transform()->setPosition(plateauPos);
    if (kickSphere) {
        kickSphere->transform()->setPosition(plateauPos);
        kickSphere->transform()->setLocalScale({kickScale, kickScale, kickScale});
    }
    FormatTo(Vodavi::debAddTxt[16], "Lift Progress:{0} CageActive:{1} BtnIn:{2} BtnOut:{3}", liftProgress,
             cage && cage->activeInHierarchy(), buttonCollIn, buttonCollOut);
    const float dt = Time::deltaTime();
    switch (liftProgress) {
        case 0:
            setCage(false);
            kickScale = kickScaleMin;
            plateauPos.y = yMin;
            if (buttonCollIn) liftProgress = 1;
            break;
        case 1:
            setCage(true);
            plateauPos.y = yMin;
            // The rise begins only after the button has been left again, not on the first touch.
            if (buttonCollOut) liftProgress = 2;
            break;
        case 2:
            // Scaled by the frame time, so the speed does not depend on the frame rate.
            plateauPos.y += LiftSpeed * dt;
            if (plateauPos.y >= yMax) liftProgress = 3;
            break;
        case 3:
            setCage(false);
            kickScale += LiftSpeed * dt;
            if (kickScale > kickScaleMax) {
                // The state changes in the same branch, so the force is applied for a single frame
                // per ride.
                if (rb) rb->AddForce(transform()->forward());
                liftProgress = 4;
            }
            break;
        case 4:
            // Going back to 0 returns the platform to yMin in one step; there is no ride down.
            if (buttonCollOut) liftProgress = 0;
            break;
        default:
            // An unexpected value restarts the cycle from idle.
            liftProgress = 0;
            break;
    }
}

}  // namespace museum
