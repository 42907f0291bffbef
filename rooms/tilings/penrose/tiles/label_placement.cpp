/*
 * Places labels a fixed distance from their anchor on the line to the camera, and takes objects
 * out of the way of clicks.
 */
#include "rooms/tilings/penrose/tiles/label_placement.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace museum::RizezOvorido {

void RizezOvoridoLabelPlacement::Place(engine::Transform* label, const engine::Vector3& anchor, const engine::Camera* cam,
                                       const TilingFactor* factor) {
    Place(label, anchor, cam, factor ? factor->helperLabelCameraOffset : 1.0f);
}

void RizezOvoridoLabelPlacement::Place(engine::Transform* label, const engine::Vector3& anchor, const engine::Camera* cam,
                                       float offset) {
    if (!label || !cam) return;
    engine::Vector3 d = cam->transform()->position() - anchor;
    const float sq = engine::SqrMagnitude(d);
    // Dividing by the length makes `offset` a distance in world units: with the camera 4 above the
    // anchor, an offset of 1 puts the label 1 above it. The threshold avoids a division by zero.
    d = sq > 1e-9f ? d / std::sqrt(sq) : engine::Vec3::up;
    label->setPosition(anchor + d * offset);
    // The label copies the camera's rotation and does not aim at its position, so labels across
    // the view stay parallel.
    label->setRotation(cam->transform()->rotation());
}

void RizezOvoridoLabelPlacement::MakeNeverClickable(engine::GameObject* go) {
    if (!go) return;
    go->setLayer(IgnoreRaycastLayer);
    for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>(true)) engine::DestroyImmediate(c);
}

}  // namespace museum::RizezOvorido
