/*
 * Works out where the user should stand for a projection mode and takes them there.
 * `PlaceObserverForMode` gets the pose from `TryComputeDefaultPose` and hands it to
 * `MoveObserverTo`, which shifts the whole rig until the user's camera is on the target. The
 * tiling factor is told of the placement only once that has worked. In plane mode the pose also
 * depends on the viewpoint last given to `Publish`, so that call has to come first.
 */
#include "rooms/tilings/penrose/tiles/observer_placement.hpp"

#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/xr/rig.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"

namespace museum::RizezOvorido {

namespace {
// The single published viewpoint, shared by the whole process; a later `Publish` replaces it.
engine::Ref<IHatPlaneViewpoint> s_hatViewpoint;

bool InHierarchyOf(const engine::Transform* t, const engine::Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}
}  // namespace

IHatPlaneViewpoint* IHatPlaneViewpoint::Active() { return s_hatViewpoint.get(); }
void IHatPlaneViewpoint::Publish(IHatPlaneViewpoint* viewpoint) { s_hatViewpoint = viewpoint; }

engine::xr::XROrigin* RizezOvoridoObserverPlacement::FindRig() {
    return engine::FindObjectOfType<engine::xr::XROrigin>();
}

engine::Camera* RizezOvoridoObserverPlacement::FindUserCamera(engine::xr::XROrigin* rig) {
    engine::Camera* main = engine::Camera::main();
    if (!rig) return main;
    // The main camera is preferred only when it hangs under the rig, since moving the rig would
    // not carry any other. Next comes the first enabled camera of the rig, and last the main
    // camera wherever it is.
    if (main && InHierarchyOf(main->transform(), rig->transform())) return main;
    for (engine::Camera* cam : rig->GetComponentsInChildren<engine::Camera>())
        if (cam->isActiveAndEnabled()) return cam;
    return main;
}

bool RizezOvoridoObserverPlacement::MoveObserverTo(const engine::Vector3& target, const engine::Quaternion& rotation,
                                                   engine::Vector3& cameraAfter) {
    cameraAfter = engine::Vector3(0);
    engine::xr::XROrigin* rig = FindRig();
    engine::Camera* camera = FindUserCamera(rig);
    if (!camera) return false;
    if (!rig) {
        camera->transform()->setPosition(target);
        camera->transform()->setRotation(rotation);
    } else {
        // The turn must come before the move: it swings a camera that stands off the rig's origin,
        // so an offset measured earlier would miss the target.
        if (auto* loco = rig->GetComponent<BaseVRLocomotion>())
            loco->AlignMouseLookToRotation(rotation);
        else
            rig->transform()->setRotation(rotation);
        engine::Transform* root = rig->transform();
        // Shifts the rig by what the camera still lacks. With the rig at the origin, the camera at
        // (0, 1.6, 0) and the target (0, 0, -5), the rig goes to (0, -1.6, -5).
        root->setPosition(root->position() + (target - camera->transform()->position()));
    }
    cameraAfter = camera->transform()->position();
    return true;
}

bool RizezOvoridoObserverPlacement::TryComputeDefaultPose(ProjectionMode mode, engine::Vector3& position,
                                                          engine::Quaternion& rotation) {
    position = engine::Vector3(0);
    rotation = engine::QuaternionIdentity();
    switch (mode) {
        case ProjectionMode::Plane: {
            IHatPlaneViewpoint* hat = IHatPlaneViewpoint::Active();
            // Without a shown viewpoint the observer stands 1 above the origin, unturned.
            if (!hat || !hat->IsShown()) {
                position = {0, 1, 0};
                return true;
            }
            const float height = hat->PlaneObserverHeight();
            // `d` is how far to step back so that a gaze lowered by `pitch` from `height` meets
            // the origin: height 2 at 45 degrees gives 2, hence the position (0, 2, -2). Up to 0.5
            // degrees it stays 0, because the distance grows without limit as the pitch nears
            // zero; height 2 at 0.5 degrees would already need about 229.
            float pitch = hat->PlaneObserverPitch(), d = 0;
            if (pitch < 0) {
                pitch = 0;
            } else if (pitch > 89) {
                pitch = 89;
                d = height / std::tan(89 * engine::Mathf::Deg2Rad);
            } else if (pitch > 0.5f) {
                d = height / std::tan(pitch * engine::Mathf::Deg2Rad);
            }
            position = {0, height, -d};
            rotation = engine::Euler(pitch, 0, 0);
            return true;
        }
        case ProjectionMode::Cylinder: position = {0, 0, -5}; return true;
        case ProjectionMode::Sphere: position = {0, -4, 0}; return true;
        case ProjectionMode::PlaneVertical: position = {0, 0, -10}; return true;
    }
    // Reached only by a value outside the enum; position and rotation then hold zero and identity.
    return false;
}

bool RizezOvoridoObserverPlacement::PlaceObserverForMode(TilingFactor* f, ProjectionMode mode, engine::Vector3& target,
                                                         engine::Vector3& cameraAfter) {
    target = cameraAfter = engine::Vector3(0);
    engine::Quaternion rotation;
    // Ends before anything is moved when there is no factor or no pose for the mode.
    if (!f || !TryComputeDefaultPose(mode, target, rotation)) return false;
    if (!MoveObserverTo(target, rotation, cameraAfter)) {
        engine::Debug::LogWarning(engine::Format(
            "[RizezOvoridoObserverPlacement] {0}: no user camera found (no XR Origin camera and no Camera.main) — observer NOT placed. Target was {1}.",
            mode, target));
        return false;
    }
    // Marked only after the move succeeded, so a missing camera leaves the mode unmarked.
    f->MarkObserverPlaced(mode, true);
    engine::xr::XROrigin* rig = FindRig();
    const std::string rigText =
        rig ? engine::Format("'{0}' at {1}", rig->gameObject()->name(), rig->transform()->position())
            : std::string("none — plain camera moved directly");
    // The error is the distance between the wanted and the reached camera position, read back
    // after the move.
    engine::Debug::Log(engine::Format(
        "[RizezOvoridoObserverPlacement] {0}: camera target={1}, camera actual={2} (error {3:G4}), rig={4}, rig rotation=identity.",
        mode, target, cameraAfter, engine::Distance(target, cameraAfter), rigText));
    return true;
}

bool RizezOvoridoObserverPlacement::PlaceObserverForMode(TilingFactor* f, ProjectionMode mode) {
    engine::Vector3 target, cameraAfter;
    return PlaceObserverForMode(f, mode, target, cameraAfter);
}

}  // namespace museum::RizezOvorido
