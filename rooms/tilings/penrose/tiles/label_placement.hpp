#pragma once
// World-space labels of both tilings: hung at an anchor, pulled toward the camera and turned
// like it; and objects that must never catch a click meant for the tile behind them (labels,
// the hover label, backdrops) put on the ignore-raycast layer without colliders.
#include "engine/base/math.hpp"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace museum::RizezOvorido {

class TilingFactor;

class RizezOvoridoLabelPlacement {
public:
    static constexpr int IgnoreRaycastLayer = 2;

    // Pulled by the settings' helperLabelCameraOffset (1 without settings).
    static void Place(engine::Transform* label, const engine::Vector3& anchor, const engine::Camera* cam,
                      const TilingFactor* factor);
    // Pulled `offset` toward the camera (straight up when the anchor is the camera's place).
    static void Place(engine::Transform* label, const engine::Vector3& anchor, const engine::Camera* cam, float offset);
    // The object's own layer becomes 2; every collider on it and below it goes.
    static void MakeNeverClickable(engine::GameObject* go);
};

}  // namespace museum::RizezOvorido
