// Traces (ball trails and routes) and the room's spatial audio modes.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/tilings/penrose/geometry/projection.hpp"
#include "rooms/tilings/penrose/playback/path_trace.hpp"
#include "rooms/tilings/penrose/playback/spatial.hpp"
#include "tiling_fixture.hpp"

using namespace museum::RizezOvorido;
using engine::Color;
using engine::GameObject;
using engine::Vector3;
using Kind = RizezOvoridoPathTrace::Kind;

namespace {

// Starts a scene that holds only a camera tagged MainCamera, the one the pan tests measure
// against. The aspect is fixed at 16:9 because the expected pan values are worked out from it. The
// start callback writes the camera member through the captured this, so the pointer is valid once
// the constructor returns.
struct Scene {
    engine::TestLoop loop{1.0f / 60};
    engine::Camera* camera = nullptr;
    Scene() {
        loop.start({{"S", [this](engine::Scene&) {
                         GameObject* cam = GameObject::Create("Main Camera");
                         cam->setTag("MainCamera");
                         camera = cam->AddComponent<engine::Camera>();
                         camera->setAspect(16.0f / 9);
                     }}});
        loop.step();
    }
};

}  // namespace

TEST(PathTrace, ATrailIsBuiltWithItsFloorsItsOwnTransparentMaterialAndAFadingGradient) {
    Scene s;
    const Color violet{0.6f, 0.1f, 0.8f, 0.2f};
    // Width and seconds are both passed as 0, so the 0.001 and 0.05 read back below are the lower
    // limits that Create applies. The null template is what makes the trail build its own runtime
    // material.
    RizezOvoridoPathTrace* trail = RizezOvoridoPathTrace::Create(nullptr, "", Kind::Trail, violet, 0, 0, nullptr);
    EXPECT_EQ(trail->gameObject()->name(), "PathTrace");
    EXPECT_FLOAT_EQ(trail->Width(), 0.001f);
    EXPECT_FLOAT_EQ(trail->TrailSeconds(), 0.05f);
    EXPECT_EQ(trail->TraceColor(), Color(0.6f, 0.1f, 0.8f, 1));
    engine::TrailRenderer* r = trail->TrailRenderer();
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->time, 0.05f);
    EXPECT_FLOAT_EQ(r->startWidth(), 0.001f);
    // The tail is a quarter of the head: 0.001 / 4 = 0.00025.
    EXPECT_FLOAT_EQ(r->endWidth(), 0.00025f);
    EXPECT_FLOAT_EQ(r->minVertexDistance, 0.01f);
    EXPECT_EQ(r->textureMode, engine::LineTextureMode::Stretch);
    EXPECT_EQ(r->numCapVertices, 4);
    EXPECT_EQ(r->numCornerVertices, 4);
    EXPECT_EQ(r->sortingOrder, 1);
    EXPECT_EQ(r->shadowCastingMode, engine::ShadowCastingMode::Off);
    // The runtime material reads vertex colours (the particle shader), so they carry the colour.
    const auto& m = trail->MaterialInstance();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name(), "RizezOvoridoPathTrace (runtime)");
    EXPECT_EQ(m->shader()->name(), "Particles/Unlit");
    EXPECT_EQ(m->renderQueue(), 3000);
    EXPECT_TRUE(m->IsKeywordEnabled("_SURFACE_TYPE_TRANSPARENT"));
    // The renderer must hold the very instance that the trail reports, or later changes to that
    // instance would not show.
    EXPECT_EQ(r->sharedMaterial(), m);
    ASSERT_EQ(r->colorGradient.colorKeys.size(), 2u);
    EXPECT_EQ(r->colorGradient.colorKeys[0].color, trail->TraceColor());
    ASSERT_EQ(r->colorGradient.alphaKeys.size(), 3u);
    EXPECT_FLOAT_EQ(r->colorGradient.Evaluate(0).a, 1);
    // A straight fade from 1 to 0 also gives 0.6 at 0.4, so it is the count of three alpha keys
    // above that pins the middle key.
    EXPECT_FLOAT_EQ(r->colorGradient.Evaluate(0.4f).a, 0.6f);
    EXPECT_FLOAT_EQ(r->colorGradient.Evaluate(1).a, 0);

    // The same colour at another alpha changes nothing; another colour is applied.
    trail->SetColor({0.6f, 0.1f, 0.8f, 0.7f});
    // The incoming 0.7 is dropped just as the 0.2 was in Create. The trace colour stays opaque and
    // the fading is left to the gradient's alpha keys.
    EXPECT_EQ(trail->TraceColor().a, 1);
    trail->SetColor({0, 1, 0, 0.5f});
    // Key 0 was compared after Create. Reading the last key here shows that a new colour also
    // reaches the tail end.
    EXPECT_EQ(r->colorGradient.colorKeys[1].color, Color(0, 1, 0, 1));

    // Live values: the length only when it really changes, the tail a quarter of the head.
    trail->ApplyLive(0.2f, 3);
    EXPECT_FLOAT_EQ(r->time, 3);
    // 0.2 / 4 = 0.05, so the ratio set at creation is kept when the width changes live.
    EXPECT_FLOAT_EQ(r->endWidth(), 0.05f);
}

// Covers the other kind of trace: a line along given points, coloured through its material instead
// of through vertex colours.
TEST(PathTrace, ARouteCopiesItsTemplateWhichCarriesTheColourAndDrawsClampedCounts) {
    Scene s;
    auto templ = std::make_shared<engine::Material>("Unlit/Color");
    templ->setName("RouteLine");
    GameObject* parent = GameObject::Create("Parent");
    RizezOvoridoPathTrace* route =
        RizezOvoridoPathTrace::Create(parent->transform(), "WorkRoute_Current", Kind::Route, Color(1, 0, 0, 1), 0.05f, 2, templ);
    EXPECT_EQ(route->transform()->parent(), parent->transform());
    const auto& m = route->MaterialInstance();
    EXPECT_EQ(m->name(), "RouteLine (path trace copy)");
    // The route must own a copy, since it writes its colour into the material. Writing into the
    // template would recolour everything else that shares it.
    EXPECT_NE(m, templ);
    EXPECT_EQ(m->GetColor("_BaseColor"), Color(1, 0, 0, 1));
    engine::LineRenderer* line = route->Line();
    ASSERT_NE(line, nullptr);
    // Vertex colours stay white so that they add no second tint to the red already held in the
    // material.
    EXPECT_EQ(line->startColor(), Color::white());
    EXPECT_FLOAT_EQ(line->widthMultiplier, 0.05f);
    // One below the trail's sorting order of 1.
    EXPECT_EQ(line->sortingOrder, 0);
    EXPECT_EQ(line->positionCount(), 0);

    const std::vector<Vector3> pts{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    // The count is limited to the points that exist: 10 becomes 3 here, 2 is taken as it is, and
    // -1 becomes 0, which empties the line.
    route->SetRoutePoints(pts, 10);
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(2), Vector3(1, 1, 0));
    route->SetRoutePoints(pts, 2);
    EXPECT_EQ(line->positionCount(), 2);
    route->SetRoutePoints(pts, -1);
    EXPECT_EQ(line->positionCount(), 0);
    route->ApplyLive(0, 1);
    // A live width of 0 is raised to the same 0.001 minimum that a trail gets.
    EXPECT_FLOAT_EQ(line->widthMultiplier, 0.001f);
    // A route has no head to move.
    route->SetHeadPosition({5, 5, 5}, true);
    EXPECT_EQ(route->transform()->position(), Vector3(0, 0, 0));
}

// Detach hands a trail over to another parent and gives it a limited life of its own, so the ball
// can go on or vanish without taking the trail along.
TEST(PathTrace, DetachingOnceLeavesTheTrailFadingWhereItIsForItsLifetimeOfAtLeastATenth) {
    Scene s;
    GameObject* ball = GameObject::Create("Ball");
    RizezOvoridoPathTrace* trail =
        RizezOvoridoPathTrace::Create(ball->transform(), "BallTrail", Kind::Trail, Color::white(), 0.04f, 2, nullptr);
    trail->SetHeadPosition({1, 2, 3}, true);
    // The Ref is used because it reads as empty once the object is destroyed, while the raw trail
    // pointer would dangle after the loop has run past the lifetime.
    engine::Ref<GameObject> kept(trail->gameObject());
    GameObject* group = GameObject::Create("DetachedTrails");
    trail->Detach(group->transform(), 1);
    // Had this call counted, the trail would have left the group and its lifetime would have
    // dropped from 1 second to the minimum.
    trail->Detach(nullptr, 0);   // a second call changes nothing
    EXPECT_TRUE(trail->IsDetached());
    EXPECT_FALSE(trail->TrailRenderer()->emitting);
    EXPECT_EQ(trail->transform()->parent(), group->transform());
    EXPECT_EQ(trail->transform()->position(), Vector3(1, 2, 3));
    // Once detached, the head no longer follows positions, so the fading trail stays at (1, 2, 3).
    trail->SetHeadPosition({9, 9, 9}, false);
    EXPECT_EQ(trail->transform()->position(), Vector3(1, 2, 3));
    s.loop.runFor(0.5);
    EXPECT_TRUE(kept.get());
    // 0.5 + 0.6 = 1.1 seconds have now passed since Detach, just beyond the lifetime of 1.
    s.loop.runFor(0.6);
    EXPECT_FALSE(kept.get());

    RizezOvoridoPathTrace* brief =
        RizezOvoridoPathTrace::Create(nullptr, "Brief", Kind::Trail, Color::white(), 0.04f, 2, nullptr);
    engine::Ref<GameObject> briefObject(brief->gameObject());
    // A lifetime of 0 is raised to 0.1 seconds: the object is still there after 0.05 and gone
    // after 0.15.
    brief->Detach(group->transform(), 0);
    s.loop.runFor(0.05);
    EXPECT_TRUE(briefObject.get());
    s.loop.runFor(0.1);
    EXPECT_FALSE(briefObject.get());
}

TEST(PathTrace, BallColourComesFromTheLightThenTheMaterialElseWhite) {
    Scene s;
    EXPECT_EQ(RizezOvoridoPathTrace::BallColor(nullptr), Color::white());
    GameObject* lit = engine::CreatePrimitive(engine::PrimitiveType::Sphere);
    GameObject* glow = GameObject::Create("Glow", lit->transform());
    auto* light = glow->AddComponent<engine::Light>();
    light->color = {1, 0, 0, 0.5f};
    // The light sits on a child that is switched off, so the search has to include inactive
    // objects. Its colour still wins over the sphere's own material, with the alpha of 0.5 raised
    // to 1.
    glow->SetActive(false);
    EXPECT_EQ(RizezOvoridoPathTrace::BallColor(lit), Color(1, 0, 0, 1));
    GameObject* plain = engine::CreatePrimitive(engine::PrimitiveType::Sphere);
    auto blue = std::make_shared<engine::Material>("Standard");
    blue->SetColor("_BaseColor", {0, 0, 1, 0.3f});
    plain->GetComponent<engine::MeshRenderer>()->setSharedMaterial(blue);
    EXPECT_EQ(RizezOvoridoPathTrace::BallColor(plain), Color(0, 0, 1, 1));
    // With neither a light nor a renderer to ask, the result is white, as it is for null.
    EXPECT_EQ(RizezOvoridoPathTrace::BallColor(GameObject::Create("Empty")), Color::white());
}

TEST(PathTrace, AMotifPointStandsAboveTheElementsCentreByTheFractionOfTheHeight) {
    tilingtest::TilingRoom room;
    const Vector3 fallback{7, 7, 7};
    EXPECT_EQ(RizezOvoridoPathTrace::MotifPoint(nullptr, room.settings, "1B1", 0.25f, 1, fallback), fallback);
    // An id the tiles do not know gives the fallback unchanged, as missing tiles do.
    EXPECT_EQ(RizezOvoridoPathTrace::MotifPoint(room.tiles, room.settings, "9Z9", 0.25f, 1, fallback), fallback);
    Vector3 c;
    ASSERT_TRUE(room.tiles->TryGetMotifCenter("1B1", c));
    const Vector3 up = RizezOvoridoProjection::GetTowardUser(c, room.settings);
    const Vector3 half = RizezOvoridoPathTrace::MotifPoint(room.tiles, room.settings, "1B1", 0.4f, 0.5f, fallback);
    // The offset is height times fraction along the direction toward the user: 0.4 * 0.5 = 0.2.
    // Below, the fraction 3 is limited to 1, which gives the full 0.4.
    EXPECT_NEAR(engine::Distance(half, c + 0.2f * up), 0, 1e-5);
    const Vector3 clamped = RizezOvoridoPathTrace::MotifPoint(room.tiles, room.settings, "1B1", 0.4f, 3, fallback);
    EXPECT_NEAR(engine::Distance(clamped, c + 0.4f * up), 0, 1e-5);
}

TEST(Spatial, PanFollowsThePointsPlaceAcrossTheViewAndStopsAtTheEdges) {
    Scene s;
    // Half the view's width at depth 5, with half a vertical field of view of 30 degrees: 1.778 *
    // 0.577 * 5 is about 5.13. Pan is x divided by this, so x = 5.13 gives 1, half of it to the
    // left gives -0.5, and x = 100 is cut off at 1.
    const float halfWidthAt5 = 16.0f / 9 * std::tan(30 * engine::Mathf::Deg2Rad) * 5;
    EXPECT_FLOAT_EQ(RizezOvoridoSpatial::PanFor({0, 3, 5}), 0);
    EXPECT_NEAR(RizezOvoridoSpatial::PanFor({halfWidthAt5, 0, 5}), 1, 1e-5);
    EXPECT_NEAR(RizezOvoridoSpatial::PanFor({-halfWidthAt5 / 2, 0, 5}), -0.5f, 1e-5);
    EXPECT_FLOAT_EQ(RizezOvoridoSpatial::PanFor({100, 0, 5}), 1);
    // Behind the camera a point is measured at depth 0.1: it pans fully to its side.
    EXPECT_FLOAT_EQ(RizezOvoridoSpatial::PanFor({-0.5f, 0, -3}), -1);
    // DestroyImmediate removes the camera before the next line runs. Without a main camera the
    // same point that panned to 1 is now centred.
    engine::DestroyImmediate(s.camera->gameObject());
    EXPECT_FLOAT_EQ(RizezOvoridoSpatial::PanFor({100, 0, 5}), 0);
}

TEST(Spatial, OnlyFull3DUsesTheBaseBlendAndOnlySpatialStereoPans) {
    Scene s;
    auto* src = GameObject::Create("S")->AddComponent<engine::AudioSource>();
    // Far beyond the right edge, so a mode that pans must give exactly 1.
    const Vector3 right{100, 0, 5};
    struct Case {
        SpatialMode mode;
        float base, blend, pan;
    };
    // The first number is the base blend passed in, the other two are the results expected. The
    // last case shows that Full3D passes a base of 0 through instead of forcing full 3D.
    for (const Case& c : {Case{SpatialMode::StereoMix, 1, 0, 0}, Case{SpatialMode::SpatialStereo, 1, 0, 1},
                          Case{SpatialMode::Full3D, 0.7f, 0.7f, 0}, Case{SpatialMode::Full3D, 0, 0, 0}}) {
        RizezOvoridoSpatial::Mode = c.mode;
        // Starts from a pan that no case expects, so a result of 0 proves that Apply wrote it and
        // did not just leave the old value.
        src->panStereo = 0.3f;
        RizezOvoridoSpatial::Apply(src, right, c.base);
        EXPECT_FLOAT_EQ(src->spatialBlend, c.blend) << EnumName(c.mode);
        EXPECT_FLOAT_EQ(src->panStereo, c.pan) << EnumName(c.mode);
    }
    RizezOvoridoSpatial::Apply(nullptr, right, 1);   // nothing to do, no failure
    // Mode is static and outlives this test, so it still holds the value from the last case. Other
    // tests that depend on it have to set it themselves.
    EXPECT_EQ(RizezOvoridoSpatial::Mode, SpatialMode::Full3D);
}
