#pragma once
// The pi edition's touch viewer: the phone camera stands on a sphere of viewing positions
// around a pivot (the pi sphere). One finger orbits, two fingers pinch to zoom and move up or
// down to raise or lower the look-at height, a double tap raises DoubleTapped (or resets the
// view when nobody listens). A mouse drives the same camera: a left drag orbits, the wheel
// zooms. Yaw, pitch and distance are in degrees and world units; screen positions in pixels
// with y up.
#include <algorithm>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

namespace museum {

class Apk_PiTouchInput : public engine::Component {
public:
    engine::Ref<engine::Transform> orbitPivot;
    engine::Vector3 pivotFallback{0, 0, 0};
    float orbitSpeed = 0.25f;
    float minPitch = -80;
    float maxPitch = 80;
    float minDistance = 2;
    float maxDistance = 40;
    float zoomOutMultiplier = 2;
    float pinchZoomSpeed = 0.02f;
    float scrollZoomSpeed = 2;
    float doubleTapWindow = 0.3f;
    float doubleTapMaxMove = 60;
    float panSpeed = 0.08f;
    float panMinY = -50;
    float panMaxY = 100;
    bool invertPan = false;

    bool UserIsInteracting = false;
    engine::Event<> DoubleTapped;

    float _yaw = 0, _pitch = 0, _distance = 10;
    float _startYaw = 0, _startPitch = 0, _startDistance = 10;
    bool _dragging = false;
    bool _touchTracking = false;
    engine::Vector2 _lastPos{0, 0};
    float _lastPinchDist = -1;
    engine::Vector2 _lastTwoFingerCentroid{0, 0};
    float _lastTapTime = -10;
    engine::Vector2 _lastTapPos{0, 0};
    engine::Vector3 _pivotPos{0, 0, 0};
    bool _usePivotPos = false;
    engine::Vector2 _dragStartPos{0, 0};
    bool _movedBeyondTapThreshold = false;

    float MaxDist() const { return maxDistance * std::max(1.0f, zoomOutMultiplier); }
    engine::Vector3 Pivot() const;

    void CaptureCurrentPoseAsSpherical();
    void SyncToCurrentTransform() { CaptureCurrentPoseAsSpherical(); }
    void SetPivotPosition(engine::Vector3 worldPos);
    void ResetView();
    void Orbit(engine::Vector2 deltaPixels);
    void Zoom(float worldDelta);
    void PanVertical(float worldDeltaY);
    void ApplyPose();
    // Whether the interface of the current event system lies under this screen position.
    static bool IsPointerOverUI(engine::Vector2 screenPos);
    void RegisterTap(engine::Vector2 pos);

    void Start() override;
    void Update() override;

private:
    bool UpdateTouch();
    void UpdateMouse();
    void BeginDrag(engine::Vector2 pos);
    void TrackDrag(engine::Vector2 pos);
};

}  // namespace museum
