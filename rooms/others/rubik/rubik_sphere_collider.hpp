#pragma once
// The trigger above the cube that tells which face is on top: the face markers turn with the
// cube, only the top one reaches the sphere, and the name of the marker whose "RubikRay"
// collider enters becomes `Vodavi::rubikFaceTopName` (kept over reloads).
#include "engine/core/component.hpp"
#include "engine/physics/physics_events.hpp"

namespace museum {

inline constexpr const char* kRubikRayTag = "RubikRay";

class RubikSphereCollider : public engine::Component, public engine::PhysicsEvents {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace museum
