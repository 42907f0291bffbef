#pragma once
// The shared built-in sphere whose last stand-in, below 16 pixels across, is a sphere impostor
// (two triangles shaded as the sphere): for rooms of thousands of balls, most a few pixels wide.
#include <memory>

#include "engine/render/mesh.hpp"

namespace engine {

const std::shared_ptr<Mesh>& ImpostorSphere();

}  // namespace engine
