/*
 * Gives the room's bridges one world-space ray and one click state, from the controller or the
 * mouse. The caller owns the remembered laser and the next search frame, so separate callers keep
 * separate search schedules and nothing is shared here.
 */
#include "frame/laser/pointer_ray.hpp"

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/xr/xr.hpp"
#include "frame/input/zelm_input.hpp"

namespace museum::pointer {

using engine::xr::XRRayInteractor;

XRRayInteractor* FindLaser(engine::Ref<XRRayInteractor>& laser, int& nextSearchFrame) {
    if (XRRayInteractor* known = laser.get()) return known;
    const int frame = engine::Time::frameCount();
    // A failed search also moves the next one on: after a miss at frame 100, calls up to frame 129
    // return null without walking the interactors, and frame 130 looks again.
    if (frame < nextSearchFrame) return nullptr;
    nextSearchFrame = frame + kLaserSearchInterval;
    XRRayInteractor* chosen = nullptr;
    for (XRRayInteractor* it : XRRayInteractor::ActiveInteractors()) {
        if (it->handedness == engine::xr::InteractorHandedness::Right) {
            chosen = it;
            break;
        }
        chosen = it;
    }
    laser = chosen;
    return chosen;
}

bool ClickHeld(bool vr) {
    if (vr) return ZELMInputSystem::ZELMInput::Get(ZELMInputSystem::Button::PrimaryIndexTrigger);
    const engine::Mouse* mouse = engine::Mouse::current();
    return mouse && mouse->isPressed(engine::MouseButton::Left);
}

engine::Ray PointerRay(const engine::Component& self, engine::Transform* rayOrigin,
                       engine::Ref<XRRayInteractor>& laser, int& nextSearchFrame) {
    if (engine::xr::XRSettings::isDeviceActive()) {
        engine::Transform* origin = rayOrigin;
        // An override skips the laser search. Without either, the component's own transform
        // supplies the ray, so the caller gets one even before a laser exists.
        if (!origin)
            if (XRRayInteractor* l = FindLaser(laser, nextSearchFrame)) origin = l->rayOrigin();
        if (!origin) origin = self.transform();
        return engine::Ray(origin->position(), origin->forward());
    }
    if (const engine::Camera* cam = self.GetComponent<engine::Camera>()) {
        const engine::Mouse* mouse = engine::Mouse::current();
        return cam->ScreenPointToRay(mouse ? mouse->position() : engine::Vector2(0, 0));
    }
    return engine::Ray(self.transform()->position(), self.transform()->forward());
}

}  // namespace museum::pointer
