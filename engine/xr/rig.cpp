/*
 * Resolves where a hand's ray starts, lists the usable interactors, and keeps an interactable's
 * selection state in step with its enter and exit events.
 */
#include "engine/xr/rig.hpp"

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"

namespace engine::xr {

Transform* XRRayInteractor::rayOrigin() const {
    if (Transform* t = rayOriginTransform.get()) return t;
    return transform();
}

std::vector<XRRayInteractor*> XRRayInteractor::ActiveInteractors() {
    std::vector<XRRayInteractor*> out;
    for (auto* r : FindObjectsOfType<XRRayInteractor>(false))
        if (r->isActiveAndEnabled()) out.push_back(r);
    return out;
}

void XRInteractable::Select(XRRayInteractor* by) {
    if (!isActiveAndEnabled()) return;
    // Selecting again first raises selectExited for the former interactor, so enter and exit
    // events stay paired.
    if (selected_) Deselect();
    selected_ = true;
    selectedBy_ = by;
    selectEntered.invoke(SelectEventArgs{by, this});
}

void XRInteractable::Deselect() {
    if (!selected_) return;
    XRRayInteractor* by = selectedBy_.get();   // null when that interactor is gone
    // State is cleared before the event, so a handler sees the object as unselected.
    selected_ = false;
    selectedBy_ = nullptr;
    selectExited.invoke(SelectEventArgs{by, this});
}

}  // namespace engine::xr
