#pragma once
// The solver's tables, all computed from the eighteen moves: how each coordinate changes
// under each move, and lower bounds of the moves still needed in each phase (the number
// of moves from the goal of a pair of coordinates, found by a breadth-first walk from it).
//
// Phase 1 brings the cube into the subgroup <U, D, R2, L2, F2, B2> and sees corner twist,
// edge flip and the places of the middle-layer edges; phase 2 solves inside the subgroup
// and sees the corner order, the U/D-layer edge order and the middle-layer edge order.
//
// The tables are written to and read back from one binary file: a header (magic
// "ZELMCUBE", format version, byte-order mark, payload size, payload checksum) followed by
// the tables in a fixed order. Anything that does not match is treated as no file.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/cube/cubie_cube.hpp"

namespace engine::cube {

inline constexpr std::uint32_t kTableFormatVersion = 1;

// The ten moves of phase 2, as indices of the eighteen: U, U2, U', R2, F2, D, D2, D', L2, B2.
inline constexpr std::array<int, 10> kPhase2Moves = {0, 1, 2, 4, 7, 9, 10, 11, 13, 16};
inline constexpr int kPhase2MoveCount = 10;
inline constexpr int kCornerClasses = 2768;  // corner orders up to the sixteen symmetries

struct Tables {
    // Move tables: entry [coordinate * moves + move] is the coordinate after that move.
    std::vector<std::uint16_t> twistMove, flipMove, sliceMove, cornerMove;  // the 18 moves
    std::vector<std::uint16_t> udEdgeMove, slicePermMove;                   // the 10 moves of phase 2
    // Lower bounds: phase 1 over twist x slice, flip x slice and twist x flip; phase 2 over
    // corner order x middle-edge order and U/D-edge order x middle-edge order.
    std::vector<std::uint8_t> twistSlice, flipSlice, twistFlip, cornerSlicePerm, edgeSlicePerm;

    // Phase 2 over corner order x U/D-edge order, one corner order per class of images under
    // the sixteen symmetries: class and symmetry of every corner order (the symmetry takes
    // it to its class's representative), the representatives, the symmetries that keep each
    // representative (bit masks), the images of every U/D-edge order ([symmetry * 8! + order]),
    // and the bounds, four bits each (13: at least 13), at [class * 8! + edge order].
    std::vector<std::uint16_t> cornerClass, cornerRep, cornerStabiliser, udEdgeImage;
    std::vector<std::uint8_t> cornerSym, cornerEdge;

    int cornerEdgeBound(int cornerPerm, int udEdgePerm) const {
        const std::size_t i = std::size_t{cornerClass[static_cast<std::size_t>(cornerPerm)]} * kUdEdgePerms +
                              udEdgeImage[std::size_t{cornerSym[static_cast<std::size_t>(cornerPerm)]} * kUdEdgePerms +
                                          static_cast<std::size_t>(udEdgePerm)];
        return cornerEdge[i >> 1] >> ((i & 1) * 4) & 15;
    }

    std::size_t bytes() const;
};

// Computes every table; none when `stop` was raised meanwhile.
std::unique_ptr<Tables> buildTables(const std::atomic<bool>* stop = nullptr);

std::vector<std::uint8_t> serializeTables(const Tables& t);
// The size of every table file of this format version.
std::size_t tableFileBytes();
// None when the bytes are not a whole table file of this format version.
std::unique_ptr<Tables> parseTables(const std::vector<std::uint8_t>& bytes, std::string* why = nullptr);

}  // namespace engine::cube
