#pragma once
// The museum's scenes by build index, and the set-up every run of the whole museum shares.
// The one place that names every room.
#include <vector>

#include "engine/core/scene.hpp"

namespace museum {

// The fixed build list: index, scene name, builder.
std::vector<engine::SceneEntry> BuildList();

// Gives the engine the build list and the start-up hooks of the services, the frame and the
// phone editions.
void Install();
// The phone editions' start-up hooks alone (each acts only in its edition's scene).
void InstallEditions();

}  // namespace museum
