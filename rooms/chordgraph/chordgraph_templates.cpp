#include "rooms/chordgraph/chordgraph_templates.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/font.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "frame/widgets/pitch_class_color.hpp"

namespace museum {

using engine::Vector3;

std::shared_ptr<engine::Mesh> RingMesh(float radius, float tube, int segments, int sides) {
    std::vector<Vector3> v, n;
    std::vector<int> tri;
    constexpr float kTwoPi = 6.28318531f;
    for (int i = 0; i <= segments; ++i) {
        const float a = kTwoPi * i / segments;
        const Vector3 out(std::cos(a), 0, std::sin(a));
        for (int j = 0; j <= sides; ++j) {
            const float b = kTwoPi * j / sides;
            const Vector3 normal = out * std::cos(b) + Vector3(0, std::sin(b), 0);
            v.push_back(out * radius + normal * tube);
            n.push_back(normal);
        }
    }
    const int row = sides + 1;
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            const int a = i * row + j, b = (i + 1) * row + j;
            // Clockwise seen from outside the tube (the engine's front faces).
            tri.insert(tri.end(), {a, a + 1, b, b, a + 1, b + 1});
        }
    auto mesh = std::make_shared<engine::Mesh>("HubRing");
    mesh->setVertices(std::move(v));
    mesh->setNormals(std::move(n));
    mesh->setTriangles(std::move(tri));
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<engine::Mesh> ChordSphereMesh() {
    // The built-in sphere with its simpler stand-ins taken sooner: a chord's spheres are small
    // and many, and below 40 pixels' radius the full sphere looks no rounder than the next one.
    static std::shared_ptr<engine::Mesh> mesh = [] {
        const auto& full = engine::Mesh::GetPrimitive(engine::PrimitiveType::Sphere);
        auto m = std::make_shared<engine::Mesh>(*full);
        const auto& lods = full->lods();
        if (lods.size() >= 3) m->setLods({{lods[0].mesh, 40.0f}, {lods[1].mesh, 10.0f}, {lods[2].mesh, 5.0f}});
        return m;
    }();
    return mesh;
}

ChordGraphTemplates MakeChordGraphTemplates() {
    using engine::GameObject;
    ChordGraphTemplates t;
    t.holder = GameObject::Create("ChordGraphTemplates");
    t.holder->SetActive(false);
    const auto sphereMesh = ChordSphereMesh();
    for (int pc = 0; pc < 12; ++pc) {
        GameObject* go = GameObject::Create("PitchClassSphere_" + std::to_string(pc), t.holder->transform());
        go->AddComponent<engine::MeshFilter>()->setSharedMesh(sphereMesh);
        auto mat = std::make_shared<engine::Material>("Standard");
        mat->setColor(PitchClassColor(pc));
        go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(mat);
        t.pitchClassSpheres[pc] = go;
    }
    // The hub ring: wide enough at the renderer's halo scale to stand clear of the spheres.
    t.halo = GameObject::Create("HubHalo", t.holder->transform());
    t.halo->AddComponent<engine::MeshFilter>()->setSharedMesh(RingMesh(0.62f, 0.035f));
    auto gold = std::make_shared<engine::Material>("Unlit/Color");
    gold->setColor(engine::Color(1, 0.85f, 0.35f, 1));
    t.halo->AddComponent<engine::MeshRenderer>()->setSharedMaterial(gold);

    // The follower: a faint white shell round the current chord with a bright ring, large
    // enough at the panel's follower size (0.5) to enclose the enlarged spheres.
    t.follower = GameObject::Create("Follower", t.holder->transform());
    GameObject* shell = GameObject::Create("Shell", t.follower->transform());
    shell->transform()->setLocalScale(engine::Vector3(3.6f));
    shell->AddComponent<engine::MeshFilter>()->setSharedMesh(sphereMesh);
    auto glass = std::make_shared<engine::Material>("Unlit/Transparent");
    glass->setColor(engine::Color(1, 1, 1, 0.18f));
    shell->AddComponent<engine::MeshRenderer>()->setSharedMaterial(glass);
    GameObject* ring = GameObject::Create("Ring", t.follower->transform());
    ring->AddComponent<engine::MeshFilter>()->setSharedMesh(RingMesh(1.9f, 0.06f));
    auto white = std::make_shared<engine::Material>("Unlit/Color");
    white->setColor(engine::Color(1, 1, 1, 1));
    ring->AddComponent<engine::MeshRenderer>()->setSharedMaterial(white);
    return t;
}

std::shared_ptr<engine::Font> ChordGraphLabelFont() {
    static std::shared_ptr<engine::Font> font = [] {
        auto f = engine::Font::FromFiles({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                          "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"},
                                         "ChordGraphLabels");
        return f ? f : engine::Font::Default();
    }();
    return font;
}

}  // namespace museum
