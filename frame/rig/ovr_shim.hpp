#pragma once
// A thin layer with the object names and input names of a headset maker's kit, for scene
// pieces written against that kit: a camera rig with a tracking space, a centre-eye anchor
// and two hand anchors; an input façade over the logical input layer; the headset query.
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "frame/input/zelm_input.hpp"

namespace museum {

class OVRCameraRig : public engine::Component {
public:
    engine::Ref<engine::Transform> trackingSpace;
    engine::Ref<engine::Transform> leftHandAnchor;
    engine::Ref<engine::Transform> rightHandAnchor;
    engine::Ref<engine::Transform> centerEyeAnchor;

    engine::Transform* TrackingSpace() const { return trackingSpace.get(); }
    engine::Transform* LeftHandAnchor() const { return leftHandAnchor.get(); }
    engine::Transform* RightHandAnchor() const { return rightHandAnchor.get(); }
    engine::Transform* CenterEyeAnchor() const { return centerEyeAnchor.get(); }

    // The first rig of the loaded scenes, or a new "OVRCameraRig".
    static OVRCameraRig* FindOrCreate();
    // The child of that name, or a new one under the rig, unless the field is set.
    void EnsureTransform(engine::Ref<engine::Transform>& transformRef, const std::string& name);
    // With a headset: the hands follow their tracked poses and the eye the main camera.
    void UpdateXRTransforms();
    // Without one: the mouse turns the tracking space and pitches the eye.
    void UpdateFallbackTransforms();

    void Awake() override;
    void Update() override;
};

// The kit's input names over the logical input layer.
class OVRInput {
public:
    using Button = ZELMInputSystem::Button;
    using Axis1D = ZELMInputSystem::Axis1D;
    using Axis2D = ZELMInputSystem::Axis2D;
    using Controller = ZELMInputSystem::Controller;
    using RawAxis1D = ZELMInputSystem::Axis1D;
    using RawAxis2D = ZELMInputSystem::Axis2D;
    enum class RawButton {
        A, B, X, Y, Start, Back, PrimaryThumbstick, SecondaryThumbstick, LThumbstick, RThumbstick,
        LThumbstickUp, LThumbstickDown, LThumbstickLeft, LThumbstickRight,
        RThumbstickUp, RThumbstickDown, RThumbstickLeft, RThumbstickRight
    };

    static bool Get(Button b, Controller c = Controller::Touch);
    static bool GetDown(Button b, Controller c = Controller::Touch);
    static bool GetUp(Button b, Controller c = Controller::Touch);
    static float Get(Axis1D a, Controller c = Controller::Touch);
    static engine::Vector2 Get(Axis2D a, Controller c = Controller::Touch);
    static bool Get(RawButton b, Controller c = Controller::Touch);
    static bool GetDown(RawButton b, Controller c = Controller::Touch);
    static bool GetUp(RawButton b, Controller c = Controller::Touch);
    static Controller GetActiveController() { return Controller::Touch; }

    // What the layer is asked for: the left hand's primary controls are the secondary ones.
    static Button Map(Button b, Controller c);
    static Axis1D Map(Axis1D a, Controller c);
    static Axis2D Map(Axis2D a, Controller c);
    // The logical button a raw button stands for; false when it stands for none.
    static bool Map(RawButton b, Button& out);
};

class OVRManager {
public:
    static bool isHmdPresent();
    struct Display {
        static bool recenteredPose() { return false; }
    };
};

// Looks up two controls of the right-hand controller every frame and does nothing with them.
class DirectControllerTest : public engine::Component {
public:
    void Update() override;
};

}  // namespace museum
