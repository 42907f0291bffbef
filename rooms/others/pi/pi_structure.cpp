/*
 * Builds the tower of the pi room from primitives and generated cone walls. A ball's way down
 * leads through the funnel and its throat, the sphere's trigger, the hopper, the ramp and the
 * basin, then out through a hole in the ground. BuildTower runs the builders in turn and collects
 * in one Tower the objects, note nodes and anchors that BuildPiRoomContent wires to the manager.
 * The pieces meet through shared constants and matching literals, so moving one means checking its
 * neighbours.
 */
#include "rooms/others/pi/pi_structure.hpp"

#include <cmath>
#include <string>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "frame/widgets/mini_ostrel.hpp"

namespace museum::piroom {

using namespace engine;

// The double modulo folds negative numbers into 0 to 11, since % keeps the sign in C++: -1 gives
// 11 and hue 11/12, and 12 lands on the hue of 0.
Color NoteColor(int pc) { return Color::HSVToRGB(static_cast<float>(((pc % 12) + 12) % 12) / 12.0f, 0.78f, 0.95f); }

// Makes the side wall of an upright cone or cylinder, open at both ends and facing its axis.
// Expects yTop above yBottom and at least one segment; with zero segments the angle would be 0
// divided by 0.
std::shared_ptr<Mesh> FrustumMesh(float rTop, float yTop, float rBottom, float yBottom, int segments) {
    std::vector<Vector3> v, n;
    std::vector<int> tri;
    // Radius gained per unit of height, used as the normal's y part: a wall widening from 1 to 5
    // over 4 units has slope 1 and normals leaning up 45 degrees, a cylinder has 0 and level ones.
    // The 1e-4 keeps a wall of no height from dividing by zero.
    const float slope = (rTop - rBottom) / std::max(yTop - yBottom, 1e-4f);
    // Runs to segments inclusive, repeating the first column at the seam, so the last quad needs
    // no wrap-around index: 64 segments give 130 vertices.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        v.emplace_back(rTop * c, yTop, rTop * s);
        v.emplace_back(rBottom * c, yBottom, rBottom * s);
        const Vector3 inward = glm::normalize(Vector3(-c, slope, -s));
        n.insert(n.end(), 2, inward);
    }
    for (int i = 0; i < segments; ++i) {
        const int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        // Even indices are top vertices and odd ones bottom, so segment 0 gives 0,1,2 and 2,1,3.
        // This winding faces inward like the normals.
        tri.insert(tri.end(), {a, b, c, c, b, d});
    }
    auto mesh = std::make_shared<Mesh>("Frustum");
    mesh->setVertices(std::move(v));
    mesh->setNormals(std::move(n));
    mesh->setTriangles(std::move(tri));
    mesh->RecalculateBounds();
    return mesh;
}

namespace {

std::shared_ptr<Material> Opaque(const std::string& name, const Color& c, float gloss = 0.4f) {
    auto m = std::make_shared<Material>("Standard");
    m->setName(name);
    m->setColor(c);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// The large surfaces are unlit: flat colours and clear glass cost a software renderer far
// less per pixel than lit ones, and they fill most of the view.
std::shared_ptr<Material> Flat(const std::string& name, const Color& c) {
    auto m = std::make_shared<Material>("Unlit/Color");
    m->setName(name);
    m->setColor(c);
    return m;
}

// Seen from both sides, blended.
std::shared_ptr<Material> Glass(const std::string& name, const Color& c) {
    auto m = std::make_shared<Material>("Unlit/Transparent Vertex Color");
    m->setName(name);
    m->setColor(c);
    return m;
}

std::shared_ptr<Material> Glowing(const std::string& name, const Color& c, float glow) {
    auto m = Opaque(name, c, 0.5f);
    m->EnableKeyword("_EMISSION");
    m->SetColor("_EmissionColor", c * glow);
    return m;
}

// The cube primitive has unit sides, so its scale is the box's size. Hang further parts on the
// parent, not on the returned box, whose scale would stretch them.
GameObject* Box(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size,
                std::shared_ptr<Material> mat) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube);
    go->setName(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(at);
    go->transform()->setLocalScale(size);
    go->GetComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
    return go;
}

// A frustum with its renderer and, when `solid`, a collider of the same triangles.
GameObject* Frustum(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> mat, bool solid, float friction = 0.05f) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>()->setSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
    if (solid) {
        auto* c = go->AddComponent<MeshCollider>();
        c->setSharedMesh(mesh);
        c->setFriction(friction);
    }
    return go;
}

void BuildFunnel(Tower& t) {
    GameObject* funnel = GameObject::Create("Funnel");
    Transform* f = funnel->transform();
    // The cone ends at the radius and height where the throat begins, so the two solid walls join
    // without a ledge. Rim and collar are slightly wider and have no colliders.
    Frustum("FunnelGlass", f, FrustumMesh(kFunnelRimRadius, kFunnelRimY, kThroatRadius, kThroatTopY, 64),
            Glass("Funnel Glass", {0.55f, 0.75f, 0.95f, 0.28f}), true);
    Frustum("FunnelRim", f, FrustumMesh(kFunnelRimRadius + 0.05f, kFunnelRimY + 0.45f, kFunnelRimRadius + 0.05f,
                                        kFunnelRimY - 0.15f, 64),
            Opaque("Funnel Rim", {0.78f, 0.8f, 0.86f, 1}, 0.8f), false);
    Frustum("Throat", f, FrustumMesh(kThroatRadius, kThroatTopY, kThroatRadius, kThroatBottomY, 32),
            Glass("Throat Glass", {0.75f, 0.85f, 1.0f, 0.45f}), true);
    Frustum("ThroatCollar", f, FrustumMesh(kThroatRadius + 0.25f, kThroatTopY + 0.2f, kThroatRadius + 0.25f,
                                           kThroatTopY - 0.6f, 32),
            Opaque("Throat Collar", {0.78f, 0.8f, 0.86f, 1}, 0.8f), false);

    // The jam breaker: a rod that bobs through the throat while balls pile up above it.
    GameObject* rod = CreatePrimitive(PrimitiveType::Capsule);
    rod->setName("JamBreaker");
    rod->transform()->SetParent(f, false);
    rod->transform()->setLocalPosition({0, 40, 0});
    rod->transform()->setLocalScale({0.4f, 2.0f, 0.4f});
    rod->GetComponent<MeshRenderer>()->setSharedMaterial(Glowing("Jam Breaker", {1.0f, 0.55f, 0.15f, 1}, 0.8f));
    auto* body = rod->AddComponent<Rigidbody>();
    // Kinematic, so the rod can push the balls while they cannot push it back.
    body->setIsKinematic(true);
    body->setUseGravity(false);
    rod->AddComponent<Orbifold::VerticalOscillator>();
    // Starts switched off; BuildPiRoomContent still fetches the oscillator from it for the
    // manager.
    rod->SetActive(false);
    t.funnel = funnel;
    t.jamBreaker = rod;

    // Four struts carry the rim.
    auto steel = Opaque("Strut", {0.5f, 0.52f, 0.58f, 1}, 0.6f);
    for (int k = 0; k < 4; ++k) {
        // The diagonals keep the struts off the x axis, along which the ramp runs.
        const float a = Mathf::Deg2Rad * (45.0f + 90.0f * k);
        const float r = kFunnelRimRadius + 0.6f;
        GameObject* strut = CreatePrimitive(PrimitiveType::Cylinder);
        strut->setName("Strut_" + std::to_string(k));
        // The cylinder primitive is two units tall, so half the rim height as both centre and
        // scale reaches from the ground to the rim. Having no parent, the struts stay when the
        // funnel is hidden.
        strut->transform()->setPosition({r * std::cos(a), kFunnelRimY / 2, r * std::sin(a)});
        strut->transform()->setLocalScale({0.7f, kFunnelRimY / 2, 0.7f});
        strut->GetComponent<MeshRenderer>()->setSharedMaterial(steel);
    }
}

void BuildSphere(Tower& t) {
    GameObject* sphere = GameObject::Create("CatchingSphere");
    sphere->transform()->setPosition({0, kSphereY, 0});
    auto* trigger = sphere->AddComponent<SphereCollider>();
    trigger->setRadius(kSphereRadius);
    // A trigger reports balls without stopping them. OstrelSphereTrigger is later added to this
    // same object, so the collider belongs here and not on the glass.
    trigger->setIsTrigger(true);
    GameObject* glass = CreatePrimitive(PrimitiveType::Sphere);
    glass->setName("SphereGlass");
    glass->transform()->SetParent(sphere->transform(), false);
    glass->transform()->setLocalScale(Vector3(2 * kSphereRadius));
    // The primitive's own collider is solid and would keep the balls out of the trigger.
    if (auto* c = glass->GetComponent<SphereCollider>()) DestroyImmediate(c);
    glass->GetComponent<MeshRenderer>()->setSharedMaterial(Glass("Sphere Glass", {0.8f, 0.85f, 1.0f, 0.16f}));
    // The twelve note nodes on a clock face turned to the galleries: C on top, then clockwise.
    GameObject* nodes = GameObject::Create("Nodes", sphere->transform());
    for (int pc = 0; pc < 12; ++pc) {
        const float a = Mathf::Deg2Rad * 30.0f * pc;
        GameObject* node = GameObject::Create(Format("Node_{0:00}", pc), nodes->transform());
        // Note 3, at 90 degrees, gets x -(kSphereRadius + 0.4) and y 0. The 0.4 is also the node
        // ball's radius, so the ball just touches the glass.
        node->transform()->setLocalPosition({-(kSphereRadius + 0.4f) * std::sin(a), (kSphereRadius + 0.4f) * std::cos(a), 0});
        GameObject* ball = CreatePrimitive(PrimitiveType::Sphere);
        ball->setName("NodeBall");
        ball->transform()->SetParent(node->transform(), false);
        ball->transform()->setLocalScale(Vector3(0.8f));
        if (auto* c = ball->GetComponent<SphereCollider>()) DestroyImmediate(c);
        const Color base = NoteColor(pc) * 0.35f;
        // A material per node lets one be recoloured without changing the others.
        ball->GetComponent<MeshRenderer>()->setSharedMaterial(
            Opaque(Format("Node {0:00}", pc), {base.r, base.g, base.b, 1}, 0.6f));
        t.nodes[pc] = node->transform();
    }
    t.sphere = sphere;
}

void BuildRampAndCollector(Tower& t) {
    GameObject* ramp = GameObject::Create("Ramp");
    ramp->transform()->setPosition({6, 11, 0});
    // Tilts the deck down towards +x: its 22 units run from about x -4, y 15.6 to x 16, y 6.4. The
    // boxes below are placed in this tilted space.
    ramp->transform()->setEulerAngles({0, 0, -25});
    auto wood = Flat("Ramp Deck", {0.3f, 0.26f, 0.36f, 1});
    auto rail = Glass("Ramp Rail", {0.75f, 0.85f, 1.0f, 0.3f});
    // The balls' rotation is frozen, so they slide instead of rolling and depend on this low
    // friction.
    Box("Deck", ramp->transform(), {0, 0, 0}, {22, 0.3f, 5}, wood)->GetComponent<BoxCollider>()->setFriction(0.05f);
    Box("RailNorth", ramp->transform(), {0, 0.5f, 2.55f}, {22, 1.0f, 0.1f}, rail);
    Box("RailSouth", ramp->transform(), {0, 0.5f, -2.55f}, {22, 1.0f, 0.1f}, rail);
    Box("Backstop", ramp->transform(), {-10.95f, 0.5f, 0}, {0.1f, 1.0f, 5}, rail);
    // A hopper under the sphere gathers balls the jam breaker has knocked aside.
    GameObject* hopper = Frustum("Hopper", nullptr, FrustumMesh(5.5f, kSphereY - kSphereRadius - 1, 1.8f, 18.5f, 48),
                                 Glass("Hopper Glass", {0.55f, 0.75f, 0.95f, 0.25f}), true);
    // Passing true keeps the world pose: the hopper stays upright under the sphere yet is hidden
    // or shown with the ramp. With false it would take on the ramp's tilt and offset.
    hopper->transform()->SetParent(ramp->transform(), true);
    t.ramp = ramp;

    GameObject* collector = GameObject::Create("Collector");
    collector->transform()->setPosition({kCollectorX, 0, 0});
    // The drain, 2.0 wide, ends just above the ground and fits the 2.2 wide square hole that
    // BuildGround leaves around the same kCollectorX.
    Frustum("Basin", collector->transform(), FrustumMesh(5, 2.2f, 1.0f, 0.02f, 48),
            Flat("Basin", {0.22f, 0.24f, 0.32f, 1}), true);
    Frustum("BasinWall", collector->transform(), FrustumMesh(5.05f, 2.6f, 5.05f, 0, 48),
            Opaque("Basin Wall", {0.78f, 0.8f, 0.86f, 1}, 0.8f), true, 0.6f);
    t.collector = collector;
}

void BuildGround() {
    GameObject* ground = GameObject::Create("Ground");
    auto stone = Flat("Ground", {0.13f, 0.14f, 0.17f, 1});
    // A square hole under the collector's drain lets the balls fall out of the room.
    constexpr float half = 50, hole = 1.1f, t = 0.5f;
    // West and east slabs run the full depth; north and south fill the strip between x0 and x1 up
    // to the hole. kCollectorX must stay less than 48.9 from the centre, or a slab loses its
    // width.
    const float x0 = kCollectorX - hole, x1 = kCollectorX + hole;
    auto part = [&](const char* name, float xa, float xb, float za, float zb) {
        // Turns edges into centre and size, with the top at y 0: GroundNorth, z 1.1 to 50, gets
        // centre 25.55 and depth 48.9.
        Box(name, ground->transform(), {(xa + xb) / 2, -t / 2, (za + zb) / 2}, {xb - xa, t, zb - za}, stone);
    };
    part("GroundWest", -half, x0, -half, half);
    part("GroundEast", x1, half, -half, half);
    part("GroundNorth", x0, x1, hole, half);
    part("GroundSouth", x0, x1, -half, -hole);
}

// A hand rail on posts around a deck of w x d, open below so the view stays clear.
void Rails(Transform* deck, float w, float d, const std::shared_ptr<Material>& rail) {
    // Insets the bars so their outer faces lie 0.01 inside the deck's edge. The posts reach up to
    // 0.955 and so run into the bars, which start at 0.91.
    const float x = w / 2 - 0.05f, z = d / 2 - 0.05f;
    Box("RailFront", deck, {0, 0.95f, z}, {w, 0.08f, 0.08f}, rail);
    Box("RailBack", deck, {0, 0.95f, -z}, {w, 0.08f, 0.08f}, rail);
    Box("RailWest", deck, {-x, 0.95f, 0}, {0.08f, 0.08f, d}, rail);
    Box("RailEast", deck, {x, 0.95f, 0}, {0.08f, 0.08f, d}, rail);
    for (float px : {-x, x})
        for (float pz : {-z, z}) Box("Post", deck, {px, 0.48f, pz}, {0.08f, 0.95f, 0.08f}, rail);
}

// Index 0 is the ground and gets an anchor alone, 1 and 2 are galleries on the mast, 3 is the sky
// deck centred over the tower. BuildPiRoomContent assigns the anchors in this order as down,
// middle, top and sky.
void BuildGalleries(Tower& t) {
    auto deck = Flat("Gallery", {0.16f, 0.17f, 0.22f, 1});
    auto rail = Opaque("Gallery Rail", {0.78f, 0.8f, 0.86f, 1}, 0.8f);
    GameObject* mast = CreatePrimitive(PrimitiveType::Cylinder);
    mast->setName("GalleryMast");
    // With radius 0.6 and 3.6 behind the decks' centre, the mast just touches their back edge at
    // 3.0.
    mast->transform()->setPosition({0, kGalleryFloors[2] / 2, kGalleryZ - 3.6f});
    mast->transform()->setLocalScale({1.2f, kGalleryFloors[2] / 2, 1.2f});
    mast->GetComponent<MeshRenderer>()->setSharedMaterial(rail);
    for (int k = 0; k < 4; ++k) {
        const float y = kGalleryFloors[k];
        // The visitor stands at the front of a gallery, so the deck hides little below.
        GameObject* anchor = GameObject::Create("Anchor_" + std::to_string(k));
        anchor->transform()->setPosition({0, y + 0.05f, k == 3 ? -4.5f : kGalleryZ + 2.2f});
        t.anchors[k] = anchor->transform();
        if (k == 0) continue;
        GameObject* g = GameObject::Create("Gallery_" + std::to_string(k));
        Transform* gt = g->transform();
        if (k == 3) {
            // The sky deck hangs over the rain: a glass floor above the heads of the new balls.
            g->transform()->setPosition({0, y, 0});
            Box("Deck", gt, {0, -0.1f, 0}, {12, 0.2f, 12}, Glass("Sky Deck", {0.7f, 0.85f, 1.0f, 0.18f}));
            Rails(gt, 12, 12, rail);
            continue;
        }
        g->transform()->setPosition({0, y, kGalleryZ});
        // Lowered by half its thickness, so the walking surface is exactly at kGalleryFloors[k],
        // just under the anchor.
        Box("Deck", gt, {0, -0.2f, 0}, {16, 0.4f, 6}, deck);
        Rails(gt, 16, 6, rail);
        if (k == 1) t.middleGallery = gt;
    }
}

}  // namespace

// The builders read constants and not each other's results, so their order is free. Each call
// creates another full set of objects.
Tower BuildTower() {
    Tower t;
    BuildFunnel(t);
    BuildSphere(t);
    BuildRampAndCollector(t);
    BuildGround();
    BuildGalleries(t);
    return t;
}

}  // namespace museum::piroom
