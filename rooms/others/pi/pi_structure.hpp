#pragma once
// The pi room's tower, from the top down: the balls appear at the manager's spawn height,
// a glass funnel gathers them into its throat, where the jam breaker bobs, the catching
// sphere below the throat is where they sound, a ramp carries them off to the collector,
// whose drain drops them through the floor. Galleries face the tower from the south at the
// ground, the sphere's height and above the funnel, and a glass deck hangs over the rain;
// each has the anchor the up and down buttons go to.
#include <array>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/mesh.hpp"

namespace museum::piroom {

// Heights and sizes, in metres.
inline constexpr float kBallDiameter = 0.9f;
inline constexpr float kFunnelRimY = 64, kFunnelRimRadius = 24;
inline constexpr float kThroatTopY = 46, kThroatBottomY = 38, kThroatRadius = 1.6f;
inline constexpr float kSphereY = 28, kSphereRadius = 4.5f;
inline constexpr float kCollectorX = 21;
inline constexpr float kGalleryZ = -31;
// The floors of the four galleries (the lowest is the ground).
inline constexpr std::array<float, 4> kGalleryFloors = {0, 27, 70, 104};

// The colour of a pitch class's ball: twelve hues around the circle from C.
engine::Color NoteColor(int pitchClass);

// An open frustum around the y axis, radius `rTop` at `yTop` down to `rBottom` at `yBottom`,
// its normals facing in (it is seen from inside and drawn from both sides).
std::shared_ptr<engine::Mesh> FrustumMesh(float rTop, float yTop, float rBottom, float yBottom, int segments = 48);

struct Tower {
    engine::GameObject* funnel = nullptr;      // glass funnel and throat (hidden on restart)
    engine::GameObject* jamBreaker = nullptr;  // the rod in the throat, a child of the funnel
    engine::GameObject* sphere = nullptr;      // the catching sphere
    std::array<engine::Transform*, 12> nodes{};   // its note nodes, by pitch class
    engine::GameObject* ramp = nullptr;        // (hidden on restart)
    engine::GameObject* collector = nullptr;   // (hidden on restart)
    std::array<engine::Transform*, 4> anchors{};   // ground, middle, top, sky
    engine::Transform* middleGallery = nullptr;
};

// Builds the tower, the ground with its drain and the four galleries.
Tower BuildTower();

}  // namespace museum::piroom
