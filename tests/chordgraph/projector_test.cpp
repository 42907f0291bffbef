// The four-dimensional projector: its formula at the corners that matter, and when it
// announces a change.
#include <gtest/gtest.h>

#include <array>

#include "graph_fixture.hpp"

using namespace graphtest;
using engine::Vector3;

namespace {

// The tolerance is absolute and applies to each axis by itself; the text names the case in a
// failure.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace

TEST(TetraquarkProjector, ProjectsByItsFormulaAndNeverMirrorsPointsAtOrBeyondTheEye) {
    engine::TestLoop loop;
    loop.start({{"S", [](engine::Scene&) {}}});
    auto* p = engine::GameObject::Create("P")->AddComponent<museum::TetraquarkProjector>();
    struct Case {
        const char* name;
        std::array<float, 4> point;
        Vector3 expected;
    };
    const std::vector<Case> defaults{
        {"w 1 doubles", {1, 1, 1, 1}, {4, 4, 4}},
        {"w -1 shrinks", {1, 1, 1, -1}, {4.0f / 3, 4.0f / 3, 4.0f / 3}},
        {"at the eye", {1, 1, 1, 2}, {4000, 4000, 4000}},
        {"beyond the eye", {-1, 1, 1, 3}, {-4000, 4000, 4000}},
        {"w 0 is the world scale", {0.5f, -1, 0.25f, 0}, {1, -2, 0.5f}},
    };
    // At the defaults each coordinate is multiplied by 4 / (2 - w): 4 for w = 1, 4/3 for w = -1, 2
    // for w = 0. At w = 2 or beyond, the divisor is held at 0.001, which gives 4000 and keeps the
    // sign of x.
    for (const Case& c : defaults) ExpectNear(p->ProjectTo3D(c.point), c.expected, 1e-2f, c.name);

    p->stretch = 2;
    ExpectNear(p->ProjectTo3D(std::array<float, 4>{0.5f, -1, 0.25f, 0}), {2, -2, 0.5f}, 1e-5f, "x stretched");
    ExpectNear(p->ProjectTo3D(std::array<float, 4>{1, 0, 0, 0}), {4, 0, 0}, 1e-5f, "stretch before rotating");
    // The point's x is stretched from 1 to 2, turned into y, then scaled by 2 to give 4.
    // Stretching after the turn would leave y at 2.
    p->angleXY = 90;
    ExpectNear(p->ProjectTo3D(std::array<float, 4>{1, 0, 0, 0}), {0, 4, 0}, 1e-5f, "x-y turns x into y");
    // Angle and stretch go back to their defaults, because the expected values below use the plain
    // factor.
    p->angleXY = 0;
    p->stretch = 1;

    // The shift per tesseract, in four dimensions, only while displacement is on.
    const std::array<float, 4> one{1, 1, 1, 1};
    ExpectNear(p->ProjectTo3DForTesseract(one, "T2"), {4, 4, 4}, 1e-5f, "displacement off");
    p->useDisplacement = true;
    // T2 moves x by 3, from 1 to 4, and the factor 4 makes it 16. The unknown T9 moves x by -3, to
    // -2.
    ExpectNear(p->ProjectTo3DForTesseract(one, "T2"), {16, 4, 4}, 1e-4f, "T2 shifted");
    ExpectNear(p->ProjectTo3DForTesseract(one, "T1"), {4, 4, 4}, 1e-5f, "T1 stays");
    ExpectNear(p->ProjectTo3DForTesseract(one, "T9"), p->ProjectTo3D(std::array<float, 4>{-2, 1, 1, 1}), 1e-5f,
               "others take T3's shift");

    engine::LogCapture log;
    ExpectNear(p->ProjectTo3D(std::array<float, 3>{1, 1, 1}), {0, 0, 0}, 0, "three numbers");
    EXPECT_TRUE(log.contains("[TetraquarkProjector] Invalid coord4D — must be length 4."));
}

TEST(TetraquarkProjector, AnnouncesAChangeOnceAFrameAndNothingForAChangeUndoneOrAShift) {
    engine::TestLoop loop;
    museum::TetraquarkProjector* p = nullptr;
    loop.start({{"S", [&](engine::Scene&) {
                     p = engine::GameObject::Create("P")->AddComponent<museum::TetraquarkProjector>();
                 }}});
    int changes = 0;
    p->OnProjectionChanged.add([&] { ++changes; });
    loop.step(2);
    EXPECT_EQ(changes, 0) << "the first frame raises nothing";
    // Two angles change before one frame and count as one announcement, so a listener redraws
    // once.
    p->angleXW = 10;
    p->angleYW = 20;
    loop.step();
    EXPECT_EQ(changes, 1);
    p->angleXW = 10;
    loop.step();
    EXPECT_EQ(changes, 1) << "set to its current value";
    p->worldScale = 5;
    // Values are compared once a frame, not at each assignment, so a detour that ends where it
    // began goes unseen.
    p->worldScale = 2;
    loop.step();
    EXPECT_EQ(changes, 1) << "changed and restored within one frame";
    p->offsetT2 = {1, 2, 3, 4};
    loop.step();
    EXPECT_EQ(changes, 1) << "the shifts are not watched";
    // Unlike the shifts themselves, the switch that applies them is watched.
    p->useDisplacement = true;
    loop.step();
    EXPECT_EQ(changes, 2);
}
