#pragma once
// The tiling phone edition's orbit camera, the part of it that the room's panel and view
// presets call: each projection mode of the tiling has its own default view and limits, the
// camera keeps the last pose of every mode it leaves and takes it up again on return, and
// poses are read and set as `PresetPose`s. While the hat tiling is shown the default views
// are farther (inside the sphere, wider). It works only in the phone edition's scene and
// disables itself elsewhere. The touch and mouse gestures belong to the edition.
#include <array>
#include <optional>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace engine {
class Camera;
}

namespace museum::RizezOvorido {

class OmbrixOrbitCamera : public engine::Component {
public:
    static constexpr const char* EditionSceneName = "OmbrixRizezOvorido";

    struct View {
        float distance = 26, pitch = 0, yaw = 0;
        View() = default;
        View(float d, float p, float y) : distance(d), pitch(p), yaw(y) {}
    };
    struct Limits {
        float minDistance = 1.5f, maxDistance = 70, panSpeed = 1, maxPanOffset = 15;
        Limits() = default;
        Limits(float lo, float hi, float speed, float maxPan)
            : minDistance(lo), maxDistance(hi), panSpeed(speed), maxPanOffset(maxPan) {}
    };
    struct Pose {
        float yaw = 0, pitch = 0, distance = 0, fov = 60;
        engine::Vector3 pan{0, 0, 0};
    };
    struct PresetPose {
        float yaw = 0, pitch = 0, distance = 0, fov = 60;
        engine::Vector3 pan{0, 0, 0};
    };

    // --- settings ------------------------------------------------------------------------------
    engine::Vector3 pivot{0, 0, 0};
    View verticalPlane{26, 0, 0};
    View horizontalPlane{26, 60, 0};
    View cylinder{24, 0, 0};
    View dome{20, -70, 0};
    float planeVerticalStartOffset = 0.15f;
    Limits verticalPlaneLimits{1.5f, 70, 1, 15};
    Limits horizontalPlaneLimits{1.5f, 70, 1, 15};
    Limits cylinderLimits{5, 70, 1, 15};
    float sphereCameraHeightOffset = -0.3f;
    float sphereMinFov = 30;
    float sphereMaxFov = 90;
    float sphereStartFov = 60;
    bool sphereEyeStaysPut = true;
    float sphereEyeMaxRadiusFraction = 0.85f;
    float hatZoomOutFactor = 1.22f;
    float minPitch = -85;
    float maxPitch = 85;

    // --- operations ----------------------------------------------------------------------------
    void ResetCamera();
    PresetPose GetPresetPose();
    PresetPose GetDefaultPresetPose();
    void SetPresetPose(const PresetPose& p);
    bool Inside() const { return _mode && *_mode == ProjectionMode::Sphere; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void SyncMode();
    Pose DefaultPose(ProjectionMode mode) const;
    Limits LimitsFor(ProjectionMode mode) const;
    ProjectionMode CurrentMode();
    void ApplyPose();
    engine::Vector3 SphereEye() const;
    void SetDistance(float d);
    void EndGesture() {}
    static PresetPose ToPreset(const Pose& p) { return {p.yaw, p.pitch, p.distance, p.fov, p.pan}; }

    Pose _shown, _target;
    std::array<std::optional<Pose>, 4> _saved{};
    engine::Ref<TilingFactor> _factor;
    std::optional<ProjectionMode> _mode;
    engine::Camera* _camera = nullptr;
    float _normalFov = 60;
};

}  // namespace museum::RizezOvorido
