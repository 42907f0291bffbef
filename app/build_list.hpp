#pragma once
// The museum's scenes by build index, and the set-up every run (and every test) shares.
#include <vector>

#include "engine/core/scene.hpp"

namespace museum {

// The fixed build list: index, scene name, builder.
std::vector<engine::SceneEntry> BuildList();

// Gives the engine the build list and the museum's start-up hooks.
void Install();

// Builder of a scene whose room is not built yet: a scene with its name and its music clock.
void BuildEmptyScene(engine::Scene& scene);

struct PlayerRig;
// The movement component of a room that has no builder of its own yet, on its rig.
void PlaceRoomLocomotion(engine::Scene& scene, const PlayerRig& rig);

}  // namespace museum
