/*
 * Checks how a four-component point becomes a 3D one: rotations mix x and then y with w, and a
 * perspective factor taken from the resulting w scales x, y and z. The first two tests call the
 * projection on a bare object. The last one needs a running loop, because field changes are
 * announced per frame through an event, not at the assignment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.hpp"
#include "orbifold_fixture.hpp"
#include "rooms/orbifold/orbifold_projector.hpp"

using namespace museum;
using engine::Vector3;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
Vector3 P(const OrbifoldProjector& p, std::vector<float> c) { return p.ProjectTo3D(c); }
}  // namespace

TEST(OrbifoldProjector, PerspectiveAlongWWithItsFloor) {
    OrbifoldProjector p;  // angles 0, factor 2, scale 2
    ExpectNear(P(p, {1, -2, 3, 0}), {2, -4, 6});
    ExpectNear(P(p, {1, -2, 3, 1}), Vector3(1, -2, 3) * (4.0f / (2 - 1)));
    ExpectNear(P(p, {1, 1, 1, -2}), Vector3(1, 1, 1) * (4.0f / (2 + 2)));
    ExpectNear(P(p, {1, 0, 0, 1.8f}), {20, 0, 0});  // d = 0.2, k = 10
    // From w = 1.8 on, the distance stays at its floor of 0.2, so w = 50 gives the same 20 instead
    // of flipping the sign.
    ExpectNear(P(p, {1, 0, 0, 50}), {20, 0, 0});

    p.angleXW = 90;  // x' = -w, w1 = x
    ExpectNear(P(p, {1, 0, 0, 0}), {0, 0, 0});
    ExpectNear(P(p, {0, 0, 0, 1}), {-2, 0, 0});

    // The y-w rotation acts on the w the x-w rotation left: (1, 0, 0, 0) turns into w, then into -y.
    p.angleYW = 90;
    ExpectNear(P(p, {1, 0, 0, 0}), {0, -2, 0});
    p.angleXW = 0;
    ExpectNear(P(p, {1, 0, 0, 0}), {2, 0, 0});

    engine::LogCapture log;
    ExpectNear(P(p, {1, 2, 3}), {0, 0, 0});
    EXPECT_TRUE(log.contains("[OrbifoldProjector] Invalid coord4D — must be length 4."));
}

TEST(OrbifoldProjector, AnUnusableFactorWarnsOnceAndProjectsWithTheMinimum) {
    OrbifoldProjector p;
    p.projectionFactor = 1.5f;
    // With factor 1.5 and w = 1 the scale is 2 x 1.5 / 0.5 = 6, so this is (6, 12, 18), which each
    // unusable value must reproduce.
    const Vector3 expected = P(p, {1, 2, 3, 1});
    engine::LogCapture log;
    for (float bad : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        p.projectionFactor = bad;
        for (int i = 0; i < 3; ++i) ExpectNear(P(p, {1, 2, 3, 1}), expected);
        Vector3 far = P(p, {1, 2, 3, 100});
        EXPECT_TRUE(std::isfinite(far.x) && std::isfinite(far.y) && std::isfinite(far.z));
        p.projectionFactor = 2;  // usable again
        // This projection sees the usable factor, so the next bad value warns again: four warnings
        // for sixteen bad projections.
        P(p, {0, 0, 0, 0});
    }
    EXPECT_EQ(log.messages(engine::LogType::Warning).size(), 4u);
    EXPECT_EQ(log.count("[OrbifoldProjector] projectionFactor"), 4);
}

TEST(OrbifoldProjector, AChangeIsAnnouncedOnceAFrameAndARestoredOneNotAtAll) {
    engine::TestLoop loop;
    OrbifoldProjector* p = nullptr;
    loop.start({{"S", [&](engine::Scene&) {
                     p = engine::GameObject::Create("OrbifoldProjector")->AddComponent<OrbifoldProjector>();
                     p->worldScale = 3;  // a scene value: no event at start
                 }}});
    int events = 0;
    p->OnProjectionChanged.add([&] { ++events; });
    loop.step(2);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(OrbifoldProjector::Instance, p);

    p->angleXW = 10;
    p->angleXW = 0;
    // The angle is back at its old value before the frame compares it, so there is nothing to
    // announce.
    loop.step(1);
    EXPECT_EQ(events, 0);

    p->angleYW = 5;
    p->projectionFactor = 4;
    loop.step(1);
    EXPECT_EQ(events, 1);
    loop.step(3);
    EXPECT_EQ(events, 1);

    p->worldScale = 3.5f;
    loop.step(1);
    EXPECT_EQ(events, 2);
}
