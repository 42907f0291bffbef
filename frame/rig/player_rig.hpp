#pragma once
// The visitor's rig: one builder for every scene, so that its names stay the ones the
// frame looks up. "XR Origin (XR Rig)" at the spawn point, carrying the character
// controller and the scene's `Vodavi` (which makes it the player's root); its "Camera
// Offset" child at eye height with the "Main Camera" and the two hands; the right hand
// holds the panel kit's pointer and its "Laser".
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/kit/kit_input.hpp"
#include "engine/xr/rig.hpp"

class Vodavi;

namespace museum {

struct PlayerRig {
    engine::GameObject* root = nullptr;           // "XR Origin (XR Rig)", with the XROrigin
    engine::GameObject* cameraOffset = nullptr;   // "Camera Offset"
    engine::Camera* camera = nullptr;             // "Main Camera", tagged "MainCamera"
    engine::xr::XROrigin* origin = nullptr;
    engine::CharacterController* controller = nullptr;   // on the root
    Vodavi* vodavi = nullptr;                            // on the root
    engine::GameObject* leftHand = nullptr;       // "Left Controller"
    engine::GameObject* rightHand = nullptr;      // "Right Controller"
    engine::ui::kit::VRPointer* pointer = nullptr;   // on the right hand
    engine::GameObject* laser = nullptr;             // "Laser", hidden until a menu opens
    engine::LineRenderer* beam = nullptr;            // "Beam" under it, the pointer's laser line
};

// On the laser's line: it is drawn only while a headset display runs. In flat mode the mouse points, and a line
// from the resting hand would only cross the view. A line that the room itself switched off
// stays off.
class HeadsetOnlyBeam : public engine::Component {
public:
    void OnEnable() override { apply(); }
    void LateUpdate() override { apply(); }

private:
    void apply();
    bool hidden_ = false;   // this component switched the line off
};

inline constexpr const char* kRigName = "XR Origin (XR Rig)";
inline constexpr const char* kCameraOffsetName = "Camera Offset";
inline constexpr const char* kLaserName = "Laser";
// The rig's input actions, kept enabled by the input layer's keeper.
inline constexpr const char* kRigActionsName = "XRI Default Input Actions";

// The root stands on the floor at `position` (its feet), facing along `rotation`.
PlayerRig CreatePlayerRig(const engine::Vector3& position = {0, 0, 0},
                          const engine::Quaternion& rotation = engine::Quaternion(1, 0, 0, 0));

// A rig that takes the place of the viewpoint a room has set up as its camera "Main Camera":
// its eye where that camera stands, turned and pitched the same way, with the same
// projection and background; the room's camera goes. Without one, a rig at the origin.
PlayerRig CreatePlayerRigAtViewpoint();

}  // namespace museum
