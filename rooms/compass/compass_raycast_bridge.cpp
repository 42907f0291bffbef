/*
 * Casts one ray per frame from the laser or the mouse and turns what it meets into enter, exit and
 * click calls on the quarks. Update first finds the ray, then publishes the pointer position, then
 * settles hover changes, and handles the press last, so a click reaches a quark that has already
 * been entered.
 */
#include "rooms/compass/compass_raycast_bridge.hpp"

#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/xr/xr.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/laser/pointer_ray.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_quark.hpp"

namespace museum {

using namespace engine;

namespace {
// The pointer rests on a menu panel (mouse or laser, as the panels' input module saw it this
// frame): what lies behind the panel is not pointed at.
bool PointerOnPanel() {
    const ui::EventSystem* events = ui::EventSystem::current();
    return events && events->IsPointerOverGameObject();
}
}  // namespace

void CompassRaycastBridge::Awake() { _instance = this; }

void CompassRaycastBridge::OnDestroy() {
    // An older bridge destroyed after a newer one woke must not clear the newer one's
    // registration.
    if (_instance == this) _instance = nullptr;
}

xr::XRRayInteractor* CompassRaycastBridge::GetLaser() { return pointer::FindLaser(_laser, _nextLaserSearchFrame); }

Transform* CompassRaycastBridge::ResolveLaserOrigin() {
    // An origin set by hand comes first, then the laser's own, and this object's transform serves
    // when there is no laser.
    if (Transform* t = rayOrigin.get()) return t;
    if (xr::XRRayInteractor* l = GetLaser()) return l->rayOrigin();
    return transform();
}

void CompassRaycastBridge::Update() {
    if (!CompassController::Instance()) return;
    const bool xrActive = xr::XRSettings::isDeviceActive();
    Vector3 origin, direction;
    if (xrActive) {
        const Transform* t = ResolveLaserOrigin();
        origin = t->position();
        direction = Normalized(t->forward());
    } else {
        const Camera* cam = Camera::main();
        if (!cam) return;
        const Mouse* mouse = Mouse::current();
        const Ray ray = cam->ScreenPointToRay(mouse ? mouse->position() : Vector2(0, 0));
        origin = ray.origin;
        direction = ray.direction;
    }

    CompassQuark* quark = nullptr;
    RaycastHit hit;
    // When the ray meets nothing, the arrows still get a point 8 units along it by default.
    Vector3 point = origin + direction * previewFallbackDistance;
    if (Physics::Raycast(origin, direction, hit, maxDistance, compassLayer)) {
        point = hit.point;
        // A panel under the pointer blocks the quark but not the position, which stays at the hit
        // behind the panel.
        if (hit.collider && !PointerOnPanel()) quark = hit.collider->GetComponent<CompassQuark>();
    }
    _pointerWorldPos = point;
    _hasPointer = true;

    if (quark != _last.get()) {
        // The old quark is left before the new one is entered, so the arrow manager hears the exit
        // first and the new hover is what remains.
        if (CompassQuark* last = _last.get()) last->OnRaycastExit();
        if (quark) quark->OnRaycastEnter();
        _last = quark;
    }

    bool pressed;
    if (xrActive) {
        pressed = ZELMInputSystem::ZELMInput::Get(ZELMInputSystem::Button::PrimaryIndexTrigger);
    } else {
        const Mouse* mouse = Mouse::current();
        pressed = mouse && mouse->isPressed(MouseButton::Left);
    }
    if (!pressed) {
        _triggerHeld = false;
        return;
    }
    // The flag is set just when a click goes out, so a press begun on empty space can still click
    // the first quark it is dragged onto.
    if (_triggerHeld || !quark) return;
    _triggerHeld = true;
    quark->OnRaycastClick();
}

}  // namespace museum
