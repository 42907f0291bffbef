#include <algorithm>
#include <vector>

#include "engine/base/random.hpp"
#include "engine/cube/cubie_cube.hpp"

namespace engine::cube {

CubieCube randomCubieCube(Random& random) {
    CubieCube c = CubieCube::solved();
    c.setTwist(random.Range(0, kTwists));
    c.setFlip(random.Range(0, kFlips));
    c.setCornerPerm(random.Range(0, kCornerPerms));
    std::vector<std::uint8_t> edges(c.ep.begin(), c.ep.end());
    random.Shuffle(edges);
    std::copy(edges.begin(), edges.end(), c.ep.begin());
    // Half of the edge orders go with the corner order: swap two edges for the other half.
    if (c.edgeParity() != c.cornerParity()) std::swap(c.ep[0], c.ep[1]);
    return c;
}

}  // namespace engine::cube
