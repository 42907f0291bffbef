#pragma once
// The cube at the level of its pieces: which corner and edge sits in each place, and how it
// is turned there. Places are named by the faces they touch: corners URF, UFL, ULB, UBR,
// DFR, DLF, DBL, DRB and edges UR, UF, UL, UB, DR, DF, DL, DB, FR, FL, BL, BR. A piece's
// facelets are listed from its U or D facelet (F or B for the four middle-layer edges) and
// then clockwise; its orientation is the index at which that facelet of the piece shows.
//
// The places' facelets and the eighteen moves are derived from the facelet model, so the
// two levels cannot disagree. The coordinates the solver searches over live here too.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/cube/facelet_cube.hpp"

namespace engine {
class Random;
}

namespace engine::cube {

inline constexpr int kCornerCount = 8;
inline constexpr int kEdgeCount = 12;

// Sizes of the coordinates.
inline constexpr int kTwists = 2187;          // 3^7 corner orientations
inline constexpr int kFlips = 2048;           // 2^11 edge orientations
inline constexpr int kSlices = 495;           // places of the four middle-layer edges, C(12, 4)
inline constexpr int kCornerPerms = 40320;    // 8!
inline constexpr int kUdEdgePerms = 40320;    // 8! orders of the U and D layer edges (in the subgroup)
inline constexpr int kSlicePerms = 24;        // 4! orders of the middle-layer edges (in the subgroup)

struct CubieCube {
    std::array<std::uint8_t, kCornerCount> cp{}, co{};
    std::array<std::uint8_t, kEdgeCount> ep{}, eo{};

    static CubieCube solved();
    friend bool operator==(const CubieCube&, const CubieCube&) = default;

    // This cube followed by `b` (the state after playing this, then b).
    CubieCube then(const CubieCube& b) const;
    CubieCube inverse() const;
    bool isSolved() const { return *this == solved(); }

    int twist() const;
    void setTwist(int twist);
    int flip() const;
    void setFlip(int flip);
    // 0 when the middle-layer edges are in the middle layer (in any order).
    int slice() const;
    int cornerPerm() const;
    void setCornerPerm(int rank);
    // Orders of the U/D-layer edges among the first eight places and of the middle-layer
    // edges among the last four: meaningful only inside the subgroup <U, D, R2, L2, F2, B2>.
    int udEdgePerm() const;
    void setUdEdgePerm(int rank);
    int slicePerm() const;
    void setSlicePerm(int rank);

    // Parities of the two permutations (0 even, 1 odd).
    int cornerParity() const;
    int edgeParity() const;
};

// What makes a facelet text not a cube. None is a cube the solver can solve.
enum class CubeError { None, Letters, Colours, Centres, Edges, Corners, Flip, Twist, Parity };

// Reads a facelet text; on success `out` is the cube.
CubeError readFacelets(std::string_view text, CubieCube& out);
std::string toFacelets(const CubieCube& c);

// The cube after move k of the 18 (see moveAt) from solved.
const CubieCube& moveCube(int k);

// A cube drawn uniformly from all solvable cubes.
CubieCube randomCubieCube(Random& random);

// Where the places lie on the cube's axes.
CubeOffset cornerPlace(int i);
CubeOffset edgePlace(int i);

// Lehmer rank of a permutation of 0..n-1 (0 for the identity) and its inverse.
int permRank(const std::uint8_t* p, int n);
void permUnrank(int rank, std::uint8_t* p, int n);

}  // namespace engine::cube
