#pragma once
// Integer vector helpers on the cube's axes (right, up, front: a right-handed frame), from
// which the facelet turns, the pieces' facelets and the whole-cube turns are all derived.
#include "engine/cube/facelet_cube.hpp"

namespace engine::cube {

inline int dot(CubeOffset a, CubeOffset b) { return a.right * b.right + a.up * b.up + a.front * b.front; }

inline CubeOffset cross(CubeOffset a, CubeOffset b) {
    return {a.up * b.front - a.front * b.up, a.front * b.right - a.right * b.front, a.right * b.up - a.up * b.right};
}

// A clockwise quarter turn about the unit axis n, as seen from n's tip.
inline CubeOffset quarterTurn(CubeOffset n, CubeOffset v) {
    const int d = dot(n, v);
    const CubeOffset c = cross(n, v);
    return {n.right * d - c.right, n.up * d - c.up, n.front * d - c.front};
}

inline Face faceWithNormal(CubeOffset n) {
    for (int f = 0; f < kFaceCount; ++f)
        if (faceNormal(static_cast<Face>(f)) == n) return static_cast<Face>(f);
    return Face::U;  // not reached for a unit axis
}

// The turn of the whole cube by a third about the corner URF-DBL: right -> up -> front -> right.
inline CubeOffset diagonalThird(CubeOffset v) { return {v.front, v.right, v.up}; }

inline int determinant(CubeOffset a, CubeOffset b, CubeOffset c) { return dot(a, cross(b, c)); }

}  // namespace engine::cube
