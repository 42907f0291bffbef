/*
 * Turns the pointer ray into hover and click calls on a MiniOstrel. Update casts the ray, reads
 * the pitch class from the name of the ball it hits and compares it with that of the frame before,
 * so the widget hears only of changes; the button is then handled for the ball under the ray.
 */
#include "rooms/orbifold/ostrel_raycast_bridge.hpp"

#include <charconv>

#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/xr/xr.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/widgets/mini_ostrel.hpp"
#include "frame/laser/pointer_ray.hpp"

namespace Orbifold {

int OstrelRaycastBridge::PitchClassFromBallName(std::string_view name) {
    if (name.empty()) return -1;
    std::string_view rest;
    if (name.starts_with("Ball_"))
        rest = name.substr(5);
    else if (name.starts_with("GrayBall_"))
        rest = name.substr(9);
    else
        return -1;
    if (rest.empty()) return -1;
    int value = -1;
    const char* end = rest.data() + rest.size();
    // The number must fill the rest of the name: "Ball_7" gives 7, while "Ball_7x" and "Ball_12"
    // give −1.
    auto [ptr, ec] = std::from_chars(rest.data(), end, value);
    if (ec != std::errc() || ptr != end) return -1;
    return value >= 0 && value < 12 ? value : -1;
}

engine::xr::XRRayInteractor* OstrelRaycastBridge::GetLaser() {
    return museum::pointer::FindLaser(_laser, _nextLaserSearchFrame);
}

// Tells whether the button is down now, not whether it has just gone down; Update makes single
// clicks of it with _triggerHeld.
bool OstrelRaycastBridge::GetTriggerDown() const {
    if (engine::xr::XRSettings::isDeviceActive())
        return ZELMInputSystem::ZELMInput::Get(ZELMInputSystem::Button::PrimaryIndexTrigger);
    const engine::Mouse* mouse = engine::Mouse::current();
    return mouse && mouse->isPressed(engine::MouseButton::Left);
}

void OstrelRaycastBridge::Update() {
    MiniOstrel* widget = miniOstrel.get();
    if (!widget) return;
    const engine::Ray ray = museum::pointer::PointerRay(*this, rayOrigin.get(), _laser, _nextLaserSearchFrame);
    int pc = -1;
    engine::RaycastHit hit;
    // Only this widget's balls: the room's other ring widgets share the layer.
    if (engine::Physics::Raycast(ray, hit, maxDistance, ostrelLayer) && hit.collider &&
        hit.collider->transform()->IsChildOf(widget->transform()))
        pc = PitchClassFromBallName(hit.collider->gameObject()->name());

    if (pc != _lastHitPc) {
        // Exit comes before enter: going straight from ball 3 to ball 7 calls exit(3), then
        // enter(7). The −1 for no ball is not passed on.
        if (_lastHitPc != -1) widget->OnBallHoverExit(_lastHitPc);
        if (pc != -1) widget->OnBallHoverEnter(pc);
        _lastHitPc = pc;
    }

    if (GetTriggerDown()) {
        if (pc == -1 || _triggerHeld) return;
        // Blocks further clicks until release, even if the ray moves on to another ball.
        _triggerHeld = true;
        widget->OnBallClick(pc);
    } else {
        _triggerHeld = false;
    }
}

}  // namespace Orbifold
