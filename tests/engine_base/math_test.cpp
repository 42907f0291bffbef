/*
 * Fixes the conventions of the vector, rotation, scalar and colour helpers, and the ranges of the
 * random source. Angles are in degrees, forward is +z and up is +y. Rotation results are compared
 * within a tolerance because they pass through trigonometry, whereas seeded random sequences are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/base/format.hpp"
#include "engine/base/math.hpp"
#include "engine/base/random.hpp"
#include "engine/core/application.hpp"

using namespace engine;

namespace {
// Compares each component separately, so a failure names the axis that is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerRoundTripAndFrame) {
    ExpectNear(EulerAngles(Euler(30, 45, 60)), Vector3(30, 45, 60));
    // Angles come back within one turn: -10 reads as 350 and 370 as 10.
    ExpectNear(EulerAngles(Euler(-10, 370, 0)), Vector3(350, 10, 0));
    // Positive pitch looks down; positive yaw turns forward towards +x.
    ExpectNear(Euler(30, 0, 0) * Vec3::forward, Vector3(0, -0.5f, 0.8660254f));
    ExpectNear(Euler(0, 90, 0) * Vec3::forward, Vec3::right);
    ExpectNear(LookRotation(Vec3::right) * Vec3::forward, Vec3::right);
    ExpectNear(EulerAngles(LookRotation(Vec3::right)), Vector3(0, 90, 0));
    ExpectNear(LookRotation(Vec3::right) * Vec3::up, Vec3::up);
}

TEST(Math, QuaternionOperations) {
    Quaternion a = Euler(0, 0, 0), b = Euler(0, 90, 0);
    EXPECT_NEAR(Angle(a, b), 90, 1e-3);
    EXPECT_NEAR(Angle(a, Slerp(a, b, 0.5f)), 45, 1e-3);
    EXPECT_NEAR(Angle(RotateTowards(a, b, 30), a), 30, 1e-3);
    // The step of 200 exceeds the 90 degrees between the two, and the rotation must stop at b, not
    // swing past it.
    EXPECT_NEAR(Angle(RotateTowards(a, b, 200), b), 0, 1e-3);
    ExpectNear(Inverse(b) * (b * Vector3(1, 2, 3)), Vector3(1, 2, 3));
    ExpectNear(FromToRotation(Vec3::up, Vec3::forward) * Vec3::up, Vec3::forward);
    // Opposite vectors have a zero cross product and so give no axis. The half turn needs an axis
    // chosen in another way.
    ExpectNear(FromToRotation(Vec3::up, Vec3::down) * Vec3::up, Vec3::down);
    ExpectNear(AngleAxis(90, Vec3::up) * Vec3::forward, Vec3::right);
    Matrix4x4 m = TRS(Vector3(1, 0, 0), b, Vector3(2, 2, 2));
    // Scale comes first, then rotation, then translation: forward becomes (0, 0, 2), then (2, 0,
    // 0), then (3, 0, 0). A vector, as opposed to a point, skips the translation and stays at (2,
    // 0, 0).
    ExpectNear(MultiplyPoint3x4(m, Vec3::forward), Vector3(3, 0, 0));
    ExpectNear(MultiplyVector(m, Vec3::forward), Vector3(2, 0, 0));
    EXPECT_NEAR(SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90, 1e-3);
}

TEST(Math, ScalarHelpers) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::Repeat(725, 360), 5);
    // The result is the shorter way round with its sign: from 350 to 10 is 20 forward through
    // zero, not 340 back.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // Only 1 remains, less than the step of 3, so the result is the target itself.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // The floored remainder takes the sign of the divisor, unlike the built-in operator on the
    // next line, so it can index a ring of 12.
    EXPECT_EQ(Mathf::FloorMod(-1, 12), 11);
    EXPECT_EQ(-1 % 12, -1);
    EXPECT_FLOAT_EQ(Mathf::FloorMod(-0.5f, 2.0f), 1.5f);
    // Ties go to the even number, so 2.5 gives 2 and 3.5 gives 4.
    EXPECT_FLOAT_EQ(Mathf::Round(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
}

TEST(Math, ColorsAndHsv) {
    float h, s, v;
    Color::RGBToHSV(Color::red(), h, s, v);
    EXPECT_FLOAT_EQ(h, 0);
    EXPECT_FLOAT_EQ(s, 1);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_EQ(Color::HSVToRGB(0, 1, 1), Color::red());
    // Hue is a circle, so 1 is the same red as 0.
    EXPECT_EQ(Color::HSVToRGB(1, 1, 1), Color::red());
    Color c(0.2f, 0.6f, 1.0f);
    Color::RGBToHSV(c, h, s, v);
    Color back = Color::HSVToRGB(h, s, v);
    EXPECT_NEAR(back.r, c.r, 1e-5);
    EXPECT_NEAR(back.g, c.g, 1e-5);
    EXPECT_NEAR(back.b, c.b, 1e-5);
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    Color parsed;
    ASSERT_TRUE(ParseHtmlColor("#FF8000", parsed));
    // Six digits carry no alpha, and the colour is then opaque, hence the final FF.
    EXPECT_EQ(ToHtmlRGBA(parsed), "FF8000FF");
    EXPECT_FALSE(ParseHtmlColor("#GG0000", parsed));
    EXPECT_EQ(Format("{0}", Color(1, 0.5f, 0)), "RGBA(1.000, 0.500, 0.000, 1.000)");
}

TEST(Random, SeededSourcesRepeatAndStayInRange) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next(), b.next());
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is excluded for integers, while the float form further down may return
        // it.
        int k = r.Range(-3, 4);
        ASSERT_GE(k, -3);
        ASSERT_LT(k, 4);
        seen.insert(k);
        float f = r.value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        float g = r.Range(2.0f, 3.0f);
        ASSERT_GE(g, 2.0f);
        ASSERT_LE(g, 3.0f);
    }
    // -3 to 3 are seven values, so all of them must have come up in the 2000 draws.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(r.Range(5, 5), 5);
    std::vector<int> items{1, 2, 3};
    // The items are distinct, so a count of 1 means that the pick is one of them.
    EXPECT_EQ(std::count(items.begin(), items.end(), r.Pick(items)), 1);

    Application::setSeed(123);
    Random c, d;
    Application::setSeed(123);
    EXPECT_NE(c.next(), d.next());  // two sources of one run differ
}
