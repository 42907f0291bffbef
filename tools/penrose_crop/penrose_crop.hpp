#pragma once
// The Penrose crop of the tiling room and its tours, computed from de Bruijn's pentagrid.
//
// Grid j (0..4) has the unit normal e_j at 18° + 72°j and the shift γ_j = 1/5; the cell of
// a point x has the integers K_i = ceil(x·e_i + γ_i), and a vertex of the tiling is
// a·Σ K_i e_i with the edge a = 0.035 crop units. Each crossing of two grid lines gives one
// rhombus, thick when the grids are neighbours (|j − k| is 1 or 4), thin otherwise; its
// corners are computed from their integer K alone, so the copies of one vertex in its
// tiles are bitwise equal, and a corner's lift index is 5 − Σ K_i (0 at the centre). The
// crop keeps the rhombi whose four corners lie within radius 1.
//
// The elements of the tours are picked star by star (the centre, then stars 1 to 5
// clockwise from the top): ring A the five thick rhombi at the star, ring C the five
// flowers at its tips (the other tiles at each tip), ring B and ring D the ten nearest
// cubes (three rhombi around a corner of three) of one thick and two thin, or two thick and
// one thin rhombi, that no earlier element took. Every clickable element (B, C, D) gets a
// thin tile of its own as its click tile; the flowers of all stars are given theirs first,
// and a cube that cannot get one is passed over. Groups are numbered clockwise from the top.
#include <array>
#include <string>

#include "rooms/tilings/penrose/geometry/penrose_mesh_builder.hpp"
#include "rooms/tilings/penrose/playback/tour_file.hpp"

namespace museum::RizezOvorido::cropgen {

inline constexpr double kEdge = 0.035;
inline constexpr double kRadius = 1.0;
inline constexpr double kGamma = 0.2;
inline constexpr int kGeneration = 7;

struct StarReach {
    double farthestB = 0;   // cube centre from the star, in edges
    double farthestD = 0;
};

struct Report {
    int tiles = 0, thick = 0, thin = 0;
    int coreTiles = 0, decorTiles = 0;
    int elements = 0, clickTiles = 0;
    double closestLineToCrossing = 0;   // grid units: how near a third line comes to a crossing
    std::array<StarReach, 6> reach{};
};

struct Result {
    CropFile crop;
    TourFile tours;
    Report report;
    std::string error;   // empty when the crop and tours hold together
};

Result Generate();

// The report as the generator prints it.
std::string Describe(const Report& report);

}  // namespace museum::RizezOvorido::cropgen
