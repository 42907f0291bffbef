/*
 * Builds the ring widget that shows the current chord, together with the objects it copies from.
 * The first BuildStateRing makes the templates under an inactive holder, then the panel with its
 * MiniOstrel, and fills in the widget's template pointers and sizes; the second calls it with a
 * fixed size and places the result beside the room menu. RingMesh, Figure and Ball supply the
 * parts.
 */
#include "rooms/orbifold/state_ring.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/panels/room_menu.hpp"
#include "rooms/orbifold/orbifold_templates.hpp"

namespace museum {

using engine::GameObject;
using engine::Vector3;

namespace {

// A flat ring of outer diameter 1 in the x-y plane, seen from both sides.
std::shared_ptr<engine::Mesh> RingMesh() {
    // Built on the first call and shared afterwards.
    static std::shared_ptr<engine::Mesh> mesh = [] {
        constexpr int n = 48;
        constexpr float inner = 0.36f, outer = 0.5f;
        std::vector<Vector3> v, normals;
        std::vector<int> tri;
        for (int i = 0; i < n; ++i) {
            const float a = 2.0f * 3.14159265f * float(i) / n;
            // Vertices go in pairs, inner rim at even indices and outer rim at odd ones: segment i
            // starts at 2i and 2i + 1.
            v.emplace_back(inner * std::cos(a), inner * std::sin(a), 0);
            v.emplace_back(outer * std::cos(a), outer * std::sin(a), 0);
            normals.insert(normals.end(), 2, Vector3(0, 0, -1));
        }
        for (int i = 0; i < n; ++i) {
            // The modulo closes the ring: for i = 47, a and b are 94 and 95, and c and d wrap to 0
            // and 1.
            const int a = 2 * i, b = a + 1, c = (a + 2) % (2 * n), d = (a + 3) % (2 * n);
            // The first two triangles cover the segment; the last two are the same with reversed
            // winding, so that culling hides the ring from neither side.
            tri.insert(tri.end(), {a, c, b, b, c, d, a, b, c, b, d, c});
        }
        auto m = std::make_shared<engine::Mesh>("StateRingMarker");
        m->setVertices(std::move(v));
        m->setNormals(std::move(normals));
        m->setTriangles(std::move(tri));
        m->RecalculateBounds();
        return m;
    }();
    return mesh;
}

// Makes a new material on each call, so colouring one figure leaves the others alone.
GameObject* Figure(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                   const char* shader, const engine::Color& colour) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<engine::MeshFilter>()->setSharedMesh(std::move(mesh));
    auto mat = std::make_shared<engine::Material>(shader);
    mat->setColor(colour);
    go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(std::move(mat));
    return go;
}

GameObject* Ball(const std::string& name, engine::Transform* parent, const engine::Color& colour) {
    GameObject* go = Figure(name, parent, OrbifoldSphereMesh(1), "Standard", colour);
    // The radius of the sphere mesh, whose diameter is 1, so the pointer ray hits the ball where
    // it is seen.
    go->AddComponent<engine::SphereCollider>()->setRadius(0.5f);
    return go;
}

}  // namespace

Orbifold::MiniOstrel* BuildStateRing(engine::Transform* parent, float size) {
    // Created without a parent, so the templates stand apart from the panel and are not part of
    // its layout.
    GameObject* holder = GameObject::Create("StateRingTemplates");
    holder->SetActive(false);
    engine::Transform* h = holder->transform();

    GameObject* go = engine::ui::CreateUIObject(kStateRingName, parent);
    engine::ui::RectTransform::Of(go)->setSizeDelta({size, size});
    go->AddComponent<engine::ui::Image>()->color = engine::Color(0.06f, 0.07f, 0.10f, 0.92f);

    auto* w = go->AddComponent<Orbifold::MiniOstrel>();
    for (int pc = 0; pc < 12; ++pc) w->pitchClassPrefabs[pc] = Ball("StateBall_" + std::to_string(pc), h, PitchClassColor(pc));
    w->grayBallPrefab = Ball("StateGrayBall", h, engine::Color(0.35f, 0.35f, 0.35f, 1));
    GameObject* line = GameObject::Create("StateRingLine", h);
    auto* lr = line->AddComponent<engine::LineRenderer>();
    lr->setSharedMaterial(std::make_shared<engine::Material>("Unlit/Color"));
    lr->widthMultiplier = 1.5f;
    lr->setStartColor(engine::Color(1, 1, 1, 0.5f));
    lr->setEndColor(engine::Color(1, 1, 1, 0.5f));
    w->linePrefab = lr;
    w->ringPrefab = Figure("StateRingMarker", h, RingMesh(), "Unlit/Color", engine::Color(1, 1, 1, 1));

    // Sized for a panel of a few hundred units.
    w->ballScale = 0.11f * size;
    w->fontSize = 0.9f * size;
    w->ringScale = 1.4f;
    w->contentDepth = -0.12f * size;
    w->labelDepthOffset = 1;
    w->labelRadiusMult = 1.38f;
    w->fitMargin = 0.6f;
    return w;
}

Orbifold::MiniOstrel* BuildStateRing(RoomMenu& menu) {
    // The menu must be built already: its main GUI and that object's parent are used without a
    // test.
    engine::Transform* container = menu.mainGui->transform()->parent();
    constexpr float size = 260;
    Orbifold::MiniOstrel* w = BuildStateRing(container, size);
    // To the right of the menu, its top level with the tab strip; the pivot stays in the
    // middle, since the ring is centred on it.
    engine::ui::RectTransform* r = engine::ui::RectTransform::Of(w->gameObject());
    // Both anchors sit on the container's top right corner, so the position below counts from
    // there and the size stays as set.
    r->setAnchors({1, 1}, {1, 1});
    // Half the size is added because the position is that of the middle. At 260 it is (142, −190),
    // which puts the left edge 12 units right of the container and the top 60 below its top.
    r->setAnchoredPosition({12 + size / 2, -60 - size / 2});
    return w;
}

}  // namespace museum
