/*
 * Turns touch and mouse input into a camera pose that is held twice: gestures in Update change
 * `_target`, then LateUpdate eases `_shown` toward it and writes the result to the transform. The
 * frame callbacks and the preset operations call SyncMode before they use a pose, because it fills
 * `_mode` and swaps in the pose that belongs to the current projection mode. Outside the sphere
 * the camera stands back from a pivot shifted by the pan. Inside it the eye is placed from the
 * tiling's radius and scale, and zooming changes the field of view instead of the distance.
 */
#include "rooms/tilings/edition/orbit_camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"

namespace museum::RizezOvorido {

namespace {

// The pan shortened to `maxLength` when it is longer.
engine::Vector3 Shortened(engine::Vector3 pan, float maxLength) {
    // A negative limit counts as zero, which leaves no pan.
    return engine::ClampMagnitude(pan, std::max(maxLength, 0.0f));
}

}  // namespace

void OmbrixOrbitCamera::Awake() {
    _camera = GetComponent<engine::Camera>();
    // Read before ApplyPose first overwrites it: this is the field of view that every mode but the
    // sphere goes back to.
    if (_camera) _normalFov = _camera->fieldOfView;
    if (engine::SceneManager::GetActiveScene().name() != EditionSceneName) setEnabled(false);
}

void OmbrixOrbitCamera::Start() {
    SyncMode();
    ApplyPose();
}

void OmbrixOrbitCamera::Update() {
    SyncMode();
    // Touches are not read while the dialog is open. The flag then keeps a single finger from
    // panning until UpdateTouch has seen a frame with no finger down.
    if (QuitDialogOpen && QuitDialogOpen()) {
        EndGesture();
        _waitForAllUp = true;
        return;
    }
    if (!UpdateTouch()) UpdateMouse();
}

void OmbrixOrbitCamera::LateUpdate() {
    SyncMode();
    // The share of the remaining gap closed this frame depends on elapsed time, so the easing
    // takes equally long at any frame rate: 0.016 s with a smoothTime of 0.08 gives 1 - exp(-0.2),
    // about 0.18. Unscaled time keeps it moving while the game's time is stopped.
    const float t =
        smoothTime > 0 ? std::clamp(1 - std::exp(-engine::Time::unscaledDeltaTime() / smoothTime), 0.0f, 1.0f) : 1.0f;
    // Yaw follows as a plain number: it is never wrapped, so a turn never snaps back the long way.
    _shown.yaw += (_target.yaw - _shown.yaw) * t;
    _shown.pitch += (_target.pitch - _shown.pitch) * t;
    _shown.distance += (_target.distance - _shown.distance) * t;
    _shown.fov += (_target.fov - _shown.fov) * t;
    _shown.pan += (_target.pan - _shown.pan) * t;
    ApplyPose();
}

ProjectionMode OmbrixOrbitCamera::CurrentMode() {
    // Looked up again on each call until one is found; until then the mode counts as
    // PlaneVertical.
    if (!_factor) _factor = engine::FindObjectOfType<TilingFactor>();
    return _factor ? _factor->projectionMode : ProjectionMode::PlaneVertical;
}

OmbrixOrbitCamera::Limits OmbrixOrbitCamera::LimitsFor(ProjectionMode mode) const {
    switch (mode) {
        case ProjectionMode::Plane: return horizontalPlaneLimits;
        case ProjectionMode::Cylinder: return cylinderLimits;
        // The sphere would land here too, but the callers turn back before asking for its limits.
        default: return verticalPlaneLimits;
    }
}

OmbrixOrbitCamera::Pose OmbrixOrbitCamera::DefaultPose(ProjectionMode mode) const {
    const View v = mode == ProjectionMode::Plane      ? horizontalPlane
                   : mode == ProjectionMode::Cylinder ? cylinder
                   : mode == ProjectionMode::Sphere   ? dome
                                                      : verticalPlane;
    float z = 1;
    // The factor enlarges both distance and field of view and never brings the view nearer. With
    // 1.22 a distance of 26 becomes 31.72 and a sphere field of view of 60 becomes 73.2, each
    // still clamped to its range.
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
        // Height of the view at the pivot's distance: for 26 and a 60 degree field of view it is 2
        // * 26 * tan 30, about 30. An offset of 0.15 then lowers the camera by about 4.5, so the
        // pivot appears above the middle of the screen.
        const float h = 2 * p.distance * std::tan(glm::radians(_normalFov) / 2);
        p.pan = Shortened({0, -h * planeVerticalStartOffset, 0}, l.maxPanOffset);
    }
    return p;
}

void OmbrixOrbitCamera::SyncMode() {
    const ProjectionMode m = CurrentMode();
    if (_mode == m) return;
    // The target is saved rather than the shown pose, so a mode left in mid-movement comes back
    // with the movement finished. The mode's value is the index, so it must stay below the array's
    // four entries.
    if (_mode) _saved[static_cast<std::size_t>(*_mode)] = _target;
    _mode = m;
    const std::optional<Pose>& kept = _saved[static_cast<std::size_t>(m)];
    // Setting both poses makes the change of mode a cut; easing would sweep the camera between
    // unrelated views.
    _target = _shown = kept ? *kept : DefaultPose(m);
    EndGesture();
}

// Needs `_factor`, which ApplyPose checks first. The eye lies `h` from a centre that is R below
// the tiling's origin. When the eye stays put, h - R reduces to the offset minus the unscaled
// radius, so scaling does not move it: radius 10 and offset -0.3 give -10.3 at scale 1 (h = -0.3)
// and at scale 1.5 (R = 15, h = 4.7). The clamp holds the eye within a fraction of R from the
// centre when the scale goes far from 1.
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
        // The third column of the rotation is the view direction, so stepping back along it keeps
        // the panned pivot in the middle of the screen.
        position = pivot + _shown.pan - (rotation * engine::Vector3(0, 0, 1)) * _shown.distance;
    }
    transform()->setPosition(position);
    transform()->setRotation(rotation);
    if (_camera) _camera->fieldOfView = fov;
}

// Does nothing inside the sphere, where distance has no effect on the eye, so callers may pass a
// distance in any mode.
void OmbrixOrbitCamera::SetDistance(float d) {
    if (!_mode || Inside()) return;
    const Limits l = LimitsFor(*_mode);
    _target.distance = std::clamp(d, l.minDistance, l.maxDistance);
}

void OmbrixOrbitCamera::SetFov(float f) { _target.fov = std::clamp(f, sphereMinFov, sphereMaxFov); }

// Leaves `_touchOnUI` and `_waitForAllUp` alone, since those last until all fingers are up and not
// just for one gesture.
void OmbrixOrbitCamera::EndGesture() {
    _dragging = false;
    _dragId = -1;
    _mouseRotating = false;
    _pairA = _pairB = -1;
}

// Returns whether touch claims the frame; the mouse is read only when it does not.
bool OmbrixOrbitCamera::UpdateTouch() {
    engine::Touchscreen* ts = engine::Touchscreen::current();
    if (!ts) return false;
    int pressed = 0, free = 0;
    const engine::Touch* a = nullptr;
    const engine::Touch* b = nullptr;
    for (const engine::Touch& t : ts->touches()) {
        if (!t.isDown()) continue;
        ++pressed;
        // Each touch is judged once, by where it began.
        auto [entry, added] = _touchOnUI.try_emplace(t.fingerId, false);
        if (added) entry->second = OmbrixUiHits::IsOverUI(t.startPosition);
        if (entry->second) continue;
        if (!a) a = &t;
        else if (!b) b = &t;
        ++free;
    }
    if (pressed == 0) {
        // Recorded touches mean the last finger was lifted just now. That frame still counts as
        // touch, and the mouse gets its turn from the next one.
        const std::size_t n = _touchOnUI.size();
        _touchOnUI.clear();
        _waitForAllUp = false;
        if (n == 0) return false;
        EndGesture();
        return true;
    }
    if (free >= 2) {
        TwoFingers(a->fingerId, b->fingerId, a->position, b->position);
        _dragId = -1;
        // Without this the finger left over after a pinch would start to pan.
        _waitForAllUp = true;
        return true;
    }
    if (free == 1 && !_waitForAllUp) {
        _pairA = _pairB = -1;
        PanDrag(a->fingerId, a->position);
        return true;
    }
    EndGesture();
    return true;
}

void OmbrixOrbitCamera::TwoFingers(int idA, int idB, engine::Vector2 a, engine::Vector2 b) {
    const float span = engine::Distance(a, b);
    const engine::Vector2 centroid = (a + b) * 0.5f;
    // Only a pair already seen last frame moves the view. A new pair just records its span and
    // centre, so a changed finger causes no jump.
    if (idA == _pairA && idB == _pairB) {
        if (span > 1 && _lastSpan > 1) {
            // Fingers spreading from 100 to 125 pixels give 0.8 at speed 1, which takes a distance
            // of 26 to 20.8. Spans of a pixel or less are skipped because the ratio would be
            // extreme.
            const float f = std::pow(_lastSpan / span, pinchZoomSpeed);
            if (Inside()) SetFov(f * _target.fov);
            else SetDistance(f * _target.distance);
        }
        Rotate(centroid - _lastCentroid);
    }
    _pairA = idA;
    _pairB = idB;
    _lastSpan = span;
    _lastCentroid = centroid;
}

// Serves fingers and the left mouse button alike. An unknown id starts a new drag, which moves
// nothing until it has left the dead zone.
void OmbrixOrbitCamera::PanDrag(int id, engine::Vector2 pos) {
    if (id != _dragId) {
        _dragId = id;
        _dragStart = _dragLast = pos;
        _dragging = false;
    } else if (_dragging) {
        const engine::Vector2 delta = pos - _dragLast;
        _dragLast = pos;
        if (Inside()) Rotate(delta);
        else Pan(delta);
    } else if (engine::Distance(_dragStart, pos) > dragDeadZonePixels) {
        // The movement inside the dead zone is never applied.
        _dragging = true;
        _dragLast = pos;
    }
}

void OmbrixOrbitCamera::Rotate(engine::Vector2 delta) {
    // The sign flips because the camera circles the pivot outside but turns on the spot inside. At
    // 0.2 degrees per pixel, 100 pixels to the right add 20 degrees of yaw outside and take 20
    // away inside.
    const float sign = Inside() ? -1.0f : 1.0f;
    _target.yaw += delta.x * sign * rotateSpeed;
    _target.pitch = std::clamp(_target.pitch - delta.y * sign * rotateSpeed, minPitch, maxPitch);
}

void OmbrixOrbitCamera::Pan(engine::Vector2 delta) {
    if (!_mode || Inside()) return;
    const Limits l = LimitsFor(*_mode);
    const float fov = _camera ? _camera->fieldOfView : _normalFov;
    const float pixels = _camera ? static_cast<float>(_camera->pixelHeight()) : 1.0f;
    // World units per pixel at the pivot's distance: a view 30 units high on 1080 pixels gives
    // about 0.028, so the point under the finger keeps up with it at any zoom.
    const float k = _target.distance * 2 * std::tan(glm::radians(fov) / 2) / std::max(pixels, 1.0f);
    const engine::Quaternion rotation = engine::Euler(_target.pitch, _target.yaw, 0);
    const engine::Vector3 r = rotation * engine::Vector3(1, 0, 0);
    const engine::Vector3 u = rotation * engine::Vector3(0, 1, 0);
    const engine::Vector3 f = rotation * engine::Vector3(0, 0, 1);
    // Dividing by the height of the view's up vector makes up for a tilted view, where vertical
    // motion looks shorter. The floor of 0.25 limits that gain to four times.
    if (*_mode == ProjectionMode::Cylinder) {
        // Only up and down: sideways motion would leave the cylinder's axis.
        const float y = _target.pan.y - delta.y * k / std::max(u.y, MinViewToPlane) * l.panSpeed;
        _target.pan = {0, std::clamp(y, -l.maxPanOffset, l.maxPanOffset), 0};
        return;
    }
    const engine::Vector3 n = *_mode == ProjectionMode::Plane ? engine::Vector3(0, 1, 0) : engine::Vector3(0, 0, 1);
    engine::Vector3 m = k * (delta.x * r + delta.y * u);
    float d = glm::dot(n, f);
    // Seen nearly edge-on, the slide would grow without bound, so the divisor keeps its sign but
    // not less than 0.25 in size. At a pitch of 60 over the horizontal plane, an upward move of 1
    // becomes 1 / sin 60, about 1.155 along the plane. Only when the floor applies is anything
    // left across the plane for the last step to remove.
    if (std::fabs(d) < MinViewToPlane) d = d >= 0 ? MinViewToPlane : -MinViewToPlane;
    m -= f * (glm::dot(n, m) / d);   // slide the move along the view into the plane
    m -= n * glm::dot(n, m);         // and drop what is left across it
    _target.pan = Shortened(_target.pan - l.panSpeed * m, l.maxPanOffset);
}

void OmbrixOrbitCamera::UpdateMouse() {
    engine::Mouse* mouse = engine::Mouse::current();
    if (!mouse) return;
    const engine::Vector2 pos = mouse->position();
    const float w = mouse->scroll().y;
    // One step a frame, whatever the wheel's magnitude.
    if (std::fabs(w) > 0.01f && !OmbrixUiHits::IsOverUI(pos)) {
        if (Inside()) SetFov(_target.fov - (w >= 0 ? ScrollFovStep : -ScrollFovStep));
        else SetDistance(_target.distance - (w >= 0 ? scrollZoomStep : -scrollZoomStep));
    }
    using engine::MouseButton;
    if (mouse->wasPressedThisFrame(MouseButton::Right)) {
        _mouseRotateLast = pos;
        // A press that begins over the interface leaves this false, so holding the button and
        // moving off does not turn the view.
        _mouseRotating = !OmbrixUiHits::IsOverUI(pos);
    } else if (mouse->isPressed(MouseButton::Right)) {
        if (_mouseRotating) {
            Rotate(pos - _mouseRotateLast);
            _mouseRotateLast = pos;
        }
    } else {
        _mouseRotating = false;
    }
    if (mouse->wasPressedThisFrame(MouseButton::Left)) {
        _dragging = false;
        _dragId = -1;
        if (!OmbrixUiHits::IsOverUI(pos)) PanDrag(MouseId, pos);
    } else if (mouse->isPressed(MouseButton::Left)) {
        // The id is set only by a press off the interface and cleared by EndGesture, so a change
        // of mode stops the drag until the next press.
        if (_dragId == MouseId) PanDrag(MouseId, pos);
    } else {
        _dragging = false;
        _dragId = -1;
    }
}

void OmbrixOrbitCamera::ResetCamera() {
    if (!isActiveAndEnabled()) return;
    SyncMode();
    // Both poses are set, so the reset shows at once without easing.
    _target = _shown = DefaultPose(*_mode);
    EndGesture();
    ApplyPose();
}

OmbrixOrbitCamera::PresetPose OmbrixOrbitCamera::GetPresetPose() {
    SyncMode();
    // Reads the target, so a preset taken while the view is still settling holds the pose it will
    // settle at.
    return ToPreset(_target);
}

OmbrixOrbitCamera::PresetPose OmbrixOrbitCamera::GetDefaultPresetPose() {
    SyncMode();
    return ToPreset(DefaultPose(*_mode));
}

// Values outside the current limits are clamped, apart from yaw. Inside the sphere the preset's
// distance and pan are ignored and the target keeps its own.
void OmbrixOrbitCamera::SetPresetPose(const PresetPose& p) {
    if (!isActiveAndEnabled()) return;
    SyncMode();
    _target.yaw = p.yaw;
    _target.pitch = std::clamp(p.pitch, minPitch, maxPitch);
    SetDistance(p.distance);
    SetFov(p.fov);
    if (!Inside()) _target.pan = Shortened(p.pan, LimitsFor(*_mode).maxPanOffset);
    _shown = _target;
    EndGesture();
    ApplyPose();
}

}  // namespace museum::RizezOvorido
