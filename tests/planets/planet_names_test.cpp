// The planets' names as the visitor first sees them in the three planet rooms at 1280 x 720:
// every name in sight can be read and none lies on another: a name that would land on a nearer
// one (the planet straight behind the one in front) is hidden, and only such a name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/planets/planet4d_scene.hpp"
#include "rooms/planets/planet_draw_scene.hpp"
#include "rooms/planets/planet_show_scene.hpp"
#include "support/visitor_room.hpp"
#include "support/world_labels.hpp"

using namespace engine;
using testsupport::ScreenBox;

namespace {

struct Name {
    std::string text;
    ScreenBox box;
    float em = 0, depth = 0;
    bool shown = false;
};

struct Planet {
    Vector3 centre;
    float radius = 0;
};

// Whether the box lies wholly on the disc of a planet nearer than `depth`.
bool BehindAPlanet(const Camera& cam, const ScreenBox& box, float depth, const std::vector<Planet>& planets) {
    for (const Planet& p : planets) {
        const Vector3 c = cam.WorldToScreenPoint(p.centre);
        if (c.z <= 0 || c.z >= depth) continue;
        const float r = cam.WorldToScreenPoint(p.centre + cam.transform()->up() * p.radius).y - c.y;
        bool all = true;
        for (float x : {box.x0, box.x1})
            for (float y : {box.y0, box.y1}) all = all && (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= r * r;
        if (all) return true;
    }
    return false;
}

struct RoomCase {
    int index;
    const char* scene;
    SceneBuilder build;
};

class PlanetNames : public ::testing::TestWithParam<RoomCase> {};

}  // namespace

TEST_P(PlanetNames, InSightReadableAndApart) {
    const RoomCase& room = GetParam();
    roomtest::VisitorRoom visit(room.index, room.scene, room.build);
    visit.loop.step(150);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);

    // The planets (a sphere "Body" beside a "Label") and their names.
    std::vector<Planet> planets;
    std::vector<Name> names;
    for (TextMesh* t : FindObjectsOfType<TextMesh>(true)) {
        Transform* planet = t->transform()->parent();
        Transform* body = planet ? planet->Find("Body") : nullptr;
        if (t->gameObject()->name() != "Label" || !body || !t->gameObject()->activeInHierarchy() || t->text().empty())
            continue;
        planets.push_back({body->position(), body->GetComponent<MeshRenderer>()->bounds().extents.x});
        names.push_back({t->text(), testsupport::GlyphBox(*cam, *t), testsupport::EmPixels(*cam, *t),
                         cam->WorldToScreenPoint(t->transform()->position()).z, t->enabled()});
    }
    ASSERT_EQ(names.size(), 12u);
    std::vector<const Name*> seen;
    for (const Name& n : names) {
        ASSERT_TRUE(n.box.inside(1280, 720)) << n.text;
        if (n.shown && !BehindAPlanet(*cam, n.box, n.depth, planets)) seen.push_back(&n);
    }
    EXPECT_GE(seen.size(), 10u);
    // A name is hidden only where it would lie on a nearer one that shows.
    for (const Name& n : names) {
        if (n.shown) continue;
        ScreenBox grown = n.box;
        grown.add(n.box.x0 - 2, n.box.y0 - 2);
        grown.add(n.box.x1 + 2, n.box.y1 + 2);
        bool under = false;
        for (const Name& o : names) under = under || (o.shown && o.depth < n.depth && grown.overlap(o.box) > 0);
        EXPECT_TRUE(under) << n.text << " hidden though clear";
    }
    for (const Name* n : seen) {
        EXPECT_GE(n->em, 11) << n->text;
        for (const Name* o : seen)
            if (o != n) EXPECT_EQ(n->box.overlap(o->box), 0) << n->text << " on " << o->text;
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, PlanetNames,
                         ::testing::Values(RoomCase{4, "4Planet4D", museum::BuildPlanet4DScene},
                                           RoomCase{7, "7PlanetDraw", museum::BuildPlanetDrawScene},
                                           RoomCase{9, "9PlanetShow", museum::BuildPlanetShowScene}),
                         [](const ::testing::TestParamInfo<RoomCase>& i) { return std::string("Scene") + std::to_string(i.param.index); });
