#pragma once
// Where the visitor stands for each projection mode, and how they are put there: the rig
// is turned through its locomotion (so mouse look goes on from the new view) and then
// shifted so that its camera, not the rig's origin, lands on the target. Stateless; the
// record of the last placement lives in the tiling settings.
#include "engine/base/math.hpp"
#include "engine/core/object.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace engine {
class Camera;
namespace xr {
class XROrigin;
}
}  // namespace engine

namespace museum::RizezOvorido {

// The hat's scene controller as the observer placement reads it: while one is published and
// shown, the horizontal plane's viewpoint is the hat's raised one.
class IHatPlaneViewpoint {
public:
    virtual ~IHatPlaneViewpoint() = default;
    virtual bool IsShown() const = 0;   // its component active and enabled
    virtual float PlaneObserverHeight() const = 0;
    virtual float PlaneObserverPitch() const = 0;

    // The published controller while it lives; none otherwise.
    static IHatPlaneViewpoint* Active();
    static void Publish(IHatPlaneViewpoint* viewpoint);
};

class RizezOvoridoObserverPlacement {
public:
    static engine::xr::XROrigin* FindRig();
    static engine::Camera* FindUserCamera(engine::xr::XROrigin* rig);
    static bool MoveObserverTo(const engine::Vector3& targetCameraPosition, const engine::Quaternion& originRotation,
                               engine::Vector3& cameraAfter);
    // False only for a value outside the four modes.
    static bool TryComputeDefaultPose(ProjectionMode mode, engine::Vector3& position, engine::Quaternion& rotation);
    static bool PlaceObserverForMode(TilingFactor* f, ProjectionMode mode, engine::Vector3& target,
                                     engine::Vector3& cameraAfter);
    static bool PlaceObserverForMode(TilingFactor* f, ProjectionMode mode);
};

}  // namespace museum::RizezOvorido
