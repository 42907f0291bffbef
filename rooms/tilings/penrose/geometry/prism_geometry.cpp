/*
 * Writes the corner positions and flat normals of a bevelled box into the caller's arrays, and
 * supplies the index and UV lists that go with them. The inset is worked out from a flat outline
 * as (u, v) pairs, which WriteBoxMesh then applies to wherever the outline's corners have been
 * moved. The templates and the writer must agree on the quad order: top 0, chamfers 1 to 4, sides
 * 5 to 8, bottom 9.
 */
#include "rooms/tilings/penrose/geometry/prism_geometry.hpp"

#include <cmath>

namespace museum::RizezOvorido {

// The contents last until the next WriteBoxMesh call. An outline passed to it must not be one of
// these buffers, because the outline is still read after they are written.
std::array<engine::Vector3, 4> RizezOvoridoPrismGeometry::InnerBuffer{};
std::array<engine::Vector3, 4> RizezOvoridoPrismGeometry::BottomBuffer{};

namespace {

using engine::Vector2;
using engine::Vector3;

Vector2 Unit(const Vector2& v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > 1e-5f ? v / l : Vector2(0, 0);
}

// One quad at `at` with the winding rule: a, b, c, d, or a, d, c, b when (b - a) × (c - a)
// opposes the wanted normal.
void WriteQuad(std::span<Vector3, 40> verts, std::span<Vector3, 40> normals, int at, const Vector3& a, const Vector3& b,
               const Vector3& c, const Vector3& d, const Vector3& wanted) {
    Vector3 n = engine::Cross(b - a, c - a);
    const bool flip = engine::Dot(n, wanted) < 0;
    // Below this the cross product is too short to give a direction, so the wanted vector itself
    // becomes the normal and has to be of unit length.
    const bool degenerate = engine::SqrMagnitude(n) <= 1e-12f;
    if (flip) n = -n;
    const auto i = static_cast<std::size_t>(at);
    verts[i] = a;
    // Swapping b and d reverses the winding but keeps a and c in place, so the fixed index list
    // still splits the quad along a-c.
    verts[i + 1] = flip ? d : b;
    verts[i + 2] = c;
    verts[i + 3] = flip ? b : d;
    const Vector3 unit = degenerate ? wanted : engine::Normalized(n);
    for (std::size_t k = 0; k < 4; ++k) normals[i + k] = unit;
}

}  // namespace

std::vector<int> RizezOvoridoPrismGeometry::BuildTriangleTemplate(bool chamfer) {
    std::vector<int> t;
    t.reserve(60);
    for (int q = 0; q < 10; ++q) {
        // The vertices of the left-out quads stay in the arrays; their indices go, leaving 36 of
        // 60.
        if (!chamfer && q >= 1 && q <= 4) continue;
        const int v = 4 * q;
        t.insert(t.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    return t;
}

std::vector<engine::Vector2> RizezOvoridoPrismGeometry::BuildUVTemplate() {
    std::vector<engine::Vector2> uv;
    uv.reserve(VertCount);
    for (int q = 0; q < 10; ++q) uv.insert(uv.end(), IdentityAffine.begin(), IdentityAffine.end());
    return uv;
}

void RizezOvoridoPrismGeometry::ComputeInsetAffine(const std::array<Vector2, 4>& q, float w,
                                                   std::array<Vector2, 4>& out) {
    const Vector2 e1 = q[1] - q[0], e2 = q[3] - q[0];
    const float det = e1.x * e2.y - e1.y * e2.x;
    const Vector2 centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector2& qi = q[i];
        const Vector2 d1 = Unit(qi - q[(i + 3) % 4]);
        const Vector2 d2 = Unit(q[(i + 1) % 4] - qi);
        const Vector2 toC = centre - qi;
        auto inward = [&](const Vector2& d) {
            // Picks the perpendicular on the centre's side, so the outline may run in either
            // direction.
            return d.x * toC.y - d.y * toC.x < 0 ? Vector2(d.y, -d.x) : Vector2(-d.y, d.x);
        };
        const Vector2 m1 = inward(d1), m2 = inward(d2);
        const Vector2 b = m1 + m2;
        const float bl = std::sqrt(b.x * b.x + b.y * b.y);
        Vector2 inset = qi;
        if (bl >= 1e-6f) {
            // s is the cosine of half the angle between the two inward normals; dividing by it
            // moves both edges in by w. At a unit square's first corner with w = 0.1, s is 0.707,
            // the step is 0.141 along the diagonal and the corner lands on (0.1, 0.1).
            const float s = std::sqrt(std::max(0.0f, (m1.x * m2.x + m1.y * m2.y + 1) / 2));
            inset = qi + (b / bl) * (w / (s > 1e-4f ? s : 1.0f));
        }
        if (std::fabs(det) > 1e-9f) {
            const Vector2 d = inset - q[0];
            // Solves d = u * e1 + v * e2 by Cramer's rule, which needs the edges not to be
            // parallel.
            out[i] = {(d.x * e2.y - d.y * e2.x) / det, (e1.x * d.y - e1.y * d.x) / det};
        } else {
            out[i] = IdentityAffine[i];
        }
    }
}

void RizezOvoridoPrismGeometry::WriteBoxMesh(const std::array<Vector3, 4>& outer, const std::array<Vector2, 4>& inset,
                                             float bevelWidth, float thickness, std::span<Vector3, 40> verts,
                                             std::span<Vector3, 40> normals, const Vector3& hint) {
    Vector3 n = engine::Cross(outer[1] - outer[0], outer[3] - outer[0]);
    if (engine::SqrMagnitude(n) < 1e-12f) n = engine::Vec3::up;
    n = engine::Normalized(n);
    if (engine::SqrMagnitude(hint) < 1e-10f) {
        if (n.y < 0) n = -n;
    } else if (engine::Dot(n, hint) < 0) {
        n = -n;
    }
    std::array<Vector3, 4>& top = InnerBuffer;
    std::array<Vector3, 4>& bottom = BottomBuffer;
    for (std::size_t i = 0; i < 4; ++i) {
        const float u = inset[i].x, v = inset[i].y;
        // Bilinear weights that sum to 1: the pair (0.1, 0.1) takes 0.81, 0.09, 0.01 and 0.09 of
        // the four corners.
        top[i] = outer[0] * ((1 - u) * (1 - v)) + outer[1] * (u * (1 - v)) + outer[2] * (u * v) + outer[3] * ((1 - u) * v) +
                 n * bevelWidth;
        bottom[i] = outer[i] - n * thickness;
    }
    const Vector3 centre = (outer[0] + outer[1] + outer[2] + outer[3]) * 0.25f;
    WriteQuad(verts, normals, 0, top[0], top[1], top[2], top[3], n);
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t k1 = (k + 1) % 4;
        const Vector3 e = engine::Normalized((outer[k] + outer[k1]) * 0.5f - centre);
        const int chamfer = 4 + 4 * static_cast<int>(k), side = 20 + 4 * static_cast<int>(k);
        // With a zero bevel and the identity inset, top[k] equals outer[k], so this quad has no
        // area and takes its wanted normal.
        WriteQuad(verts, normals, chamfer, top[k], outer[k], outer[k1], top[k1], engine::Normalized(n * 0.5f + e));
        WriteQuad(verts, normals, side, outer[k], bottom[k], bottom[k1], outer[k1], e);
    }
    WriteQuad(verts, normals, 36, bottom[3], bottom[2], bottom[1], bottom[0], -n);
}

}  // namespace museum::RizezOvorido
