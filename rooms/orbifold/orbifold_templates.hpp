#pragma once
// The Orbifold room's object templates, made in code: twelve spheres, one hue per pitch
// class, a point marker and the follower. Templates sit under an inactive holder, so they
// are never drawn or hit themselves; the room copies them.
#include <array>
#include <memory>

#include "engine/base/math.hpp"
#include "engine/core/game_object.hpp"
#include "frame/widgets/pitch_class_color.hpp"

namespace engine {
class Mesh;
}

namespace museum {

struct OrbifoldTemplates {
    engine::GameObject* holder = nullptr;
    std::array<engine::GameObject*, 12> pitchClassSpheres{};
    engine::GameObject* pointMarker = nullptr;
    engine::GameObject* follower = nullptr;
};

// A sphere of diameter 1 made of `subdivisions` times split icosahedron faces
// (0: 20 triangles, 1: 80, 2: 320), shared by every copy.
std::shared_ptr<engine::Mesh> OrbifoldSphereMesh(int subdivisions = 1);

// Makes the holder "OrbifoldTemplates" (inactive) with all templates, in the scene being built.
OrbifoldTemplates MakeOrbifoldTemplates();

}  // namespace museum
