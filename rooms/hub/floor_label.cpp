#include "rooms/hub/floor_label.hpp"

#include "engine/core/transform.hpp"

namespace museum {

using namespace engine;

void FloorLabel::LateUpdate() {
    if (!cam_) cam_ = Camera::main();
    Camera* cam = cam_.get();
    if (!cam) return;
    Vector3 away = transform()->position() - cam->transform()->position();
    away.y = 0;
    // Straight above it, any turn reads as well as the last one.
    if (glm::dot(away, away) < 1e-6f) return;
    transform()->setRotation(LookRotation(Vec3::down, glm::normalize(away)));
}

}  // namespace museum
