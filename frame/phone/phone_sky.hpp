#pragma once
// The sky buttons of the phone editions: each shows one of its sky materials as the scene's
// sky (saying so in the log, or warning and changing nothing when the scene gave none) and
// turns a rotating sky with the clock.
#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "engine/render/material.hpp"

namespace museum::phone {

// Makes `sky` the scene's sky and logs `shownLine`; without a sky only `missingWarning` is logged.
bool ShowSky(const std::shared_ptr<engine::Material>& sky, const std::string& missingWarning,
             const std::string& shownLine, const engine::Object* context);
// The scene's sky turned to (scaled time since start) × degreesPerSecond, through its
// "_Rotation"; nothing without a sky.
void TurnSky(float degreesPerSecond);

}  // namespace museum::phone
