#pragma once
// Reads the cube by shooting a 3 × 3 grid of rays at each face and keeping the facelets hit,
// in ray order, as the face lists of `CubeState`; then colours the flat map (`CubeMap`).
// The grids are built once at start under the six anchors, which turn with the big cube, so
// the lists always name the cube's own faces. Nothing is read per frame: the face picker,
// every settled turn, every named move and the solver ask for a reading.
//
// Each anchor's grid: starts named "0".."8" for the rows +1, 0, -1 and within a row the
// columns -1, 0, +1, offset in the anchor's parent frame; then the anchor takes its face's
// local Euler angles (z, then x, then y) and the starts turn with it. Rays go along the
// anchor's forward without a length limit, on the facelet layer only.
#include <memory>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/others/rubik/cube_state.hpp"

namespace museum {

class CubeMap;

class ReadCube : public engine::Component {
public:
    engine::Ref<engine::Transform> tUp, tDown, tLeft, tRight, tFront, tBack;
    engine::Ref<engine::GameObject> emptyGO;   // copied for every ray start

    // One ray of the last reading, for the debug view: yellow to its hit, or green and
    // 1000 units long on a miss.
    struct DebugRay {
        engine::Vector3 from, to;
        engine::Color color;
    };

    // The anchors' local Euler angles, in the order of `kReadOrder`.
    static engine::Vector3 RayDirection(CubeSide face);

    void Start() override;
    void LateUpdate() override;

    // Reads the faces up, down, left, right, front, back into `CubeState`, then colours the map.
    void ReadState();
    // The facelets hit by the rays from these starts along the anchor's forward, in order.
    FaceletList ReadFace(const std::vector<engine::Ref<engine::GameObject>>& rayStarts,
                         engine::Transform* rayTransform);

    const std::vector<engine::Ref<engine::GameObject>>& rayStarts(CubeSide face) const;
    const std::vector<DebugRay>& debugRays() const { return debugRays_; }

private:
    void SetRayTransforms();
    std::vector<engine::Ref<engine::GameObject>> BuildRays(engine::Transform* rayTransform,
                                                           const engine::Vector3& direction);
    engine::Transform* anchor(CubeSide face) const;
    void showDebugRays();

    std::vector<engine::Ref<engine::GameObject>> frontRays, backRays, upRays, downRays, leftRays, rightRays;
    int layerMask = kFaceletLayerMask;
    engine::Ref<CubeState> cubeState;
    engine::Ref<CubeMap> cubeMap;
    std::vector<DebugRay> debugRays_;
    std::vector<engine::Ref<engine::LineRenderer>> rayLines_;
    std::shared_ptr<engine::Material> rayMaterial_;
    bool raysShown_ = false;
};

}  // namespace museum
