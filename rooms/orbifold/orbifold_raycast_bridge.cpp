/*
 * Turns each frame's ray and trigger into enter, exit, press and release calls on the interaction
 * manager. Update remembers the last chord hit and whether a press is running, and only
 * differences from these are passed on; -1 stands for no chord.
 */
#include "rooms/orbifold/orbifold_raycast_bridge.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "frame/input/zelm_input.hpp"
#include "rooms/orbifold/chord_interaction_manager.hpp"
#include "rooms/orbifold/orbifold_renderer.hpp"
#include "frame/laser/pointer_ray.hpp"

namespace museum {

bool OrbifoldRaycastBridge::GetTriggerDown() {
    return ZELMInputSystem::ZELMInput::Get(ZELMInputSystem::Button::PrimaryIndexTrigger);
}

engine::xr::XRRayInteractor* OrbifoldRaycastBridge::GetLaser() {
    return pointer::FindLaser(_laser, _nextLaserSearchFrame);
}

engine::Transform* OrbifoldRaycastBridge::ResolveLaserOrigin() {
    if (engine::Transform* t = rayOrigin.get()) return t;
    if (engine::xr::XRRayInteractor* l = GetLaser()) return l->rayOrigin();
    return transform();
}

void OrbifoldRaycastBridge::Update() {
    const engine::Ray ray = pointer::PointerRay(*this, rayOrigin.get(), _laser, _nextLaserSearchFrame);
    int id = -1;
    const OrbifoldRenderer* renderer = OrbifoldRenderer::Instance;
    engine::RaycastHit hit;
    if (renderer && engine::Physics::Raycast(ray, hit, maxDistance, chordLayer) && hit.collider)
        id = renderer->GetNodeId(hit.collider->gameObject());

    ChordInteractionManager* manager = ChordInteractionManager::Instance;
    // The old chord is left before the new one is entered: sliding straight from 3 to 7 sends exit
    // 3, then enter 7.
    if (id != _lastHitChordId) {
        if (manager && _lastHitChordId != -1) manager->OnPointerExit(_lastHitChordId);
        if (manager && id != -1) manager->OnPointerEnter(id);
        _lastHitChordId = id;
    }

    if (GetTriggerDown()) {
        // A press starts only over a chord; while it runs, holding the trigger sends nothing more.
        if (id == -1 || _triggerHeld) return;
        _triggerHeld = true;
        if (manager) manager->OnPointerPress(id);
    } else if (_triggerHeld) {
        _triggerHeld = false;
        if (!manager) return;
        // The release carries the chord under the ray now, which may differ from the pressed one.
        if (id != -1)
            manager->OnPointerRelease(id);
        else
            manager->ClearPressState();  // let go over empty space: the press is cancelled
    }
}

}  // namespace museum
