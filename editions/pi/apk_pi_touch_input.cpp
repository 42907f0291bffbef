/*
 * Orbits the camera round a pivot by touch or mouse. The view is kept as _yaw, _pitch and
 * _distance; Orbit, Zoom and PanVertical change these or the pivot, and ApplyPose turns them into
 * a position and rotation. Update tries touch first and reads the mouse only when touch had
 * nothing to handle. Both feed the same drag state, and a drag that hardly moved ends in
 * RegisterTap, which detects double taps.
 */
#include "editions/pi/apk_pi_touch_input.hpp"

#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/event_system.hpp"

namespace museum {

using namespace engine;

// A position set by SetPivotPosition or by panning wins over the orbitPivot object, which wins
// over the fixed fallback.
Vector3 Apk_PiTouchInput::Pivot() const {
    if (_usePivotPos) return _pivotPos;
    if (orbitPivot) return orbitPivot->position();
    return pivotFallback;
}

void Apk_PiTouchInput::Start() {
    CaptureCurrentPoseAsSpherical();
    _startYaw = _yaw;
    _startPitch = _pitch;
    _startDistance = _distance;
    // Turns the camera to face the pivot, and moves it if its distance or pitch was outside the
    // limits.
    ApplyPose();
}

// The inverse of ApplyPose, within the limits. A camera at (0, 3, -4) with the pivot at the origin
// gives distance 5, pitch about 37 degrees (positive looks down) and yaw 0, from which ApplyPose
// finds the same position.
void Apk_PiTouchInput::CaptureCurrentPoseAsSpherical() {
    Transform* cam = transform();
    Vector3 offset = cam->position() - Pivot();
    _distance = Mathf::Clamp(Magnitude(offset), minDistance, MaxDist());
    if (_distance < 0.0001f) {
        _distance = std::min(minDistance, MaxDist());
        offset = -cam->forward() * _distance;
    }
    const float len = Magnitude(offset);
    // A camera on the pivot has no direction to measure, so it gets yaw 0 and the allowed pitch
    // nearest to level.
    if (len <= 0.00001f) {
        _pitch = Mathf::Clamp(0.0f, minPitch, maxPitch);
        _yaw = 0;
        return;
    }
    const Vector3 v = -offset / len;
    _pitch = Mathf::Clamp(std::asin(Mathf::Clamp(-v.y, -1.0f, 1.0f)) * Mathf::Rad2Deg, minPitch, maxPitch);
    _yaw = std::atan2(v.x, v.z) * Mathf::Rad2Deg;
}

// Leaves the camera where it is. Unless the pose is captured again afterwards, the next ApplyPose
// shifts the view along with the pivot.
void Apk_PiTouchInput::SetPivotPosition(Vector3 worldPos) {
    _pivotPos = worldPos;
    _usePivotPos = true;
}

// Restores angles and distance only; the pivot stays where panning or SetPivotPosition left it.
void Apk_PiTouchInput::ResetView() {
    _yaw = _startYaw;
    _pitch = _startPitch;
    _distance = _startDistance;
    ApplyPose();
}

void Apk_PiTouchInput::Orbit(Vector2 delta) {
    _yaw += delta.x * orbitSpeed;
    _pitch = Mathf::Clamp(_pitch + delta.y * orbitSpeed, minPitch, maxPitch);
    ApplyPose();
}

void Apk_PiTouchInput::Zoom(float delta) {
    _distance = Mathf::Clamp(_distance + delta, minDistance, MaxDist());
    ApplyPose();
}

void Apk_PiTouchInput::PanVertical(float dy) {
    if (std::fabs(dy) < 0.0001f) return;
    // The first pan copies the pivot's position, and from then on the view no longer follows
    // orbitPivot.
    if (!_usePivotPos) {
        _pivotPos = Pivot();
        _usePivotPos = true;
    }
    _pivotPos.y = Mathf::Clamp(_pivotPos.y + dy, panMinY, panMaxY);
    ApplyPose();
}

void Apk_PiTouchInput::ApplyPose() {
    const float p = _pitch * Mathf::Deg2Rad, y = _yaw * Mathf::Deg2Rad;
    const Vector3 d(std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p));
    transform()->setPositionAndRotation(Pivot() - d * _distance, LookRotation(d, Vec3::up));
}

bool Apk_PiTouchInput::IsPointerOverUI(Vector2 screenPos) {
    static std::vector<ui::RaycastResult> hits;
    return ui::EventSystem::AnyHitAt(screenPos, hits);
}

void Apk_PiTouchInput::Update() {
    // Cleared every frame, so it is true only for a frame in which a finger or a mouse drag is at
    // work.
    UserIsInteracting = false;
    if (!UpdateTouch()) UpdateMouse();
}

void Apk_PiTouchInput::BeginDrag(Vector2 pos) {
    _lastPos = _dragStartPos = pos;
    _dragging = true;
    _movedBeyondTapThreshold = false;
}

void Apk_PiTouchInput::TrackDrag(Vector2 pos) {
    Orbit(pos - _lastPos);
    _lastPos = pos;
    // Stays set until the next BeginDrag, so a finger that wanders off and comes back is not taken
    // for a tap.
    if (Distance(_dragStartPos, pos) > doubleTapMaxMove) _movedBeyondTapThreshold = true;
}

// Returns true when touch has used the frame, including the one in which the last finger lifts;
// the mouse is then not read.
bool Apk_PiTouchInput::UpdateTouch() {
    Touchscreen* ts = Touchscreen::current();
    if (!ts) return false;
    const Touch* pressed[2] = {nullptr, nullptr};
    int n = 0;
    for (const Touch& t : ts->touches()) {
        if (!t.isDown()) continue;
        pressed[n++] = &t;
        if (n == 2) break;
    }
    if (n == 0) {
        if (!_touchTracking) return false;
        // The finger is already gone, so the tap takes its last tracked position.
        if (_dragging && !_movedBeyondTapThreshold) RegisterTap(_lastPos);
        _dragging = _touchTracking = false;
        _lastPinchDist = -1;
        return true;
    }
    _touchTracking = true;
    const Vector2 p0 = pressed[0]->position;
    if (IsPointerOverUI(p0)) {
        // Ending the drag here means that lifting the finger over the UI registers no tap.
        _dragging = false;
        _lastPinchDist = -1;
        return true;
    }
    UserIsInteracting = true;
    if (n == 2) {
        const Vector2 p1 = pressed[1]->position;
        const float s = Distance(p0, p1);
        const Vector2 c = (p0 + p1) * 0.5f;
        // The first frame with two fingers only records their distance and centre, as there is
        // nothing to compare with. After that, spreading from 200 to 230 passes -30 times
        // pinchZoomSpeed to Zoom, which brings the camera closer.
        if (_lastPinchDist > 0) {
            Zoom(-(s - _lastPinchDist) * pinchZoomSpeed);
            const float dy = c.y - _lastTwoFingerCentroid.y;
            PanVertical(panSpeed * (invertPan ? dy : -dy));
        }
        _lastPinchDist = s;
        _lastTwoFingerCentroid = c;
        // When one finger lifts, the other begins a new drag at its own position, so the view does
        // not jump.
        _dragging = false;
    } else {
        _lastPinchDist = -1;
        if (_dragging) TrackDrag(p0);
        else BeginDrag(p0);
    }
    return true;
}

void Apk_PiTouchInput::UpdateMouse() {
    Mouse* mouse = Mouse::current();
    if (!mouse) return;
    const Vector2 pos = mouse->position();
    const float wheel = mouse->scroll().y;
    // Only the wheel's direction counts: one step a frame, however far it turned.
    if (std::fabs(wheel) > 0.01f && !IsPointerOverUI(pos)) Zoom(-Mathf::Sign(wheel) * scrollZoomSpeed);
    if (mouse->wasPressedThisFrame(MouseButton::Left)) {
        // A press that starts on the UI also disables the hold and release branches until the next
        // press.
        if (IsPointerOverUI(pos)) _dragging = false;
        else BeginDrag(pos);
    } else if (mouse->isPressed(MouseButton::Left) && _dragging) {
        UserIsInteracting = true;
        TrackDrag(pos);
    } else if (mouse->wasReleasedThisFrame(MouseButton::Left) && _dragging) {
        _dragging = false;
        if (!_movedBeyondTapThreshold) RegisterTap(pos);
    }
}

void Apk_PiTouchInput::RegisterTap(Vector2 pos) {
    const float t = Time::unscaledTime();
    if (t - _lastTapTime <= doubleTapWindow && Distance(pos, _lastTapPos) <= doubleTapMaxMove) {
        if (DoubleTapped.empty()) ResetView();
        else DoubleTapped.invoke();
        // Puts the last tap far in the past, so a third quick tap starts a new pair. With a window
        // of 0.3, taps at 5.0, 5.2 and 5.4 seconds fire once, at 5.2.
        _lastTapTime = -10;
    } else {
        _lastTapTime = t;
        _lastTapPos = pos;
    }
}

}  // namespace museum
