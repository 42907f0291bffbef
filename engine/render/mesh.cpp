/*
 * Holds the mesh data that the renderer uploads, generates the built-in shapes, and queues the ids
 * of destroyed meshes. Edits replace a whole stream and then raise the version number, while the
 * uid names the mesh's GPU copy for its lifetime. Triangle lists are checked against the vertices
 * present at that moment, so vertices have to be set first. Shapes are collected in a builder,
 * which fixes the winding of each triangle and then fills a mesh through the same setters that
 * other callers use. A destroyed mesh makes no GPU call itself: its uid waits in a locked list
 * until it is taken.
 */
#include "engine/render/mesh.hpp"

#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/core/log.hpp"

namespace engine {

namespace render::detail {
namespace {
std::mutex g_releaseMutex;
std::vector<std::uint64_t> g_released;
// Counting starts at 1, so 0 is not handed out as an id.
std::atomic<std::uint64_t> g_nextUid{1};
}  // namespace
void ReleaseGpuResource(std::uint64_t uid) {
    std::lock_guard lock(g_releaseMutex);
    g_released.push_back(uid);
}
std::vector<std::uint64_t> TakeReleasedGpuResources() {
    std::lock_guard lock(g_releaseMutex);
    // The swap empties the list under the lock, so an id is returned by one call only.
    return std::exchange(g_released, {});
}
std::uint64_t NextResourceUid() { return g_nextUid++; }
}  // namespace render::detail

// The centre goes through the whole matrix, the extents through the absolute values of its 3x3
// part, which gives the tightest axis-aligned box around the transformed one. A quarter turn about
// z takes extents (1, 2, 3) to (2, 1, 3). The w of the result is dropped without a divide, so the
// matrix must be affine.
Bounds Bounds::Transformed(const Matrix4x4& m) const {
    Vector3 c = Vector3(m * Vector4(center, 1.0f));
    Vector3 e{0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

Mesh::Mesh() : uid_(render::detail::NextResourceUid()) {}
Mesh::Mesh(std::string name) : Object(std::move(name)), uid_(render::detail::NextResourceUid()) {}
// A copy takes its own uid, so it gets its own GPU copy, and destroying either mesh leaves the
// other's alone. The version starts again at 1.
Mesh::Mesh(const Mesh& o)
    : Object(o),
      vertices_(o.vertices_),
      normals_(o.normals_),
      colors_(o.colors_),
      submeshes_(o.submeshes_),
      indexFormat_(o.indexFormat_),
      bounds_(o.bounds_),
      dynamic_(o.dynamic_),
      uid_(render::detail::NextResourceUid()) {
    for (int i = 0; i < 3; ++i) uv_[i] = o.uv_[i];
}

Mesh::~Mesh() { render::detail::ReleaseGpuResource(uid_); }

// Every change to the streams or triangles has to end here, otherwise the GPU copy stays stale.
// Bounds and detail levels change without it.
void Mesh::touched() { ++version_; }

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    for (auto& u : uv_) u.clear();
    // The count may be 0 or more than 1 here; resizing restores exactly one sub-mesh before it is
    // indexed. The index format is left as it was.
    submeshes_.resize(1);
    submeshes_[0].clear();
    bounds_ = Bounds();
    touched();
}

void Mesh::setVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    // 65,535 vertices keep the current format, 65,536 switch to 32 bits. Nothing switches back
    // when the mesh shrinks; that takes setIndexFormat.
    if (vertices_.size() > 65535) indexFormat_ = IndexFormat::UInt32;
    touched();
}
void Mesh::SetColors(std::span<const Color> c) {
    colors_.assign(c.begin(), c.end());
    touched();
}
void Mesh::setNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    touched();
}
void Mesh::SetVertices(std::span<const Vector3> v) {
    vertices_.assign(v.begin(), v.end());
    if (vertices_.size() > 65535) indexFormat_ = IndexFormat::UInt32;
    touched();
}
void Mesh::SetNormals(std::span<const Vector3> n) {
    normals_.assign(n.begin(), n.end());
    touched();
}
void Mesh::setColors(std::vector<Color> c) {
    colors_ = std::move(c);
    touched();
}
const std::vector<Vector2>& Mesh::uv(int channel) const {
    // A bad channel yields a shared empty vector, so the returned reference stays valid.
    static const std::vector<Vector2> none;
    return channel >= 0 && channel < 3 ? uv_[channel] : none;
}
void Mesh::setUVs(int channel, std::vector<Vector2> uv) {
    // A refused channel leaves both the streams and the version untouched.
    if (channel < 0 || channel > 2) {
        Debug::LogError("[Mesh] texture coordinate channel " + std::to_string(channel) + " is out of range 0..2");
        return;
    }
    uv_[channel] = std::move(uv);
    touched();
}

void Mesh::SetUVs(int channel, std::span<const Vector2> uv) {
    if (channel < 0 || channel > 2) {
        Debug::LogError("[Mesh] texture coordinate channel " + std::to_string(channel) + " is out of range 0..2");
        return;
    }
    uv_[channel].assign(uv.begin(), uv.end());
    touched();
}

void Mesh::setSubMeshCount(int n) {
    // Sub-meshes that remain keep their triangles and added ones start empty. A negative count
    // becomes 0, after which SetTriangles refuses every index until the count is raised.
    submeshes_.resize(static_cast<std::size_t>(std::max(n, 0)));
    touched();
}

// All checks run before anything is stored, so a refused list changes nothing. An empty list
// passes them and clears the sub-mesh.
bool Mesh::SetTriangles(std::span<const int> tris, int submesh, bool calculateBounds) {
    if (submesh < 0 || submesh >= subMeshCount()) {
        Debug::LogError("[Mesh] " + name() + ": no sub-mesh " + std::to_string(submesh));
        return false;
    }
    if (tris.size() % 3 != 0) {
        Debug::LogError("[Mesh] " + name() + ": the triangle list length is not a multiple of 3");
        return false;
    }
    const auto n = static_cast<long long>(vertices_.size());
    for (int i : tris)
        if (i < 0 || i >= n) {
            Debug::LogError("[Mesh] " + name() + ": triangle index " + std::to_string(i) +
                            " is outside the " + std::to_string(n) + " vertices");
            return false;
        }
    // Negative indices were refused above, so the conversion to unsigned keeps every value.
    submeshes_[submesh].assign(tris.begin(), tris.end());
    // The bounds cover all vertices of the mesh, not just those this sub-mesh uses.
    if (calculateBounds) RecalculateBounds();
    touched();
    return true;
}

std::vector<int> Mesh::GetTriangles(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) return {};
    return {submeshes_[submesh].begin(), submeshes_[submesh].end()};
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

// Sums the face normals at each corner, then normalises. Vertices shared by faces come out smooth;
// vertices duplicated at an edge keep it sharp.
void Mesh::RecalculateNormals() {
    // Into the normals' own storage: a mesh whose vertex count stays is recomputed in place.
    std::vector<Vector3>& n = normals_;
    n.assign(vertices_.size(), Vector3(0));
    for (auto& s : submeshes_)
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3 &a = vertices_[s[i]], &b = vertices_[s[i + 1]], &c = vertices_[s[i + 2]];
            Vector3 f = glm::cross(b - a, c - a);  // area-weighted face normal
            n[s[i]] += f;
            n[s[i + 1]] += f;
            n[s[i + 2]] += f;
        }
    for (auto& v : n) {
        float l = glm::length(v);
        // Vertices used by no triangle, or only by degenerate ones, have a sum near zero; they get
        // a zero normal instead of a division by zero.
        v = l > 1e-12f ? v / l : Vector3(0, 0, 0);
    }
    touched();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        // An empty mesh gets a zero-size box at the origin, since there is no first vertex to
        // start from.
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// ---- primitives ------------------------------------------------------------------

namespace {

// Collects the streams of one shape. Each add() appends to position, normal and texture coordinate
// together, so the three stay equally long and one index serves them all.
struct Builder {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<int> tri;
    int add(Vector3 p, Vector3 n, Vector2 t) {
        pos.push_back(p);
        nrm.push_back(n);
        uv.push_back(t);
        return static_cast<int>(pos.size()) - 1;
    }
    // A triangle whose front faces along `outward`.
    void face(int a, int b, int c, Vector3 outward) {
        Vector3 f = glm::cross(pos[b] - pos[a], pos[c] - pos[a]);
        // Swapping two corners reverses the winding, so callers may pass corners in either order
        // as long as the outward direction is right.
        if (glm::dot(f, outward) < 0) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }
    // A grid of (cols+1)x(rows+1) vertices from a parametric surface.
    template <class F>
    void grid(int cols, int rows, F surf) {
        int base = static_cast<int>(pos.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= cols; ++c) {
                float u = float(c) / cols, v = float(r) / rows;
                auto [p, n] = surf(u, v);
                add(p, n, {u, v});
            }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // Rows are cols + 1 vertices apart. With 10 columns and base 0, the cell at row 1,
                // column 2 has corners 13, 14, 24 and 25.
                int i0 = base + r * (cols + 1) + c, i1 = i0 + 1, i2 = i0 + cols + 1, i3 = i2 + 1;
                Vector3 out = nrm[i0] + nrm[i1] + nrm[i2] + nrm[i3];
                Vector3 cen = (pos[i0] + pos[i1] + pos[i2] + pos[i3]) * 0.25f;
                // When the corner normals cancel out, the direction from the origin to the cell's
                // centre serves as outward; this suits shapes built around the origin.
                if (glm::length(out) < 1e-6f) out = cen;
                // Each half of the cell is tested for area on its own. At the sphere's lower pole
                // i0 and i1 coincide, so this half is dropped and the other one kept.
                if (glm::length(glm::cross(pos[i1] - pos[i0], pos[i3] - pos[i0])) > 1e-9f) face(i0, i3, i1, out);
                if (glm::length(glm::cross(pos[i3] - pos[i0], pos[i2] - pos[i0])) > 1e-9f) face(i0, i2, i3, out);
            }
    }
    std::shared_ptr<Mesh> build(const std::string& name) {
        auto m = std::make_shared<Mesh>(name);
        // Vertices go in before triangles because SetTriangles checks indices against them; that
        // last step also computes the bounds.
        m->setVertices(pos);
        m->setNormals(nrm);
        m->setUVs(0, uv);
        m->setTriangles(tri);
        return m;
    }
};

constexpr float kPi = Mathf::PI;

// A sphere of radius 0.5 from the bottom pole (v = 0) to the top. The seam column is stored twice,
// for u = 0 and u = 1, so the default has 25 x 17 = 425 vertices.
std::shared_ptr<Mesh> makeSphere(int cols = 24, int rows = 16) {
    Builder b;
    b.grid(cols, rows, [](float u, float v) {
        float th = u * 2 * kPi, ph = v * kPi;
        Vector3 n(-std::sin(ph) * std::cos(th), -std::cos(ph), -std::sin(ph) * std::sin(th));
        return std::pair{n * 0.5f, n};
    });
    return b.build("Sphere");
}

std::shared_ptr<Mesh> makeCube() {
    Builder b;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (auto n : normals) {
        // Any axis not parallel to the normal will do: x for the top and bottom faces, y for the
        // others. Each face adds its own four vertices, 24 in all, so the edges stay sharp.
        Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        Vector3 v = glm::cross(n, u);
        int i[4];
        const Vector2 t[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int k = 0; k < 4; ++k)
            i[k] = b.add(n * 0.5f + u * (t[k].x - 0.5f) + v * (t[k].y - 0.5f), n, t[k]);
        b.face(i[0], i[1], i[3], n);
        b.face(i[0], i[3], i[2], n);
    }
    return b.build("Cube");
}

std::shared_ptr<Mesh> makeQuad() {
    Builder b;
    Vector3 n(0, 0, -1);
    int i0 = b.add({-0.5f, -0.5f, 0}, n, {0, 0}), i1 = b.add({0.5f, -0.5f, 0}, n, {1, 0});
    int i2 = b.add({-0.5f, 0.5f, 0}, n, {0, 1}), i3 = b.add({0.5f, 0.5f, 0}, n, {1, 1});
    b.face(i0, i3, i1, n);
    b.face(i3, i0, i2, n);
    return b.build("Quad");
}

std::shared_ptr<Mesh> makePlane() {
    Builder b;
    b.grid(10, 10, [](float u, float v) { return std::pair{Vector3((u - 0.5f) * 10, 0, (v - 0.5f) * 10), Vec3::up}; });
    return b.build("Plane");
}

void disc(Builder& b, float y, Vector3 n, int seg) {
    int c = b.add({0, y, 0}, n, {0.5f, 0.5f});
    int first = -1, prev = -1;
    // Runs to seg inclusive, so the rim's first point is stored again at the end and closes the
    // circle. The first pass only stores a point: 24 segments give 26 vertices and 24 triangles.
    for (int s = 0; s <= seg; ++s) {
        float a = float(s) / seg * 2 * kPi;
        int i = b.add({0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        if (prev >= 0) b.face(c, prev, i, n);
        if (first < 0) first = i;
        prev = i;
    }
}

std::shared_ptr<Mesh> makeCylinder() {
    Builder b;
    b.grid(24, 1, [](float u, float v) {
        float a = u * 2 * kPi;
        Vector3 n(std::cos(a), 0, std::sin(a));
        return std::pair{Vector3(n.x * 0.5f, v * 2 - 1, n.z * 0.5f), n};
    });
    // The caps have vertices of their own, because their normals point along y while the side's
    // point outwards.
    disc(b, 1, Vec3::up, 24);
    disc(b, -1, Vec3::down, 24);
    return b.build("Cylinder");
}

std::shared_ptr<Mesh> makeCapsule() {
    Builder b;
    // Bottom hemisphere, side, top hemisphere as one surface: v runs from the bottom pole to the top.
    b.grid(24, 18, [](float u, float v) {
        float th = u * 2 * kPi;
        float ph, y0;
        if (v < 8.0f / 18) {
            ph = v / (8.0f / 18) * kPi * 0.5f;
            y0 = -0.5f;
        } else if (v > 10.0f / 18) {
            ph = kPi * 0.5f + (v - 10.0f / 18) / (8.0f / 18) * kPi * 0.5f;
            y0 = 0.5f;
        } else {
            ph = kPi * 0.5f;
            y0 = -0.5f + (v - 8.0f / 18) / (2.0f / 18);
        }
        Vector3 n(std::sin(ph) * std::cos(th), -std::cos(ph), std::sin(ph) * std::sin(th));
        return std::pair{n * 0.5f + Vector3(0, y0, 0), n};
    });
    return b.build("Capsule");
}

}  // namespace

std::shared_ptr<Mesh> Mesh::CreatePrimitiveMesh(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return makeSphere();
        case PrimitiveType::Capsule: return makeCapsule();
        case PrimitiveType::Cylinder: return makeCylinder();
        case PrimitiveType::Cube: return makeCube();
        case PrimitiveType::Plane: return makePlane();
        case PrimitiveType::Quad: return makeQuad();
    }
    // Reached only by a value outside the enumeration.
    return makeCube();
}

std::shared_ptr<Mesh> Mesh::GetPrimitive(PrimitiveType type) {
    // Indexed by the enumeration's value, so a new primitive type needs a larger array. Slots are
    // filled on first use without a lock.
    static std::shared_ptr<Mesh> cache[6];
    auto& m = cache[static_cast<int>(type)];
    if (!m) {
        m = CreatePrimitiveMesh(type);
        // Far-away spheres need far fewer triangles.
        if (type == PrimitiveType::Sphere) m->setLods({{makeSphere(12, 8), 24.0f}, {makeSphere(8, 6), 8.0f}, {makeSphere(6, 4), 4.0f}});
    }
    return m;
}

}  // namespace engine
