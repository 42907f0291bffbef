/*
 * Checks what rays report about colliders: which one is hit, how far away, with which normal, and
 * which are passed over. A test places shapes at round coordinates, so the expected distance is
 * the centre's distance less the shape's extent towards the ray. Later tests change something
 * between two rays without stepping the loop, so the second ray itself has to notice the change.
 * Changes to transforms, to mesh geometry and to enabled or active state are covered this way.
 */
#include <array>
#include <cmath>
#include <functional>

#include "engine/render/mesh.hpp"
#include "physics_fixture.hpp"

using namespace engine;
using namespace physics_test;

namespace {

void expectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

using Raycast = PhysicsTest;

TEST_F(Raycast, NearestHitOnTheMaskAndAllHitsAlongTheRay) {
    auto* ignored = sphere("Near", {0, 0, 5});
    ignored->gameObject()->setLayer(LayerMask::IgnoreRaycast);
    auto* target = sphere("Far", {0, 0, 10});

    RaycastHit hit;
    // The default mask leaves out the IgnoreRaycast layer, so the nearer sphere is passed through
    // and the far one is hit at 10 - 0.5 = 9.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, target);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    expectNear(hit.point, {0, 0, 9.5f});
    expectNear(hit.normal, {0, 0, -1});
    EXPECT_EQ(hit.transform(), target->transform());

    // With every layer let in, the sphere skipped above is reported too, and comes first because
    // it is nearer.
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::Infinity, LayerMask::Everything);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, ignored);
    EXPECT_EQ(all[1].collider, target);

    // This mask holds layer 8 alone, and neither sphere is on it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, 1 << 8));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 9.0f));   // too short
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));         // no direction
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, hit));          // any length of direction
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
}

// Into a fixed buffer: nearest first, as many as fit, triggers only when asked for.
TEST_F(Raycast, AllHitsIntoAFixedBufferKeepTheNearestThatFit) {
    // Centres at 5, 10, 15 and 20 put the surfaces at 4.5, 9.5, 14.5 and 19.5; a buffer of three
    // has no room for the last.
    for (int z = 5; z <= 20; z += 5) sphere("S" + std::to_string(z), {0, 0, static_cast<float>(z)});
    auto* trigger = sphere("Trigger", {0, 0, 2}, 0.5f);
    trigger->setIsTrigger(true);
    std::array<RaycastHit, 3> buffer{};
    const Ray ray({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(Physics::RaycastNonAlloc(ray, buffer), 3);
    EXPECT_NEAR(buffer[0].distance, 4.5f, 1e-4f);
    EXPECT_NEAR(buffer[2].distance, 14.5f, 1e-4f);
    expectNear(buffer[1].point, {0, 0, 9.5f});
    // Now the trigger, whose surface is at 1.5, takes the first slot and pushes the sphere at 14.5
    // out; the count stays 3 because the buffer is full.
    ASSERT_EQ(Physics::RaycastNonAlloc(ray, buffer, Physics::Infinity, LayerMask::DefaultRaycastLayers,
                                       QueryTriggerInteraction::Collide),
              3);
    EXPECT_EQ(buffer[0].collider, trigger);
    // The nearest solid surface is at 4.5, beyond this length, and the trigger at 1.5 does not
    // count by default.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, buffer, 4.0f), 0);
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 0}), buffer), 0);
}

// Every kind of shape, scaled, rotated and offset, from outside and from inside.
TEST_F(Raycast, ShapesGiveExactDistancesAndNormals) {
    // One row of the table: build makes the shape, and the ray from origin along dir should give
    // this distance and world-space normal. Where hits is false, distance and normal are fillers
    // that are not compared.
    struct Case {
        const char* name;
        std::function<void()> build;
        Vector3 origin, dir;
        bool hits;
        float distance;
        Vector3 normal;
    };
    std::vector<Case> cases{
        {"scaled sphere",
         [] {
             auto* s = sphere("S", {0, 0, 5}, 1.0f);
             // The scale applies to the radius: 1 * 2 = 2, so the near side is at 5 - 2 = 3.
             s->transform()->setLocalScale({2, 2, 2});
         },
         {0, 0, 0}, {0, 0, 1}, true, 3.0f, {0, 0, -1}},
        {"box on an oriented child with centre and size",
         [] {
             GameObject* parent = GameObject::Create("Parent");
             parent->transform()->setPosition({0, 0, 10});
             GameObject* child = GameObject::Create("Child", parent->transform());
             child->transform()->setLocalRotation(AngleAxis(90, Vec3::up));
             auto* b = child->AddComponent<BoxCollider>();
             // The centre is in the child's own axes. Turned by 90 degrees, its x points to world
             // -z, so the box's middle is at z = 10 - 1 = 9.
             b->setCenter({1, 0, 0});
             // The size turns along with the child: 1 is the depth along the ray and 4 the width
             // across it.
             b->setSize({1, 2, 4});
         },
         {0, 0, 0}, {0, 0, 1}, true, 0, {0, 0, -1}},
        {"capsule along x, hit on its side",
         [] {
             auto* c = place<CapsuleCollider>("C", {0, 0, 5});
             c->setDirection(0);
             // The height covers the whole length with its round ends, so the capsule reaches from
             // x = -2 to 2. A ray at x = 1.5 meets it where the straight part ends, and one from x
             // = -10 meets the tip after 8.
             c->setHeight(4);
         },
         {1.5f, 0, 0}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
        {"capsule along x, hit on its end",
         [] {
             auto* c = place<CapsuleCollider>("C", {0, 0, 5});
             c->setDirection(0);
             c->setHeight(4);
         },
         {-10, 0, 5}, {1, 0, 0}, true, 8.0f, {-1, 0, 0}},
        {"scaled mesh prism",
         [] {
             auto* m = place<MeshCollider>("M", {0, 0, 5});
             prism(m);
             // Scaling leaves the face at local z = 0 where it is, so the distance is still 5,
             // while the other faces move outwards.
             m->transform()->setLocalScale({2, 2, 2});
         },
         {0.5f, 0.5f, 0}, {0, 0, 1}, true, 5.0f, {0, 0, -1}},
        {"sphere from inside", [] { sphere("S", {0, 0, 0}, 1.0f); }, {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"box from inside", [] { box("B", {0, 0, 0}, {2, 2, 2}); }, {0.5f, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"capsule from inside", [] { place<CapsuleCollider>("C", {0, 0, 0}); }, {0, 0.9f, 0}, {0, 0, 1}, false, 0, {}},
        {"mesh from inside hits the face it leaves through",
         [] { prism(place<MeshCollider>("M", {0, 0, 0})); },
         {0.2f, 0.5f, 0.2f}, {-1, 0, 0}, true, 0.2f, {1, 0, 0}},
    };
    float boxDistance = 10 - 0.5f - 1.0f;   // centre 1 along the child's x, which points to world -z
    // Fills in the 0 left in the second row: 10 - 0.5 - 1 = 8.5. It must happen before the loop
    // reads the rows, and the index has to follow if rows are added before that one.
    cases[1].distance = boxDistance;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each shape must be alone in the scene, or one left from the row before could be hit
        // first.
        for (auto* go : AllGameObjects(true)) DestroyImmediate(go);
        c.build();
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.dir, hit);
        ASSERT_EQ(got, c.hits);
        // A miss leaves nothing to compare. The solid shapes give one when the ray starts inside
        // them, but a mesh is hit from behind as well, with the normal turned against the ray: the
        // last mesh row leaves through the face at x = 0 and gets (1, 0, 0).
        if (!got) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        expectNear(hit.normal, c.normal);
        expectNear(hit.point, c.origin + glm::normalize(c.dir) * c.distance);
    }
}

TEST_F(Raycast, OnlyEnabledActiveCollidersWhereTheirTransformsAre) {
    auto* s = sphere("S", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));

    // The component and its object are switched off one at a time, each restored before the next
    // check, so each miss has a single cause.
    s->setEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    s->setEnabled(true);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    s->gameObject()->SetActive(true);

    // Moved by code: the next ray sees it there, without waiting for a step.
    s->transform()->setPosition({3, 0, 8});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The surface is now at 8 - 0.5 = 7.5 on a line shifted by 3 in x.
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);

    // Triggers: passed through unless asked for; all-hits never reports them.
    s->setIsTrigger(true);
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, LayerMask::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_TRUE(Physics::RaycastAll({3, 0, 0}, {0, 0, 1}).empty());
}

TEST_F(Raycast, AMeshColliderTakesItsNewTrianglesWhenSetAgain) {
    auto* m = place<MeshCollider>("Tile", {0, 0, 0});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0.2f, 0.5f, -5}, {0, 0, 1}, hit));   // no triangles yet
    // Filling the collider after it was created is enough; the very next ray meets the face at z =
    // 0, 5 away from the start.
    prism(m, 1.0f, 1.0f);
    ASSERT_TRUE(Physics::Raycast({0.2f, 0.5f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, m);
    EXPECT_FALSE(Physics::Raycast({0.2f, 2.5f, -5}, {0, 0, 1}, hit));
    // The vertex and triangle counts are the same as before and just the height differs, so a
    // collider that compared counts would miss the change. The ray at y = 2.5 went over the old
    // prism and meets the new one.
    prism(m, 1.0f, 3.0f);   // taller
    ASSERT_TRUE(Physics::Raycast({0.2f, 2.5f, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    m->clearGeometry();
    EXPECT_FALSE(Physics::Raycast({0.2f, 0.5f, -5}, {0, 0, 1}, hit));
}

// A shape rewritten in place (the same triangles, the vertices moved) is found where it went,
// however far, and no longer where it was; new triangles are taken too.
TEST_F(Raycast, AMeshColliderRewrittenInPlaceIsHitWhereItsVerticesWent) {
    auto* m = place<MeshCollider>("Tile", {0, 0, 0});
    prism(m);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.2f, 0.5f, -5}, {0, 0, 1}, hit));
    // Shifts the collider's current vertices and gives them back with the same triangles. Calls
    // add up: after {40, 0, 0} and {0, 30, 0} the corner is at (40, 30, 0).
    auto moved = [&](const Vector3& by) {
        std::vector<Vector3> v = m->geometry().vertices;
        for (Vector3& p : v) p += by;
        m->setGeometry(std::move(v), m->geometry().triangles);
    };
    moved({40, 0, 0});
    // A miss here shows that the old place was given up; the hit that follows shows that the new
    // one is found, though it lies far outside the old bounds.
    EXPECT_FALSE(Physics::Raycast({0.2f, 0.5f, -5}, {0, 0, 1}, hit));
    ASSERT_TRUE(Physics::Raycast({40.2f, 0.5f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, m);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    moved({0, 30, 0});
    EXPECT_FALSE(Physics::Raycast({40.2f, 0.5f, -5}, {0, 0, 1}, hit));
    ASSERT_TRUE(Physics::Raycast({40.2f, 30.5f, -5}, {0, 0, 1}, hit));
    // Fewer triangles: only the bottom face is left, which a ray along z never meets.
    m->setGeometry(m->geometry().vertices, {0, 1, 2});
    EXPECT_FALSE(Physics::Raycast({40.2f, 30.5f, -5}, {0, 0, 1}, hit));
    // The remaining face lies at y = 30 and covers (40.2, 0.2), so a ray going up from y = 20 runs
    // into it.
    EXPECT_TRUE(Physics::Raycast({40.2f, 20, 0.2f}, {0, 1, 0}, hit));
}

TEST_F(Raycast, AllHitsStopsAtSixtyFourNearestFirst) {
    // Centres are 2 apart with radius 0.5, so the surfaces lie at 1.5, 3.5, 5.5 and so on without
    // touching.
    for (int i = 0; i < 100; ++i) sphere("S" + std::to_string(i), {0, 0, 2.0f + i * 2.0f});
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 64u);
    // The 64 kept must be the nearest ones and in order, not whichever were found first: the last,
    // i = 63, is at 1.5 + 126 = 127.5.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_NEAR(all[i].distance, 1.5f + 2.0f * i, 1e-3f);
}

TEST_F(Raycast, PrimitivesCarryTheirCollidersAndMeshCollidersReadMeshes) {
    GameObject* ball = CreatePrimitive(PrimitiveType::Sphere);
    ball->transform()->setPosition({2, 0, 5});
    GameObject* quad = CreatePrimitive(PrimitiveType::Quad);
    quad->transform()->setPosition({0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), ball);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), quad);
    // A quad has no thickness, so the hit is at its own z and not half a unit before it as for the
    // ball.
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);

    // A mesh edited after it was given: the collider keeps the old triangles until set again.
    auto mesh = Mesh::CreatePrimitiveMesh(PrimitiveType::Quad);
    auto* mc = place<MeshCollider>("Screen", {0, 0, 10});
    mc->setSharedMesh(mesh);
    // This is a copy; the mesh changes when setVertices is called with it.
    auto v = mesh->vertices();
    for (auto& p : v) p.x += 10;
    mesh->setVertices(v);
    // The ray starts at z = 8, past the ball and the quad at z = 5, so the screen at z = 10 is
    // what it could meet.
    EXPECT_FALSE(Physics::Raycast({10, 0, 8}, {0, 0, 1}, hit));
    // The same mesh object is given again, so the collider has to read it anew even though the
    // pointer has not changed.
    mc->setSharedMesh(mesh);
    ASSERT_TRUE(Physics::Raycast({10, 0, 8}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, mc);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
}

// Before a ray only colliders whose transform moved are brought up to date; every way of
// moving one is seen by the next ray: its own pose, a parent's (also twice before any ray,
// and after the renderer or anyone else read the matrices in between), a scale, and a
// collider left still among many that move.
TEST_F(Raycast, EveryMoveOfAColliderIsSeenByTheNextRay) {
    // Root holds Arm and Arm holds the ball, so the ball can be moved by itself, by its parent or
    // by its grandparent.
    GameObject* root = GameObject::Create("Root");
    GameObject* arm = GameObject::Create("Arm", root->transform());
    auto* s = place<SphereCollider>("Ball", {0, 0, 5}, arm->transform());
    std::vector<SphereCollider*> others;
    // These stand at x = 50 to 69, away from the rays that look for the ball.
    for (int i = 0; i < 20; ++i) others.push_back(sphere("Other" + std::to_string(i), {50.0f + i, 0, 0}));
    // A miss gives -1, which no real distance can be, so one number tells both whether and where
    // the ray hit.
    auto distanceAlong = [](Vector3 origin) {
        RaycastHit hit;
        return Physics::Raycast(origin, {0, 0, 1}, hit) ? hit.distance : -1.0f;
    };
    ASSERT_NEAR(distanceAlong({0, 0, 0}), 4.5f, 1e-4f);

    s->transform()->setLocalPosition({0, 0, 7});
    EXPECT_NEAR(distanceAlong({0, 0, 0}), 6.5f, 1e-4f) << "its own pose";
    root->transform()->setPosition({2, 0, 0});
    EXPECT_NEAR(distanceAlong({2, 0, 0}), 6.5f, 1e-4f) << "the root's pose";
    arm->transform()->setLocalPosition({0, 0, 1});
    // The second move replaces the first: the ball is at z = 2 + 7 = 9, and its surface at 8.5. A
    // moved mark that is already set must not hide the later pose.
    arm->transform()->setLocalPosition({0, 0, 2});
    EXPECT_NEAR(distanceAlong({2, 0, 0}), 8.5f, 1e-4f) << "a parent moved twice before the ray";
    root->transform()->setPosition({4, 0, 0});
    (void)s->transform()->localToWorldMatrix();  // read by someone else first
    // Reading the matrix may bring the transform up to date; this move after it must still reach
    // the collider. The ball is back at z = 7, under a root at x = 4.
    arm->transform()->setLocalPosition({0, 0, 0});
    EXPECT_NEAR(distanceAlong({4, 0, 0}), 6.5f, 1e-4f) << "moved again after another reader";
    EXPECT_LT(distanceAlong({2, 0, 0}), 0) << "nothing is left at the old place";
    // The arm's scale doubles the ball's local z of 7 to 14 and its radius to 1, which gives 14 -
    // 1 = 13.
    arm->transform()->setLocalScale({2, 2, 2});
    EXPECT_NEAR(distanceAlong({4, 0, 0}), 13.0f, 1e-4f) << "scaled: twice as far and twice as large";
    for (auto* o : others) o->transform()->Translate({0, 0, 1});
    EXPECT_NEAR(distanceAlong({4, 0, 0}), 13.0f, 1e-4f) << "others moved, this one stayed";
    // From z = -10 to a centre at z = 1 is 11, less the radius of 0.5.
    EXPECT_NEAR(distanceAlong({50, 0, -10}), 10.5f, 1e-4f) << "the others are where they moved to";
}
