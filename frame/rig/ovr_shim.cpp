/*
 * Serves a headset kit's camera rig and input calls from the engine's own transforms, devices and
 * ZELMInput. The rig completes its anchors once in Awake; after that Update moves them from
 * tracked devices or, without an active headset, from the mouse. The input queries hold no state:
 * each translates its control through a Map overload and passes the result on.
 */
#include "frame/rig/ovr_shim.hpp"

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/xr/xr.hpp"
#include "frame/mode/vr_mode_detector.hpp"

namespace museum {

using namespace engine;
using ZELMInputSystem::ZELMInput;

// ------------------------------------------------------------------ camera rig
OVRCameraRig* OVRCameraRig::FindOrCreate() {
    if (auto* rig = FindObjectOfType<OVRCameraRig>()) return rig;
    return GameObject::Create("OVRCameraRig")->AddComponent<OVRCameraRig>();
}

// A field that is already set wins, then an existing child of that name; only then is an object
// created, directly under the rig.
void OVRCameraRig::EnsureTransform(Ref<Transform>& transformRef, const std::string& name) {
    if (transformRef) return;
    if (Transform* child = transform()->Find(name)) {
        transformRef = child;
        return;
    }
    transformRef = GameObject::Create(name, transform())->transform();
}

void OVRCameraRig::Awake() {
    EnsureTransform(trackingSpace, "TrackingSpace");
    EnsureTransform(centerEyeAnchor, "CenterEyeAnchor");
    EnsureTransform(leftHandAnchor, "LeftHandAnchor");
    EnsureTransform(rightHandAnchor, "RightHandAnchor");
    // The anchors must hang under the tracking space, or turning it in UpdateFallbackTransforms
    // would not carry the eye along. The comparison with trackingSpace keeps a field that points
    // to the tracking space from making it its own parent.
    for (Transform* anchor : {centerEyeAnchor.get(), leftHandAnchor.get(), rightHandAnchor.get()})
        if (anchor && anchor != trackingSpace.get() && anchor->parent() != trackingSpace.get())
            anchor->SetParent(trackingSpace.get(), false);
}

void OVRCameraRig::Update() {
    // Both tests must hold: XR that is enabled but has no active device still gets the mouse path.
    if (xr::XRSettings::enabled() && xr::XRSettings::isDeviceActive()) UpdateXRTransforms();
    else UpdateFallbackTransforms();
}

void OVRCameraRig::UpdateXRTransforms() {
    // Kept between calls, one per thread, so the list's storage can be reused.
    static thread_local std::vector<xr::InputDevice*> devices;
    auto follow = [](Transform* anchor, xr::XRNode node) {
        if (!anchor) return;
        xr::Devices::GetDevicesAtXRNode(node, devices);
        // A hand with no device keeps its last pose.
        if (devices.empty()) return;
        Vector3 p;
        Quaternion q;
        // The pose is applied only when both parts could be read, so a new position is never
        // paired with an old rotation.
        if (devices.front()->TryGetPosition(p) && devices.front()->TryGetRotation(q))
            anchor->setPositionAndRotation(p, q);
    };
    follow(leftHandAnchor.get(), xr::XRNode::LeftHand);
    follow(rightHandAnchor.get(), xr::XRNode::RightHand);
    Camera* cam = Camera::main();
    // The eye copies the camera rather than driving it.
    if (cam && centerEyeAnchor)
        centerEyeAnchor->setPositionAndRotation(cam->transform()->position(), cam->transform()->rotation());
}

void OVRCameraRig::UpdateFallbackTransforms() {
    if (!centerEyeAnchor) return;
    Vector2 d(0, 0);
    // Without a mouse the delta stays zero and the view holds still. A horizontal delta of 10
    // becomes 1 here and turns the tracking space by 2 degrees.
    if (auto* m = Mouse::current()) d = m->delta() * 0.1f;
    // Yaw goes to the tracking space and pitch to the eye; keeping them on separate transforms
    // prevents roll from building up.
    if (trackingSpace) trackingSpace->Rotate(Vec3::up, 2.0f * d.x, Space::Self);
    float pitch = centerEyeAnchor->localEulerAngles().x;
    // Brings the angle into a signed range before clamping: 350 becomes -10, and a d.y of 1 makes
    // it -12. Left at 350, a slight look upwards would be clamped to 80, far downwards.
    if (pitch > 180.0f) pitch -= 360.0f;
    pitch = Mathf::Clamp(pitch - 2.0f * d.y, -80.0f, 80.0f);
    centerEyeAnchor->setLocalRotation(Euler(pitch, 0, 0));
}

// ------------------------------------------------------------------ input façade
OVRInput::Button OVRInput::Map(Button b, Controller c) {
    // Only LTouch is translated; for example, One on the left hand asks for Three, the button that
    // raw X also maps to. Secondary buttons pass through unchanged, unlike the axes below, which
    // swap both ways.
    if (c != Controller::LTouch) return b;
    switch (b) {
        case Button::One: return Button::Three;
        case Button::Two: return Button::Four;
        case Button::PrimaryIndexTrigger: return Button::SecondaryIndexTrigger;
        case Button::PrimaryHandTrigger: return Button::SecondaryHandTrigger;
        case Button::PrimaryThumbstick: return Button::SecondaryThumbstick;
        default: return b;
    }
}
OVRInput::Axis1D OVRInput::Map(Axis1D a, Controller c) {
    // For LTouch, primary and secondary trade places, so a left-hand query for a secondary trigger
    // reads the primary one.
    if (c != Controller::LTouch) return a;
    switch (a) {
        case Axis1D::PrimaryIndexTrigger: return Axis1D::SecondaryIndexTrigger;
        case Axis1D::SecondaryIndexTrigger: return Axis1D::PrimaryIndexTrigger;
        case Axis1D::PrimaryHandTrigger: return Axis1D::SecondaryHandTrigger;
        case Axis1D::SecondaryHandTrigger: return Axis1D::PrimaryHandTrigger;
    }
    return a;
}
OVRInput::Axis2D OVRInput::Map(Axis2D a, Controller c) {
    if (c != Controller::LTouch) return a;
    // Any value other than the primary stick becomes the primary one.
    return a == Axis2D::PrimaryThumbstick ? Axis2D::SecondaryThumbstick : Axis2D::PrimaryThumbstick;
}
// The right stick counts as primary and the left as secondary. Their directions share one set of
// logical buttons, so LThumbstickUp and RThumbstickUp give the same answer.
bool OVRInput::Map(RawButton b, Button& out) {
    switch (b) {
        case RawButton::A: out = Button::One; return true;
        case RawButton::B: out = Button::Two; return true;
        case RawButton::X: out = Button::Three; return true;
        case RawButton::Y: out = Button::Four; return true;
        case RawButton::Start: out = Button::Start; return true;
        case RawButton::Back: out = Button::Back; return true;
        case RawButton::PrimaryThumbstick:
        case RawButton::RThumbstick: out = Button::PrimaryThumbstick; return true;
        case RawButton::SecondaryThumbstick:
        case RawButton::LThumbstick: out = Button::SecondaryThumbstick; return true;
        case RawButton::LThumbstickUp:
        case RawButton::RThumbstickUp: out = Button::PrimaryThumbstickUp; return true;
        case RawButton::LThumbstickDown:
        case RawButton::RThumbstickDown: out = Button::PrimaryThumbstickDown; return true;
        case RawButton::LThumbstickLeft:
        case RawButton::RThumbstickLeft: out = Button::PrimaryThumbstickLeft; return true;
        case RawButton::LThumbstickRight:
        case RawButton::RThumbstickRight: out = Button::PrimaryThumbstickRight; return true;
    }
    // Here out has not been written, so callers must test the result before using it.
    return false;
}

bool OVRInput::Get(Button b, Controller c) { return ZELMInput::Get(Map(b, c)); }
bool OVRInput::GetDown(Button b, Controller c) { return ZELMInput::GetDown(Map(b, c)); }
bool OVRInput::GetUp(Button b, Controller c) { return ZELMInput::GetUp(Map(b, c)); }
float OVRInput::Get(Axis1D a, Controller c) { return ZELMInput::Get(Map(a, c)); }
Vector2 OVRInput::Get(Axis2D a, Controller c) { return ZELMInput::Get(Map(a, c)); }
bool OVRInput::Get(RawButton b, Controller) {
    // Has no initial value; the && reads it only after Map has filled it. The controller argument
    // is ignored, as the raw name alone selects the button.
    Button to;
    return Map(b, to) && ZELMInput::Get(to);
}
bool OVRInput::GetDown(RawButton b, Controller) {
    Button to;
    return Map(b, to) && ZELMInput::GetDown(to);
}
bool OVRInput::GetUp(RawButton b, Controller) {
    Button to;
    return Map(b, to) && ZELMInput::GetUp(to);
}

// Takes its answer from the mode detector, whereas OVRCameraRig::Update asks XRSettings; the two
// are separate sources.
bool OVRManager::isHmdPresent() { return VRModeDetector::IsVRMode(); }

// ------------------------------------------------------------------ controller probe
void DirectControllerTest::Update() {
    // There may be no right controller, in which case nothing is looked up.
    if (auto* right = ZELMInput::rightController()) {
        (void)right->TryGetControl("primaryButton");
        (void)right->TryGetControl("thumbstick");
    }
}

}  // namespace museum
