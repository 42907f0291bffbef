#include "editions/compass/apk_compass_touch_input.hpp"

#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_quark.hpp"

namespace museum {

using namespace engine;

namespace {

// The primary touch: the first finger of the screen that is still down.
const Touch* PrimaryTouch() {
    Touchscreen* ts = Touchscreen::current();
    if (!ts) return nullptr;
    for (const Touch& t : ts->touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

bool OverInterface(const Touch& touch) {
    const ui::EventSystem* events = ui::EventSystem::current();
    return events && events->IsPointerOverGameObject(touch.fingerId);
}

}  // namespace

void Apk_CompassTouchInput::Update() {
    const Camera* cam = Camera::main();
    if (!CompassController::Instance() || !cam) return;
    const Touch* touch = PrimaryTouch();
    if (!touch) {
        UpdateHover(nullptr);
        _clickHeld = false;
        return;
    }
    if (OverInterface(*touch)) {
        UpdateHover(nullptr);
        _clickHeld = true;
        return;
    }
    CompassQuark* quark = nullptr;
    RaycastHit hit;
    if (Physics::Raycast(cam->ScreenPointToRay(touch->position), hit, maxDistance, compassLayer) && hit.collider)
        quark = hit.collider->GetComponent<CompassQuark>();
    UpdateHover(quark);
    if (quark && !_clickHeld) {
        _clickHeld = true;
        quark->OnRaycastClick();
    }
}

void Apk_CompassTouchInput::UpdateHover(CompassQuark* q) {
    if (q == _lastHit.get()) return;
    if (CompassQuark* last = _lastHit.get()) last->OnRaycastExit();
    if (q) q->OnRaycastEnter();
    _lastHit = q;
}

}  // namespace museum
