#include "rooms/tilings/edition/orbit_camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"

namespace museum::RizezOvorido {

namespace {

// The pan shortened to `maxLength` when it is longer.
engine::Vector3 Shortened(engine::Vector3 pan, float maxLength) {
    const float length = glm::length(pan);
    if (length > maxLength && length > 0) pan *= std::max(maxLength, 0.0f) / length;
    return pan;
}

}  // namespace

void OmbrixOrbitCamera::Awake() {
    _camera = GetComponent<engine::Camera>();
    if (_camera) _normalFov = _camera->fieldOfView;
    if (engine::SceneManager::GetActiveScene().name() != EditionSceneName) setEnabled(false);
}

void OmbrixOrbitCamera::Start() {
    SyncMode();
    ApplyPose();
}

void OmbrixOrbitCamera::LateUpdate() {
    SyncMode();
    _shown = _target;
    ApplyPose();
}

ProjectionMode OmbrixOrbitCamera::CurrentMode() {
    if (!_factor) _factor = engine::FindObjectOfType<TilingFactor>();
    return _factor ? _factor->projectionMode : ProjectionMode::PlaneVertical;
}

OmbrixOrbitCamera::Limits OmbrixOrbitCamera::LimitsFor(ProjectionMode mode) const {
    switch (mode) {
        case ProjectionMode::Plane: return horizontalPlaneLimits;
        case ProjectionMode::Cylinder: return cylinderLimits;
        default: return verticalPlaneLimits;
    }
}

OmbrixOrbitCamera::Pose OmbrixOrbitCamera::DefaultPose(ProjectionMode mode) const {
    const View v = mode == ProjectionMode::Plane      ? horizontalPlane
                   : mode == ProjectionMode::Cylinder ? cylinder
                   : mode == ProjectionMode::Sphere   ? dome
                                                      : verticalPlane;
    float z = 1;
    if (HatFactor* hat = HatFactor::Active(); hat && hat->isActiveAndEnabled()) z = std::max(hatZoomOutFactor, 1.0f);
    Pose p;
    p.yaw = v.yaw;
    p.pitch = std::clamp(v.pitch, minPitch, maxPitch);
    p.fov = std::clamp(z * sphereStartFov, sphereMinFov, sphereMaxFov);
    if (mode == ProjectionMode::Sphere) {
        p.distance = v.distance;
        return p;
    }
    const Limits l = LimitsFor(mode);
    p.distance = std::clamp(z * v.distance, l.minDistance, l.maxDistance);
    if (mode == ProjectionMode::PlaneVertical) {
        const float h = 2 * p.distance * std::tan(glm::radians(_normalFov) / 2);
        p.pan = Shortened({0, -h * planeVerticalStartOffset, 0}, l.maxPanOffset);
    }
    return p;
}

void OmbrixOrbitCamera::SyncMode() {
    const ProjectionMode m = CurrentMode();
    if (_mode == m) return;
    if (_mode) _saved[static_cast<std::size_t>(*_mode)] = _target;
    _mode = m;
    const std::optional<Pose>& kept = _saved[static_cast<std::size_t>(m)];
    _target = _shown = kept ? *kept : DefaultPose(m);
}

engine::Vector3 OmbrixOrbitCamera::SphereEye() const {
    const float r = _factor->sphereRadius, s = _factor->sphereScale;
    const float R = std::max(r * s, 0.01f);
    const float h = sphereEyeStaysPut ? std::clamp(R + sphereCameraHeightOffset - std::max(r, 0.01f),
                                                   -R * sphereEyeMaxRadiusFraction, R * sphereEyeMaxRadiusFraction)
                                      : sphereCameraHeightOffset * s;
    return _factor->transform()->TransformPoint({0, h - R, 0});
}

void OmbrixOrbitCamera::ApplyPose() {
    const engine::Quaternion rotation = engine::Euler(_shown.pitch, _shown.yaw, 0);
    engine::Vector3 position;
    float fov = _normalFov;
    if (Inside() && _factor) {
        position = SphereEye();
        fov = _shown.fov;
    } else {
        position = pivot + _shown.pan - (rotation * engine::Vector3(0, 0, 1)) * _shown.distance;
    }
    transform()->setPosition(position);
    transform()->setRotation(rotation);
    if (_camera) _camera->fieldOfView = fov;
}

void OmbrixOrbitCamera::SetDistance(float d) {
    if (!_mode || Inside()) return;
    const Limits l = LimitsFor(*_mode);
    _target.distance = std::clamp(d, l.minDistance, l.maxDistance);
}

void OmbrixOrbitCamera::ResetCamera() {
    if (!isActiveAndEnabled()) return;
    SyncMode();
    _target = _shown = DefaultPose(*_mode);
    EndGesture();
    ApplyPose();
}

OmbrixOrbitCamera::PresetPose OmbrixOrbitCamera::GetPresetPose() {
    SyncMode();
    return ToPreset(_target);
}

OmbrixOrbitCamera::PresetPose OmbrixOrbitCamera::GetDefaultPresetPose() {
    SyncMode();
    return ToPreset(DefaultPose(*_mode));
}

void OmbrixOrbitCamera::SetPresetPose(const PresetPose& p) {
    if (!isActiveAndEnabled()) return;
    SyncMode();
    _target.yaw = p.yaw;
    _target.pitch = std::clamp(p.pitch, minPitch, maxPitch);
    SetDistance(p.distance);
    _target.fov = std::clamp(p.fov, sphereMinFov, sphereMaxFov);
    if (!Inside()) _target.pan = Shortened(p.pan, LimitsFor(*_mode).maxPanOffset);
    _shown = _target;
    EndGesture();
    ApplyPose();
}

}  // namespace museum::RizezOvorido
