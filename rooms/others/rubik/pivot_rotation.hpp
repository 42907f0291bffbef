#pragma once
// Turning one side of the cube. `PivotRotation` sits on each centre piece: while a side is
// dragged with the left mouse button it turns with the mouse, and on release it snaps to the
// nearest quarter turn; a named move turns it automatically by a quarter or half turn. Either
// way, once within a degree of its target the side is set there exactly, its pieces go back
// to the big cube and the cube is read again. `SelectFace` starts a drag on the side whose
// facelet is clicked.
//
// Angles are degrees in the left-handed, y-up frame; a side's axis (`localForward`) points
// from its centre piece into the cube, so a negative angle turns it clockwise as seen from
// outside.
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "rooms/others/rubik/cube_state.hpp"

namespace museum {

class ReadCube;

// 90 × round(angle / 90), exact halves to the even multiple (45 to 0, 135 to 180). Angles
// read back from a rotation carry float noise, so halves are judged to a thousandth of a degree.
float RoundToRightAngle(float angle);
// The angle between two rotations, 2·acos(min(|dot|, 1)) in degrees, 0 when |dot| > 0.999999.
float TurnAngle(const engine::Quaternion& a, const engine::Quaternion& b);
// `from` turned toward `to` by at most `maxDegrees`.
engine::Quaternion TurnToward(const engine::Quaternion& from, const engine::Quaternion& to, float maxDegrees);

class PivotRotation : public engine::Component {
public:
    float sensitivity = 0.4f;   // degrees of turn per pixel of mouse travel
    float speed = 100;          // degrees per second of an automatic turn

    void Start() override;
    // After every other per-frame step: the drag step, the release, the automatic step.
    void LateUpdate() override;
    int executionOrder() const override { return 100; }

    // Begins a drag of `side`, already picked up.
    void Rotate(const FaceletList& side);
    // Turns `side` by `angle` degrees about its axis.
    void StartAutoRotate(const FaceletList& side, float angle);
    // Starts the snap to the nearest quarter turn.
    void RotateToRightAngle();

    bool isDragging() const { return dragging; }
    bool isAutoRotating() const { return autoRotating; }
    engine::Quaternion target() const { return targetQuaternion; }
    engine::Vector3 axis() const { return localForward; }

private:
    void SpinSide();
    void AutoRotate();
    static engine::Vector3 mousePosition();

    FaceletList activeSide;
    std::optional<CubeSide> activeSideName;
    engine::Vector3 localForward{0, 0, 0};
    engine::Vector3 mouseRef{0, 0, 0};
    bool dragging = false;
    bool autoRotating = false;
    engine::Vector3 rotation{0, 0, 0};
    engine::Quaternion targetQuaternion{1, 0, 0, 0};
    engine::Ref<ReadCube> readCube;
    engine::Ref<CubeState> cubeState;
};

// Picks the side whose facelet is clicked with the left mouse button (in flat mode, through
// the main camera) and starts its drag. Presses on the room's menu are left to the menu.
class SelectFace : public engine::Component {
public:
    int layerMask = kFaceletLayerMask;

    void Start() override;
    void Update() override;

private:
    engine::Ref<CubeState> cubeState;
    engine::Ref<ReadCube> readCube;
};

}  // namespace museum
