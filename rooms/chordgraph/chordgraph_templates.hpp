#pragma once
// The chord graph room's object templates, made in code: twelve spheres, one colour per
// pitch class, and the ring that marks a hub chord. They sit under an inactive holder, so
// they are never drawn themselves; the room copies them.
#include <array>
#include <memory>

#include "engine/core/game_object.hpp"

namespace engine {
class Font;
class Mesh;
}  // namespace engine

namespace museum {

struct ChordGraphTemplates {
    engine::GameObject* holder = nullptr;
    std::array<engine::GameObject*, 12> pitchClassSpheres{};
    engine::GameObject* halo = nullptr;
    engine::GameObject* follower = nullptr;
};

// The chords' sphere: the built-in one, with its simpler stand-ins from a larger size on.
std::shared_ptr<engine::Mesh> ChordSphereMesh();
// A flat ring (torus) in the x-z plane: `radius` to the tube's centre, tube radius `tube`.
std::shared_ptr<engine::Mesh> RingMesh(float radius, float tube, int segments = 48, int sides = 8);

// Makes the holder "ChordGraphTemplates" (inactive) with all templates, in the scene being built.
ChordGraphTemplates MakeChordGraphTemplates();

// The labels' font: DejaVu Sans Bold, then the engine's default chain.
std::shared_ptr<engine::Font> ChordGraphLabelFont();

}  // namespace museum
