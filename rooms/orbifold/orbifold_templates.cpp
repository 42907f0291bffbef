/*
 * Builds the sphere mesh and the template objects that carry it. OrbifoldSphereMesh splits an
 * icosahedron and keeps one mesh per subdivision count; SphereWithLods copies the finest one used
 * here and attaches the coarser levels; SphereTemplate puts that mesh on an object with a
 * material. MakeOrbifoldTemplates calls it for the pitch classes, the marker and the follower's
 * shell, all below one inactive holder.
 */
#include "rooms/orbifold/orbifold_templates.hpp"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"

namespace museum {

using engine::Vector3;

std::shared_ptr<engine::Mesh> OrbifoldSphereMesh(int subdivisions) {
    static std::map<int, std::shared_ptr<engine::Mesh>> made;
    // A reference into the map, empty on the first request for this count and filled at the end.
    // Later calls return the same mesh, so a change to it would show in all its users.
    auto& slot = made[subdivisions];
    if (slot) return slot;

    // The golden ratio: the points (±1, ±t, 0) and their cyclic swaps are the 12 corners of an
    // icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vector3> v{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<int> tri{0, 5, 11, 0, 1, 5, 0, 7, 1, 0, 10, 7, 0, 11, 10, 1, 9, 5, 5, 4, 11, 11, 2, 10, 10, 6, 7, 7, 8, 1,
                         3, 4, 9, 3, 2, 4, 3, 6, 2, 3, 8, 6, 3, 9, 8, 4, 5, 9, 2, 11, 4, 6, 10, 2, 8, 7, 6, 9, 1, 8};
    for (auto& p : v) p = glm::normalize(p);
    for (int s = 0; s < subdivisions; ++s) {
        // Midpoints made in this round, by edge. Two triangles share an edge, and looking it up
        // lets them share the new vertex too: one round goes from 12 vertices to 42, the next to
        // 162.
        std::map<std::pair<int, int>, int> mid;
        auto middle = [&](int a, int b) {
            // Ordered, so that edge 5-11 and edge 11-5 give the same key.
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back(glm::normalize(v[a] + v[b]));
            return mid[key] = static_cast<int>(v.size()) - 1;
        };
        std::vector<int> next;
        for (std::size_t i = 0; i < tri.size(); i += 3) {
            int a = tri[i], b = tri[i + 1], c = tri[i + 2];
            int ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            // Three corner triangles and the middle one, in the parent's winding.
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        tri = std::move(next);
    }
    // Front faces wind so that the face normal (b - a) x (c - a) points outwards.
    for (std::size_t i = 0; i < tri.size(); i += 3) {
        const Vector3 &a = v[tri[i]], &b = v[tri[i + 1]], &c = v[tri[i + 2]];
        // a + b + c points from the centre towards the face. A negative product means the normal
        // points inwards, and swapping two corners turns it round.
        if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0) std::swap(tri[i + 1], tri[i + 2]);
    }
    // On a unit sphere around the origin a position is its own normal, so the copy must be taken
    // before the points shrink to radius 0.5.
    std::vector<Vector3> normals = v;
    for (auto& p : v) p *= 0.5f;
    auto mesh = std::make_shared<engine::Mesh>("OrbifoldSphere");
    mesh->setVertices(std::move(v));
    mesh->setNormals(std::move(normals));
    mesh->setTriangles(std::move(tri));
    mesh->RecalculateBounds();
    slot = mesh;
    return mesh;
}

namespace {

// The fine sphere up close; when a sphere covers few pixels (most of the room's 5,460
// spheres, seen from a distance, are a few pixels wide) an impostor, two triangles shaded
// as the sphere, or for the see-through shell the coarser meshes.
std::shared_ptr<engine::Mesh> SphereWithLods() {
    static std::shared_ptr<engine::Mesh> mesh = [] {
        // A copy, so that the levels of detail are not set on the mesh that OrbifoldSphereMesh
        // shares out.
        auto m = std::make_shared<engine::Mesh>(*OrbifoldSphereMesh(2));
        m->setLods({{OrbifoldSphereMesh(1), 16.0f}, {OrbifoldSphereMesh(0), 6.0f}, {nullptr, 16.0f, true}});
        return m;
    }();
    return mesh;
}

engine::GameObject* SphereTemplate(const std::string& name, engine::Transform* parent,
                                   std::shared_ptr<engine::Material> material) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::MeshFilter>()->setSharedMesh(SphereWithLods());
    go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(std::move(material));
    return go;
}

}  // namespace

OrbifoldTemplates MakeOrbifoldTemplates() {
    OrbifoldTemplates t;
    t.holder = engine::GameObject::Create("OrbifoldTemplates");
    t.holder->SetActive(false);
    for (int pc = 0; pc < 12; ++pc) {
        // The colour belongs to the material, so each pitch class needs its own.
        auto mat = std::make_shared<engine::Material>("Standard");
        mat->setColor(PitchClassColor(pc));
        t.pitchClassSpheres[pc] = SphereTemplate("PitchClassSphere_" + std::to_string(pc), t.holder->transform(), mat);
    }
    auto white = std::make_shared<engine::Material>("Unlit/Color");
    white->setColor(engine::Color(1, 1, 1, 1));
    t.pointMarker = SphereTemplate("PointMarker", t.holder->transform(), white);

    // The follower: a faint shell around the current chord's figure.
    auto shell = std::make_shared<engine::Material>("Unlit/Transparent");
    shell->setColor(engine::Color(1, 1, 1, 0.45f));
    t.follower = engine::GameObject::Create("Follower", t.holder->transform());
    // The scale sits on the child: the shell is 1.2 across against a sphere's 1, while the
    // follower's own scale stays untouched.
    SphereTemplate("Shell", t.follower->transform(), shell)->transform()->setLocalScale(Vector3(1.2f));
    return t;
}

}  // namespace museum
