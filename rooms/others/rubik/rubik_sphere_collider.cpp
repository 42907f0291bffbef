/*
 * Filters trigger entries by tag and writes the name of the collider's parent to the shared
 * record; nothing clears it on exit, so the last entry stands.
 */
#include "rooms/others/rubik/rubik_sphere_collider.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "frame/records/vodavi.hpp"

namespace museum {

void RubikSphereCollider::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag(kRubikRayTag)) return;
    engine::Transform* marker = other->transform()->parent();
    // A collider without a parent names no face.
    if (!marker) return;
    Vodavi::rubikFaceTopName = marker->gameObject()->name();
    engine::Debug::Log("[RubikSphereCollider] top face: " + Vodavi::rubikFaceTopName);
}

}  // namespace museum
