/*
 * Tracks the pointer that last announced itself and tells listeners, through two shared events,
 * when pointers come and go. When the current one withdraws there is none: an earlier pointer is
 * not put back.
 */
#include "engine/xr/laser_pointer.hpp"

namespace engine::xr {

namespace {
LaserPointer* s_current = nullptr;
}

LaserPointer* LaserPointer::Current() { return s_current; }

Event<LaserPointer*>& LaserPointer::Registered() {
    static Event<LaserPointer*> e;
    return e;
}

Event<LaserPointer*>& LaserPointer::Unregistered() {
    static Event<LaserPointer*> e;
    return e;
}

void LaserPointer::ApplyKind() {
    const bool eye = kind == PointerKind::Eye;
    if (laser && laser->activeSelf() == eye) laser->SetActive(!eye);
    if (gaze && gaze->activeSelf() != eye) gaze->SetActive(eye);
}

void LaserPointer::announce() {
    s_current = this;
    Registered().invoke(this);
}

void LaserPointer::withdraw() {
    if (s_current == this) s_current = nullptr;
    Unregistered().invoke(this);
}

void LaserPointer::OnEnable() { announce(); }
void LaserPointer::Start() { announce(); }
void LaserPointer::OnDisable() { withdraw(); }
void LaserPointer::OnDestroy() {
    // Withdraws only while still current, so a pointer that OnDisable already withdrew is not
    // reported twice.
    if (s_current == this) withdraw();
}

}  // namespace engine::xr
