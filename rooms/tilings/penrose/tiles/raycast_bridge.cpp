/*
 * Each frame builds one ray, resolves it to a click target or none, reports exit and enter when
 * the target changed, and then handles the press. That order means a target has been entered
 * before it is clicked. The last target and the held flag carry over between frames and decide
 * what counts as a change or a new press.
 */
#include "rooms/tilings/penrose/tiles/raycast_bridge.hpp"

#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/xr/xr.hpp"
#include "frame/laser/pointer_ray.hpp"
#include "rooms/tilings/penrose/tiles/click_target.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"

namespace museum::RizezOvorido {

void RizezOvoridoRaycastBridge::Update() {
    const bool vr = engine::xr::XRSettings::isDeviceActive();
    engine::Ray ray;
    if (vr) {
        ray = pointer::PointerRay(*this, rayOrigin.get(), laser_, nextLaserSearchFrame_);
    } else {
        engine::ui::EventSystem* events = engine::ui::EventSystem::current();
        if (events && events->IsPointerOverGameObject()) {
            if (RizezOvoridoClickTarget* last = lastHit_.get()) last->OnRaycastExit();
            lastHit_ = nullptr;
            triggerHeld_ = false;
            return;
        }
        const engine::Camera* cam = engine::Camera::main();
        if (!cam) return;
        const engine::Mouse* mouse = engine::Mouse::current();
        ray = cam->ScreenPointToRay(mouse ? mouse->position() : engine::Vector2(0, 0));
    }

    // A press is resolved against the colliders of the tiling as it is drawn.
    if (pointer::ClickHeld(vr) && !triggerHeld_) RizezOvoridoTilesController::SettleAllColliders();
    RizezOvoridoClickTarget* target = nullptr;
    engine::RaycastHit hit;
    // A ray without direction counts as a miss, so the previous target still gets its exit below.
    // A collider without a click target also yields none, yet it blocks the targets behind it.
    if (engine::SqrMagnitude(ray.direction) > 0 && engine::Physics::Raycast(ray, hit, maxDistance, clickLayer) &&
        hit.collider)
        target = hit.collider->GetComponent<RizezOvoridoClickTarget>();

    if (target != lastHit_.get()) {
        if (RizezOvoridoClickTarget* last = lastHit_.get()) last->OnRaycastExit();
        if (target) target->OnRaycastEnter();
        lastHit_ = target;
    }

    if (!pointer::ClickHeld(vr)) {
        triggerHeld_ = false;
    } else if (!triggerHeld_ && target) {
        triggerHeld_ = true;
        target->OnRaycastClick();
    }
}

}  // namespace museum::RizezOvorido
