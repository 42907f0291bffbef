#pragma once
// The sixteen symmetries of the cube that keep the U-D axis (turns about it, half turns
// that swap U and D, and their mirror images), as maps of the corner and edge places. They
// map the moves of phase 2 onto moves of phase 2, so a cube and its image under one of
// them are equally far from solved there: the big phase-2 table keeps one corner order
// per class of images.
#include <array>
#include <cstdint>

#include "engine/cube/cubie_cube.hpp"

namespace engine::cube {

inline constexpr int kUdSymmetries = 16;

struct Symmetry {
    std::array<std::uint8_t, kCornerCount> corner{};  // place i goes to place corner[i]
    std::array<std::uint8_t, kEdgeCount> edge{};
};

// Index 0 is the identity.
const std::array<Symmetry, kUdSymmetries>& udSymmetries();
int inverseSymmetry(int s);

// The image of a corner order (a permutation of `n` places) under a symmetry: the piece of
// place i, renamed, stands in the renamed place.
template <std::size_t N>
void conjugate(const std::array<std::uint8_t, N>& map, const std::uint8_t* p, std::uint8_t* out, int n) {
    for (int i = 0; i < n; ++i) out[map[static_cast<std::size_t>(i)]] = map[p[i]];
}

}  // namespace engine::cube
