/*
 * Builds the visitor's object tree: a root with body and records, a camera offset below it, the
 * camera and both hands below that, and the laser on the right hand. CreatePlayerRig assembles the
 * parts from the top down, because later ones need earlier ones as parents, and returns them in a
 * PlayerRig. CreatePlayerRigAtViewpoint wraps it to take over the pose and look of a camera
 * already in the scene, which it then retires.
 */
#include "frame/rig/player_rig.hpp"

#include <cmath>

#include "engine/core/engine.hpp"

#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/xr/xr.hpp"
#include "frame/dev/dev_tools.hpp"
#include "frame/rig/exit_on_x_button.hpp"
#include "frame/records/vodavi.hpp"

namespace museum {

using namespace engine;

namespace {

// A hand: tracked in a headset, resting beside the body in flat mode.
GameObject* makeHand(const char* name, Transform* parent, xr::InteractorHandedness side, float x) {
    GameObject* hand = GameObject::Create(name, parent);
    // The parent is the camera offset, not the camera, so turning the head does not swing the
    // hands. The sign of x puts the hand left or right.
    hand->transform()->setLocalPosition({x, -0.45f, 0.35f});
    hand->AddComponent<xr::XRRayInteractor>()->handedness = side;
    return hand;
}

// The pointer's laser: "Laser" (hidden until a menu asks for it) holding the "Beam" line
// that the kit's pointer stretches from the hand.
GameObject* makeLaser(Transform* hand) {
    // Two objects give two independent switches: menus toggle "Laser" as a whole, while
    // HeadsetOnlyBeam toggles only the line on "Beam".
    GameObject* laser = GameObject::Create(kLaserName, hand);
    GameObject* beam = GameObject::Create("Beam", laser->transform());
    auto* line = beam->AddComponent<LineRenderer>();
    line->setStartWidth(0.004f);
    line->setEndWidth(0.002f);
    line->setStartColor({0.35f, 0.8f, 1.0f, 1});
    line->setEndColor({0.35f, 0.8f, 1.0f, 0.2f});
    line->setPositionCount(2);
    beam->AddComponent<HeadsetOnlyBeam>();
    laser->SetActive(false);
    return laser;
}

}  // namespace

// Notes in hidden_ that the line was switched off here. When XR comes back, only such a line is
// switched on again; one that was already disabled by other code stays disabled.
void HeadsetOnlyBeam::apply() {
    auto* line = GetComponent<LineRenderer>();
    if (!line) return;
    const bool vr = xr::XRSettings::enabled();
    if (!vr && line->enabled()) {
        line->setEnabled(false);
        hidden_ = true;
    } else if (vr && hidden_) {
        line->setEnabled(true);
        hidden_ = false;
    }
}

PlayerRig CreatePlayerRig(const Vector3& position, const Quaternion& rotation) {
    PlayerRig rig;
    rig.root = GameObject::Create(kRigName);
    rig.root->setTag("Player");
    rig.root->transform()->setPositionAndRotation(position, rotation);
    rig.origin = rig.root->AddComponent<xr::XROrigin>();

    rig.controller = rig.root->AddComponent<CharacterController>();
    rig.controller->setRadius(0.3f);
    rig.controller->setHeight(1.8f);
    // Half the height of 1.8, so the capsule's foot is at the root's origin and the root's
    // position is floor level.
    rig.controller->setCenter({0, 0.9f, 0});
    rig.vodavi = rig.root->AddComponent<Vodavi>();
    rig.root->AddComponent<xr::InputActionManager>()->actionAssets = {
        Assets::Get<xr::InputActionAsset>(kRigActionsName)};

    rig.cameraOffset = GameObject::Create(kCameraOffsetName, rig.root->transform());
    // The camera has no local offset of its own, so this alone sets the starting eye height above
    // the root.
    rig.cameraOffset->transform()->setLocalPosition({0, rig.origin->cameraYOffset, 0});

    GameObject* cam = GameObject::Create("Main Camera", rig.cameraOffset->transform());
    cam->setTag("MainCamera");
    rig.camera = cam->AddComponent<Camera>();
    rig.camera->nearClipPlane = 0.05f;

    rig.origin->cameraFloorOffsetObject = rig.cameraOffset;
    rig.origin->camera = rig.camera;

    Transform* offset = rig.cameraOffset->transform();
    rig.leftHand = makeHand("Left Controller", offset, xr::InteractorHandedness::Left, -0.2f);
    rig.rightHand = makeHand("Right Controller", offset, xr::InteractorHandedness::Right, 0.2f);
    rig.laser = makeLaser(rig.rightHand->transform());
    // The name must match the one given in makeLaser, since the result is used without a test.
    rig.beam = rig.laser->transform()->Find("Beam")->gameObject()->GetComponent<LineRenderer>();
    rig.pointer = rig.rightHand->AddComponent<ui::kit::VRPointer>();
    // The pointer is given the beam itself, not its "Laser" parent.
    rig.pointer->laserObject = rig.beam->gameObject();
    // The long press home works wherever the visitor stands, and so does the debug overlay.
    PlaceExitOnXButton();
    PlaceDebugOverlay();
    return rig;
}

PlayerRig CreatePlayerRigAtViewpoint() {
    // Looked up before the rig is built, because the rig adds a second object of the same name.
    GameObject* view = GameObject::Find("Main Camera");
    Camera* viewCam = view ? view->GetComponent<Camera>() : nullptr;
    // A camera with a parent is not treated as a free viewpoint; it is left as it is and a rig is
    // made at the default pose.
    if (!viewCam || view->transform()->parent()) return CreatePlayerRig();
    const Vector3 eye = view->transform()->position();
    const Vector3 fwd = view->transform()->forward();
    Vector3 flat{fwd.x, 0, fwd.z};
    // Looking straight up or down leaves almost no horizontal part, and normalizing a zero vector
    // would give no valid heading.
    if (glm::length(flat) < 1e-4f) flat = Vec3::forward;
    // Positive pitch looks down: a forward y of -0.5 gives 30 degrees. The clamp keeps a value
    // rounded slightly past 1 from making asin return NaN.
    const float pitch = -Mathf::Rad2Deg * std::asin(Mathf::Clamp(fwd.y, -1.0f, 1.0f));

    PlayerRig rig = CreatePlayerRig(eye, LookRotation(glm::normalize(flat)));
    // Lowers the root by the camera offset so the new eye lands on the old one: with an eye at 1.6
    // and an offset of 1.1, the root goes to 0.5. The offset is known only once the rig exists.
    rig.root->transform()->setPosition(eye - Vector3{0, rig.origin->cameraYOffset, 0});
    // The root carries only the heading, so the body stays upright while the camera takes the
    // pitch.
    rig.camera->transform()->setLocalEulerAngles({pitch, 0, 0});
    rig.camera->clearFlags = viewCam->clearFlags;
    rig.camera->backgroundColor = viewCam->backgroundColor;
    rig.camera->fieldOfView = viewCam->fieldOfView;
    // Replaces the near plane that CreatePlayerRig has set.
    rig.camera->nearClipPlane = viewCam->nearClipPlane;
    rig.camera->farClipPlane = viewCam->farClipPlane;
    // Untagged and disabled first, as a destroyed object can last until the end of the frame and
    // could still be taken for the main camera.
    view->setTag("Untagged");
    viewCam->setEnabled(false);
    Destroy(view);
    return rig;
}

}  // namespace museum
