/*
 * Checks BezierPath against shapes whose lengths and points are known in closed form: straight
 * lines, a quarter circle and a closed ring. Tolerances are loose where a curve is approximated
 * and exact for the degenerate path.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/bezier_path.hpp"

using namespace engine;

namespace {
// Equals 4/3 * (sqrt(2) - 1); multiply by the radius for other circles.
constexpr float kHandle = 0.5522847f;   // cubic handle length of a unit quarter circle

// The tolerance applies to each axis separately, and 0 demands equal values.
void expectNear(const Vector3& a, const Vector3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(BezierPath, LengthAndHalfwayPointOfALineAndOfAQuarterCircle) {
    // A straight line with handles bunched at one end: distance still runs evenly.
    BezierPath line({{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {4, 0, 0}});
    EXPECT_NEAR(line.length(), 4.0f, 1e-4f);
    // At curve parameter 0.5 this line is only at x = 1.0625, so reaching x = 2 shows that
    // distance, not the parameter, is being followed.
    expectNear(line.GetPointAtDistance(2.0f), {2, 0, 0}, 1e-3f);
    expectNear(line.GetPointAtDistance(1.0f), {1, 0, 0}, 1e-3f);
    expectNear(line.GetDirectionAtDistance(2.0f), {1, 0, 0}, 1e-5f);

    float r = 3;
    BezierPath arc({{r, 0, 0}, {r, r * kHandle, 0}, {r * kHandle, r, 0}, {0, r, 0}});
    EXPECT_NEAR(arc.length(), Mathf::PI / 2 * r, 2e-3f);
    // The 45-degree point of the arc: 3 * sqrt(0.5) is about 2.121 on both axes. The tangent there
    // is perpendicular to the radius.
    float c = r * std::sqrt(0.5f);
    expectNear(arc.GetPointAtDistance(arc.length() / 2), {c, c, 0}, 2e-3f);
    expectNear(arc.GetDirectionAtDistance(arc.length() / 2), glm::normalize(Vector3(-1, 1, 0)), 1e-3f);
}

TEST(BezierPath, EndsLoopTurnBackOrStop) {
    // Seven points form two cubic segments sharing the anchor at x = 3.
    BezierPath line({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}});
    ASSERT_EQ(line.segmentCount(), 2);
    // Asserted, because the cases below are worked out from a length of 6.
    ASSERT_NEAR(line.length(), 6.0f, 1e-4f);
    struct Case {
        EndOfPathInstruction end;
        float distance, x;
    };
    // Loop wraps: 7.5 - 6 = 1.5 and -1 + 6 = 5. Reverse walks back: 12 - 7.5 = 4.5, while 13 is 1
    // into the next round trip. Stop clamps to 0 and 6.
    for (auto c : {Case{EndOfPathInstruction::Loop, 7.5f, 1.5f}, Case{EndOfPathInstruction::Loop, -1.0f, 5.0f},
                   Case{EndOfPathInstruction::Reverse, 7.5f, 4.5f}, Case{EndOfPathInstruction::Reverse, 13.0f, 1.0f},
                   Case{EndOfPathInstruction::Stop, 7.5f, 6.0f}, Case{EndOfPathInstruction::Stop, -2.0f, 0.0f}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(line.GetPointAtDistance(c.distance, c.end).x, c.x, 1e-3f);
    }
    // A closed path through four anchors comes back to its start.
    BezierPath ring = BezierPath::Through({{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}}, true);
    // Closing adds a segment from the last anchor to the first, so four anchors give four
    // segments.
    EXPECT_EQ(ring.segmentCount(), 4);
    expectNear(ring.GetPointAtDistance(ring.length()), {1, 0, 0}, 1e-3f);
    expectNear(ring.GetPointAtDistance(ring.length() / 2), {-1, 0, 0}, 1e-3f);
    // Too few points: a single point, length 0.
    BezierPath dot({{2, 0, 0}, {3, 0, 0}});
    // A cubic segment needs four points; with two, any distance yields the first.
    EXPECT_EQ(dot.length(), 0.0f);
    expectNear(dot.GetPointAtDistance(5), {2, 0, 0}, 0);
}
