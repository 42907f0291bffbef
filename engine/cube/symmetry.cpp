/*
 * Derives the sixteen place maps from geometry once, on first use, and keeps them for the life of
 * the process. Each map starts as a signed permutation of the axes; applying it to the position of
 * a place and looking up which place lies there gives one entry. The inverses are found by
 * composing the finished maps, so asking for an inverse first builds the maps too.
 */
#include "engine/cube/symmetry.hpp"

#include <algorithm>

#include "engine/cube/geometry.hpp"

namespace engine::cube {

namespace {

// A symmetry as a signed permutation of the axes (right, up, front).
struct Axes {
    std::array<int, 3> axis{};  // component i of the image is sign[i] * component axis[i]
    std::array<int, 3> sign{};
    CubeOffset apply(CubeOffset v) const {
        const int c[3] = {v.right, v.up, v.front};
        return {sign[0] * c[axis[0]], sign[1] * c[axis[1]], sign[2] * c[axis[2]]};
    }
};

std::array<Axes, kUdSymmetries> udAxes() {
    std::array<Axes, kUdSymmetries> out{};
    int n = 0;
    std::array<int, 3> perm = {0, 1, 2};
    do {
        // In a do-while, continue still evaluates the condition, so the walk moves on to the next
        // order. Of the six orders only {0, 1, 2} and {2, 1, 0} pass, and 2 * 8 sign choices fill
        // the sixteen slots exactly.
        if (perm[1] != 1) continue;  // the up axis stays the up axis (possibly reversed)
        for (int signs = 0; signs < 8; ++signs) {
            Axes a;
            a.axis = perm;
            // Bit i reverses component i: signs = 5 (binary 101) with the order {0, 1, 2} negates
            // right and front, the half turn about the up axis.
            for (int i = 0; i < 3; ++i) a.sign[static_cast<std::size_t>(i)] = (signs >> i & 1) ? -1 : 1;
            out[static_cast<std::size_t>(n++)] = a;  // the identity comes first
        }
    } while (std::next_permutation(perm.begin(), perm.end()));
    return out;
}

int placeOf(CubeOffset o, bool corner) {
    const int n = corner ? kCornerCount : kEdgeCount;
    for (int i = 0; i < n; ++i)
        if ((corner ? cornerPlace(i) : edgePlace(i)) == o) return i;
    return -1;
}

}  // namespace

const std::array<Symmetry, kUdSymmetries>& udSymmetries() {
    static const auto syms = [] {
        std::array<Symmetry, kUdSymmetries> out{};
        const auto axes = udAxes();
        for (int s = 0; s < kUdSymmetries; ++s) {
            for (int i = 0; i < kCornerCount; ++i)
                out[static_cast<std::size_t>(s)].corner[static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(placeOf(axes[static_cast<std::size_t>(s)].apply(cornerPlace(i)), true));
            for (int i = 0; i < kEdgeCount; ++i)
                out[static_cast<std::size_t>(s)].edge[static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(placeOf(axes[static_cast<std::size_t>(s)].apply(edgePlace(i)), false));
        }
        return out;
    }();
    return syms;
}

int inverseSymmetry(int s) {
    static const auto inverses = [] {
        std::array<int, kUdSymmetries> inv{};
        const auto& syms = udSymmetries();
        for (int a = 0; a < kUdSymmetries; ++a)
            for (int b = 0; b < kUdSymmetries; ++b) {
                // The edges are enough to decide: a signed axis permutation that leaves every edge
                // place where it is can only be the identity.
                bool identity = true;
                for (int i = 0; i < kEdgeCount; ++i)
                    if (syms[static_cast<std::size_t>(b)].edge[syms[static_cast<std::size_t>(a)].edge[static_cast<std::size_t>(i)]] != i)
                        identity = false;
                if (identity) inv[static_cast<std::size_t>(a)] = b;
            }
        return inv;
    }();
    return inverses[static_cast<std::size_t>(s)];
}

}  // namespace engine::cube
