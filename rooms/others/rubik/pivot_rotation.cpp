/*
 * Carries a side from grab to rest. SelectFace::Update finds the clicked side, picks its pieces up
 * and calls PivotRotation::Rotate; LateUpdate then follows the mouse until release, when
 * RotateToRightAngle sets a target and AutoRotate runs to it. StartAutoRotate joins at that last
 * stage with a target of its own. The shared CubeState flags tell other code that a side is in
 * hand, and they drop after the pieces are put down and the cube is read.
 */
#include "rooms/others/rubik/pivot_rotation.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "rooms/others/rubik/read_cube.hpp"

namespace museum {

using namespace engine;

float RoundToRightAngle(float angle) {
    // Five decimals of a quarter, or 0.0009 degrees, are kept so that noise can't break a tie:
    // 45.0002 becomes 0.5 quarters, then 0.
    const double quarters = std::round(static_cast<double>(angle) / 90.0 * 1e5) / 1e5;
    return static_cast<float>(90.0 * std::nearbyint(quarters));   // ties to even
}

float TurnAngle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    const float d = std::abs(Dot(a, b));
    // Below about 0.16 degrees two rotations count as equal.
    if (d > 0.999999f) return 0;
    return 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion TurnToward(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float remaining = TurnAngle(from, to);
    // Guards the division: with 90 degrees left and a limit of 2 the fraction is 2 / 90, but with
    // 0 left there would be nothing to divide by.
    if (remaining <= 0) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / remaining));
}

// ---------------------------------------------------------------- PivotRotation

Vector3 PivotRotation::mousePosition() {
    Mouse* mouse = Mouse::current();
    if (!mouse) return {0, 0, 0};
    return {mouse->position().x, mouse->position().y, 0};
}

void PivotRotation::Start() {
    readCube = FindObjectOfType<ReadCube>();
    cubeState = FindObjectOfType<CubeState>();
}

void PivotRotation::Rotate(const FaceletList& side) {
    if (!cubeState) Start();
    activeSide = side;
    activeSideName = cubeState ? cubeState->sideOf(side) : std::nullopt;
    mouseRef = mousePosition();
    dragging = true;
    CubeState::dragging = true;
    localForward = -transform()->localPosition();
}

void PivotRotation::StartAutoRotate(const FaceletList& side, float angle) {
    if (!cubeState) Start();
    if (cubeState) cubeState->PickUp(side);
    localForward = -transform()->localPosition();
    // The new turn multiplies on the left because localForward, taken from localPosition, is an
    // axis in the parent's frame.
    targetQuaternion = AngleAxis(angle, localForward) * transform()->localRotation();
    activeSide = side;
    activeSideName = cubeState ? cubeState->sideOf(side) : std::nullopt;
    autoRotating = true;
}

void PivotRotation::RotateToRightAngle() {
    Vector3 e = transform()->localEulerAngles();
    e = {RoundToRightAngle(e.x), RoundToRightAngle(e.y), RoundToRightAngle(e.z)};
    targetQuaternion = Euler(e);
    autoRotating = true;
    CubeState::autoRotating = true;
}

// On the release frame the last mouse travel is applied before the snap target is chosen, and the
// snap takes its first step in the same call.
void PivotRotation::LateUpdate() {
    if (dragging && !autoRotating) {
        SpinSide();
        Mouse* mouse = Mouse::current();
        if (mouse && mouse->wasReleasedThisFrame(MouseButton::Left)) {
            dragging = false;
            CubeState::dragging = false;
            RotateToRightAngle();
        }
    }
    if (autoRotating) AutoRotate();
}

void PivotRotation::SpinSide() {
    const Vector3 mouse = mousePosition();
    // A diagonal drag of (+10, -10) turns nothing: the two offsets are summed.
    const float a = (mouse.x - mouseRef.x) + (mouse.y - mouseRef.y);
    rotation = {0, 0, 0};
    if (activeSideName) switch (*activeSideName) {
            case CubeSide::Up: rotation.y = a * sensitivity; break;
            case CubeSide::Down: rotation.y = -a * sensitivity; break;
            case CubeSide::Left: rotation.z = a * sensitivity; break;
            case CubeSide::Right: rotation.z = -a * sensitivity; break;
            case CubeSide::Front: rotation.x = -a * sensitivity; break;
            case CubeSide::Back: rotation.x = a * sensitivity; break;
        }
    transform()->Rotate(rotation, Space::Self);
    // Moves the reference along, so the next frame turns by new travel alone: 25 pixels at
    // sensitivity 0.4 add 10 degrees once.
    mouseRef = mouse;
}

void PivotRotation::AutoRotate() {
    dragging = false;
    Transform* t = transform();
    t->setLocalRotation(TurnToward(t->localRotation(), targetQuaternion, speed * Time::deltaTime()));
    if (TurnAngle(t->localRotation(), targetQuaternion) > 1) return;
    // Set exactly, so the last degree of error doesn't build up over many turns.
    t->setLocalRotation(targetQuaternion);
    if (cubeState) cubeState->PutDown(activeSide, t->parent());
    // Reads after PutDown and in the same call that drops the flags, so the next turn works from
    // the side lists of the settled cube.
    if (readCube) readCube->ReadState();
    CubeState::autoRotating = false;
    CubeState::dragging = false;
    autoRotating = false;
    Debug::Log(std::string("[PivotRotation] ") + (activeSideName ? CubeSideName(*activeSideName) : "side") +
               " settled");
}

// ---------------------------------------------------------------- SelectFace

void SelectFace::Start() {
    cubeState = FindObjectOfType<CubeState>();
    readCube = FindObjectOfType<ReadCube>();
}

void SelectFace::Update() {
    Mouse* mouse = Mouse::current();
    if (!mouse || !mouse->wasPressedThisFrame(MouseButton::Left) || CubeState::Busy()) return;
    if (ui::EventSystem* es = ui::EventSystem::current(); es && es->IsPointerOverGameObject()) return;
    // Refreshes the side lists, as the clicked facelet is looked up in them by identity.
    if (readCube) readCube->ReadState();
    Camera* cam = Camera::main();
    if (!cam || !cubeState) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(mouse->position()), hit, 100, layerMask)) return;
    GameObject* facelet = hit.gameObject();
    for (CubeSide s : kReadOrder) {
        const FaceletList& side = cubeState->side(s);
        bool holds = false;
        for (const auto& f : side) holds = holds || f.get() == facelet;
        if (!holds) continue;
        if (!CubeState::CanTurn(side, "SelectFace", CubeSideName(s))) return;
        // Index 4 is the middle of the nine, as ReadCube casts row by row; its parent is the
        // centre piece that carries the PivotRotation.
        Transform* centre = side[4]->transform()->parent();
        auto* pivot = centre ? centre->gameObject()->GetComponent<PivotRotation>() : nullptr;
        if (!pivot) return;
        cubeState->PickUp(side);
        pivot->Rotate(side);
        Debug::Log(std::string("[SelectFace] drag ") + CubeSideName(s));
        return;
    }
}

}  // namespace museum
