// The strip's drawing: the strip formula, where the planets stand across the strip, how the
// planets' and the carrier's angles grow, the balls it lays, its debug line, and what it does
// with parts of the room missing.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/character_controller.hpp"
#include "moebius_fixture.hpp"

namespace {

using namespace moebiustest;

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

TEST(MoebiusStrip, TheFormulaPastOneAndTwoTurnsOnBothSidesAndItsHalfTurnIdentity) {
    // Worked out by hand with R = 20: cos and sin of the angle, and of its half.
    const float h = 2.0f * std::sqrt(2.0f);   // 4 sin 45°
    struct Case {
        double x, y;
        Vector3 want;
    } cases[] = {
        {0, 0, {20, 0, 0}},
        {0, 4, {24, 0, 0}},
        {0, -4, {16, 0, 0}},
        {90, 4, {0, h, 20 + h}},
        {180, 4, {-20, 4, 0}},
        {360, 4, {16, 0, 0}},          // one turn: the other side
        {450, 4, {0, -h, 20 - h}},     // = (90, -4)
        {540, 4, {-20, -4, 0}},        // = (180, -4)
        {720, 4, {24, 0, 0}},          // two turns: back where it began
        {810, -2, {0, -h / 2, 20 - h / 2}},
        {1260, 3, {-20, -3, 0}},
        {-90, 4, {0, -h, -(20 + h)}},
        {-360, 2, {18, 0, 0}},
        {-540, -4, {-20, -4, 0}},
    };
    MoebiusRoom room;
    DrawMoebius* d = room.draw();
    ASSERT_NE(d, nullptr);
    for (const Case& c : cases)
        ExpectNear(d->xytoXYZ(c.x, c.y), c.want, 1e-4f, "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
    for (double x : {-725.5, -30.0, 0.0, 17.25, 359.0, 1000.0})
        for (double y : {-4.0, -1.5, 0.0, 2.0, 5.0}) {
            const std::string at = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            ExpectNear(d->xytoXYZ(x + 360, y), d->xytoXYZ(x, -y), 1e-4f, "half turn at " + at);
            ExpectNear(d->xytoXYZ(x + 720, y), d->xytoXYZ(x, y), 1e-4f, "whole turn at " + at);
        }
    // Angles that have grown very large keep their place: 10^12 degrees is 640 modulo 720.
    ExpectNear(d->xytoXYZ(1e12 + 90, 4), d->xytoXYZ(730, 4), 1e-3f, "10^12 + 90");
    ExpectNear(d->xytoXYZ(-1e12 - 90, -4), d->xytoXYZ(-730, -4), 1e-3f, "-10^12 - 90");
}

TEST(MoebiusStrip, PlanetKAndPlanetKPlusSixStandAcrossTheStripFromEachOther) {
    MoebiusRoom room;
    DrawMoebius* d = room.draw();
    d->speed = 0;
    d->onAlpha = 0;
    room.loop.step();
    ExpectNear(d->planets()[0]->transform()->position(), {24, 0, 0}, 1e-4f, "planet 0 at 0");
    ExpectNear(d->planets()[6]->transform()->position(), {16, 0, 0}, 1e-4f, "planet 6 at 0");
    for (double alpha : {0.0, 137.5, -4321.25}) {
        d->onAlpha = alpha;
        room.loop.step();
        for (int k = 0; k < 6; ++k) {
            const Vector3 a = d->planets()[k]->transform()->position();
            const Vector3 b = d->planets()[k + 6]->transform()->position();
            const std::string what = "alpha " + std::to_string(alpha) + ", planets " + std::to_string(k) + " and " +
                                     std::to_string(k + 6);
            EXPECT_EQ(a, d->planetXYZ[k]) << what;
            // The same place along the centre circle, the whole width of the strip apart.
            ExpectNear((a + b) * 0.5f, d->xytoXYZ(alpha + 60 * k, 0), 1e-3f, what);
            EXPECT_NEAR(Distance(a, b), 8, 1e-3f) << what;
        }
    }
    // Planet k is named after its pitch class.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(d->planets()[k]->name(), Format("C{0:D2}", k));
}

TEST(MoebiusStrip, TheAnglesGrowWithoutWrappingAndEachStepKeepsItsSignModulo360) {
    MoebiusRoom room;
    DrawMoebius* d = room.draw();
    const double alpha0 = d->onAlpha, player0 = d->alphaPlayer;
    room.loop.runFor(30);
    const double seconds = 30.0;
    // −20 degrees a second for 30 s: −600, not brought back into a turn.
    EXPECT_NEAR(d->onAlpha - alpha0, -20 * seconds, 0.05);
    EXPECT_NEAR(d->alphaPlayer - player0, 10 * seconds, 0.05);
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(d->planetPos[k].x, d->onAlpha + 60 * k, 1e-9);

    // A step of −500 degrees adds its remainder −140 (not 220, and not −500).
    d->speed = -30000;
    const double before = d->onAlpha;
    room.loop.step();
    EXPECT_NEAR(d->onAlpha - before, -140, 0.01);

    // Grown to 10^12 the angles stay exact enough to place everything where it belongs.
    d->speed = -20;
    d->onAlpha = 1e12;
    d->alphaPlayer = -1e12;
    room.loop.step();
    for (int k = 0; k < 12; ++k) {
        const Vector3 p = d->planets()[k]->transform()->position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        ExpectNear(p, d->xytoXYZ(640 - 20.0 / 60 + 60 * k, 4), 2e-3f, "planet " + std::to_string(k));
    }
    ExpectNear(d->dummyPos->transform()->position(), d->xytoXYZ(-640 + 10.0 / 60, 5), 2e-3f, "carrier");
}

TEST(MoebiusStrip, TheCarrierTravelsAtItsRateWalkingAndRidingAndTakesTheTrackingSpaceOnlyWhileRiding) {
    MoebiusRoom room;
    DrawMoebius* d = room.draw();
    GammeManagerMoebius* m = room.manager();
    ASSERT_FALSE(m->OnStrip());
    for (bool riding : {false, true, false}) {
        if (m->OnStrip() != riding) m->ToggleStrip();
        const double before = d->alphaPlayer;
        room.loop.runFor(2);
        EXPECT_NEAR(d->alphaPlayer - before, 20, 0.05) << "riding " << riding;
        const Vector3 carrier = d->dummyPos->transform()->position();
        ExpectNear(carrier, d->xytoXYZ(d->alphaPlayer, 5), 1e-4f, "carrier");
        const Vector3 space = d->playerTrackingSpace->transform()->position();
        EXPECT_EQ(d->playerCC->enabled(), !riding);
        if (riding) {
            ExpectNear(space, carrier, 1e-4f, "tracking space");
        } else {
            // Walking, the tracking space keeps the eye height over the visitor's feet.
            EXPECT_EQ(space, d->ovrRig->transform()->position());
            EXPECT_GT(space.y, kMoebiusFloorY + 1);
        }
    }
}

TEST(MoebiusStrip, LaysTheFourLinesOfBallsOnceEachACopyOfItsTemplateAndWritesDebugLine8) {
    MoebiusRoom room;
    DrawMoebius* d = room.draw();
    ASSERT_EQ(d->edgeBalls().size(), 720u);
    ASSERT_EQ(d->middleBalls().size(), 720u);
    ASSERT_EQ(d->centreBalls().size(), 360u);
    ASSERT_EQ(d->rungs().size(), 60u);
    int rungBalls = 0;
    for (const auto& rung : d->rungs()) rungBalls += static_cast<int>(rung.size());
    EXPECT_EQ(rungBalls, 600);
    EXPECT_EQ(d->ballCount(), 2400);

    auto check = [&](const Ref<GameObject>& ball, const Ref<GameObject>& original, double x, double y) {
        ASSERT_TRUE(ball);
        EXPECT_TRUE(ball->activeInHierarchy());
        EXPECT_EQ(ball->transform()->localScale(), Vector3(0.5f));
        ExpectNear(ball->transform()->position(), d->xytoXYZ(x, y), 1e-4f, ball->name());
        EXPECT_EQ(ball->GetComponent<MeshFilter>()->sharedMesh(), original->GetComponent<MeshFilter>()->sharedMesh());
        EXPECT_EQ(ball->GetComponent<MeshRenderer>()->sharedMaterial(),
                  original->GetComponent<MeshRenderer>()->sharedMaterial());
    };
    for (int i : {0, 1, 359, 360, 719}) check(d->edgeBalls()[i], d->refPBall, i, 4);
    for (int i : {0, 500, 719}) check(d->middleBalls()[i], d->refQBall, i, 2);
    for (int i : {0, 359}) check(d->centreBalls()[i], d->refCBall, i, 0);
    for (int i : {0, 31, 59})
        for (int j = 0; j < 10; ++j) check(d->rungs()[i][j], d->refVBall, 12 * i, j / 2);
    // The templates stay hidden; the balls never move.
    EXPECT_FALSE(d->refPBall->activeSelf());
    const Vector3 first = d->edgeBalls()[100]->transform()->position();
    room.loop.runFor(1);
    EXPECT_EQ(d->edgeBalls()[100]->transform()->position(), first);
    // The planets are scaled once, to their scale.
    EXPECT_EQ(d->planets()[3]->transform()->localScale(), Vector3(0.2f));

    // "Moebius onStrip:False alphaPlayer:12.34 dummyPos:(x, y, z)", written before this frame's
    // step of the carrier, which it shows where the last frame left it.
    const std::string text = MoebiusRoom::debugLine();
    const std::string head = "Moebius onStrip:False alphaPlayer:", mid = " dummyPos:";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    const std::size_t at = text.find(mid);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string angle = text.substr(head.size(), at - head.size());
    EXPECT_EQ(angle.size() - angle.find('.'), 3u) << text;
    EXPECT_NEAR(std::stod(angle), d->alphaPlayer - 10.0 / 60, 0.006);
    EXPECT_EQ(text.substr(at + mid.size()), ToString(d->xytoXYZ(d->alphaPlayer - 10.0 / 60, 5)));
    d->gammeManager->ToggleStrip();
    room.loop.step();
    EXPECT_EQ(MoebiusRoom::debugLine().rfind("Moebius onStrip:True alphaPlayer:", 0), 0u) << MoebiusRoom::debugLine();
}

// A drawing with every part of its room missing or partly there: nothing crashes, what is
// there is used, and without a manager one warning says so and the carrier walks alone.
TEST(MoebiusStrip, MissingTemplatesPlanetsRigPartsAndManagerAreSkippedWithOneWarning) {
    LogCapture log;
    TestLoop loop;
    loop.start({{"bare", [](Scene&) {
                     GameObject* planets = GameObject::Create("allPlanetObjects");
                     for (int k : {0, 6, 11}) GameObject::Create(Format("C{0:D2}", k), planets->transform());
                     GameObject* onlyEdge = GameObject::Create("RefPBall");
                     onlyEdge->SetActive(false);
                     auto* d = GameObject::Create("DrawMoebius")->AddComponent<DrawMoebius>();
                     d->allPlanetObjects = planets;
                     d->refPBall = onlyEdge;
                 }}});
    loop.step(30);
    DrawMoebius* d = FindObjectOfType<DrawMoebius>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->edgeBalls().size(), 720u);
    EXPECT_TRUE(d->middleBalls().empty());
    EXPECT_TRUE(d->rungs().empty());
    EXPECT_EQ(d->ballCount(), 720);
    int found = 0;
    for (const auto& p : d->planets()) found += p ? 1 : 0;
    EXPECT_EQ(found, 3);
    ExpectNear(d->planets()[6]->transform()->position(), d->planetXYZ[6], 0, "planet 6");
    EXPECT_NEAR(d->alphaPlayer, 30 * 10.0 / 60, 0.01);
    EXPECT_EQ(log.count("[DrawMoebius] No GammeManagerMoebius set"), 1);
    EXPECT_EQ(log.messages(LogType::Warning).size(), 1u);
    EXPECT_EQ(MoebiusRoom::debugLine().rfind("Moebius onStrip:False", 0), 0u);
    loop.shutdown();
}

}  // namespace
