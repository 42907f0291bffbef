#pragma once
// Meshes: vertex streams and one triangle list per sub-mesh, with bounds; the built-in
// primitives (sphere, cube, capsule, cylinder, quad, plane).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/object.hpp"

namespace engine {

class GameObject;

// Axis-aligned box by centre and half extents.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& lo, const Vector3& hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    bool Contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    // The box around this one after a transform.
    Bounds Transformed(const Matrix4x4& m) const;
    bool operator==(const Bounds&) const = default;
};

enum class IndexFormat { UInt16, UInt32 };
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh final : public Object {
public:
    Mesh();
    explicit Mesh(std::string name);
    Mesh(const Mesh& other);
    ~Mesh() override;

    // Removes every vertex and triangle (the name and dynamic flag stay; the first sub-mesh
    // keeps its storage for the next fill).
    void Clear();
    // Marks a mesh that changes often; it is streamed rather than kept.
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    void setVertices(std::vector<Vector3> v);
    const std::vector<Vector3>& normals() const { return normals_; }
    void setNormals(std::vector<Vector3> n);
    // Copies into the mesh's own streams, reusing their storage: meshes rewritten every frame
    // or every reshape allocate nothing once they have their size.
    void SetVertices(std::span<const Vector3> v);
    void SetNormals(std::span<const Vector3> n);
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> c);
    void SetColors(std::span<const Color> c);  // in place, as SetVertices
    // Texture coordinates, channels 0..2.
    const std::vector<Vector2>& uv(int channel = 0) const;
    void setUVs(int channel, std::vector<Vector2> uv);
    void SetUVs(int channel, std::span<const Vector2> uv);  // in place, as SetVertices
    void setUV(std::vector<Vector2> uv) { setUVs(0, std::move(uv)); }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void setSubMeshCount(int n);
    // Triangles of one sub-mesh, copied into its own list (whose storage is reused); indices
    // outside the vertices are refused (logged, sub-mesh unchanged).
    bool SetTriangles(std::span<const int> triangles, int submesh, bool calculateBounds = true);
    bool SetTriangles(std::initializer_list<int> triangles, int submesh, bool calculateBounds = true) {
        return SetTriangles(std::span<const int>(triangles.begin(), triangles.size()), submesh, calculateBounds);
    }
    std::vector<int> GetTriangles(int submesh) const;
    const std::vector<std::uint32_t>& indices(int submesh) const { return submeshes_.at(submesh); }
    // Every sub-mesh's triangles, one after the other; setting them makes a single sub-mesh.
    std::vector<int> triangles() const;
    void setTriangles(std::span<const int> t) {
        if (subMeshCount() != 1) setSubMeshCount(1);
        SetTriangles(t, 0);
    }
    void setTriangles(std::initializer_list<int> t) { setTriangles(std::span<const int>(t.begin(), t.size())); }

    // 16-bit indices by default; 32-bit once the mesh holds 65,536 vertices or more.
    IndexFormat indexFormat() const { return indexFormat_; }
    void setIndexFormat(IndexFormat f) { indexFormat_ = f; ++version_; }

    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& b) { bounds_ = b; }

    // Changes with every edit; the renderer re-uploads when it moves.
    std::uint64_t version() const { return version_; }
    std::uint64_t uid() const { return uid_; }

    // Simpler stand-ins drawn when the mesh covers few pixels: (mesh, below this radius in
    // pixels). Copies of a mesh do not keep them. A level that is a sphere impostor (for
    // meshes that are spheres filling their bounds, opaque, untextured and without vertex
    // colours) draws the sphere as a quad facing the eye, shaded per pixel as the sphere;
    // elsewhere the level before it is drawn.
    struct Lod {
        std::shared_ptr<Mesh> mesh;
        float belowPixels;
        bool sphereImpostor = false;
    };
    const std::vector<Lod>& lods() const { return lods_; }
    void setLods(std::vector<Lod> l) { lods_ = std::move(l); }

    // A fresh copy of a built-in shape (unit size, as the primitives of GameObject creation).
    static std::shared_ptr<Mesh> CreatePrimitiveMesh(PrimitiveType type);
    // The shared built-in mesh of a type (do not edit it).
    static std::shared_ptr<Mesh> GetPrimitive(PrimitiveType type);

private:
    void touched();
    std::vector<Vector3> vertices_, normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_[3];
    std::vector<std::vector<std::uint32_t>> submeshes_{1};
    IndexFormat indexFormat_ = IndexFormat::UInt16;
    Bounds bounds_;
    bool dynamic_ = false;
    std::vector<Lod> lods_;
    std::uint64_t version_ = 1;
    std::uint64_t uid_;
};

// A new object with a mesh filter and renderer of the shape, in the default lit material,
// and the collider of the shape (a capsule for the cylinder, the mesh for plane and quad).
GameObject* CreatePrimitive(PrimitiveType type);

namespace render::detail {
// Ids of meshes and textures freed since the last call; the GPU copies go with them.
void ReleaseGpuResource(std::uint64_t uid);
std::vector<std::uint64_t> TakeReleasedGpuResources();
std::uint64_t NextResourceUid();
}  // namespace render::detail

}  // namespace engine
