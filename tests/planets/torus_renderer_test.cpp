// The Zazuze-4Z surface maps and torus renderer: places, the chord angles of both placements,
// the animation's short way and travel time, and what each mode shows, hides, greys and colours.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/renderers.hpp"
#include "frame/records/vodavi.hpp"
#include "planet4d_fixture.hpp"
#include "rooms/planets/surface_maps.hpp"

using namespace engine;
using namespace museum;
using p4dtest::Pilot;
using Family = DrawAny::Family;

namespace {

// The surface maps and chord angles are checked by direct calls, the renderer through the room. A
// renderer test opens the room, writes the static Pilot fields, steps the loop and then reads
// angles, ball grids, lines, materials and log lines from the result. Nothing written to Pilot
// shows before a frame has run. Where only view flags change, the tests also set forceRedraw; a
// change of mode brings its own redraw. Pilot's state is shared and static, so the order of writes
// and steps within a test matters.
void ExpectNear(const Vector3& got, const Vector3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

int Shown(const DrawAny& d, Family f) {
    int n = 0;
    // A ball counts only when its record and its game object both say it is on, so a mismatch
    // between the two lowers the count.
    for (const auto& b : d.grid(f).balls) n += b.active && b.go->activeSelf();
    return n;
}

class TorusRenderer : public p4dtest::Room {};

}  // namespace

TEST(SurfaceMaps, TorusAndTwoCircleMapPlaceTheirAngles) {
    // The three places fit x = (20 + 5 cos T) cos A, y = 5 sin T and z = (20 + 5 sin T) sin A. At
    // (90, 90) z is therefore 20 + 5 = 25.
    TorusMap torus;
    torus.isTorus = true;
    ExpectNear(QtoXYZ(torus, 0, 0), {25, 0, 0}, "torus (0, 0)");
    ExpectNear(QtoXYZ(torus, 90, 0), {0, 0, 20}, "torus (90, 0): sin T in the third coordinate");
    ExpectNear(QtoXYZ(torus, 90, 90), {0, 5, 25}, "torus (90, 90)");
    TorusMap circles;
    ExpectNear(QtoXYZ(circles, 0, 0), {10, 0, 0}, "two circles (0, 0)");
    ExpectNear(QtoXYZ(circles, 90, 90), {0, 5, 5}, "two circles (90, 90)");
    // 450 is 90 plus a full turn and -270 is 90 less one, so both angles mean the same place
    // without being brought into range first.
    ExpectNear(QtoXYZ(circles, 360 + 90, -270), QtoXYZ(circles, 90, 90), "angles are periodic, not wrapped");
    // Flipping swaps the two angles: (90, 0) lands where (0, 90) lies on the plain map.
    TorusMap flipped;
    flipped.isFlipped = true;
    ExpectNear(QtoXYZ(flipped, 90, 0), QtoXYZ(circles, 0, 90), "flipped");
    flipped.isTorus = true;
    ExpectNear(QtoXYZ(flipped, 90, 0), QtoXYZ(torus, 0, 90), "flipped torus");
}

TEST(SurfaceMaps, TheShortWayBetweenTwoAngles) {
    struct Case {
        float from, to, want;
    };
    // Results lie above -180 and up to 180, and half a turn goes up from either side. From -720 to
    // 45 is 765, less two turns 45; from 0 to 181 is 181 - 360 = -179.
    for (const Case& c : {Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180}, Case{180, 0, 180},
                          Case{0, -180, 180}, Case{0, 540, 180}, Case{-720, 45, 45}, Case{0, 181, -179}})
        EXPECT_FLOAT_EQ(ShortAngleDelta(c.from, c.to), c.want) << c.from << " -> " << c.to;
}

TEST(ChordAngles, BothPlacementsAndNumbersTakenModuloTwelve) {
    Pilot::ResetForTests();
    struct Case {
        int nr;
        bool minor;
        bool jqz;
        Vector2 want;
    };
    // 19 and -5 both come to 7 modulo 12, so they share the angle of major 7, and 12 shares that
    // of 0. The negative case matters because the C++ remainder of -5 stays negative.
    const Case cases[] = {{0, true, false, {40, 60}},      {0, false, false, {80, 30}},  {7, false, false, {200, -240}},
                          {0, true, true, {320, -240}},    {0, false, true, {280, -210}}, {19, false, false, {200, -240}},
                          {-5, false, false, {200, -240}}, {12, true, true, {320, -240}}};
    LogCapture log;
    for (const Case& c : cases) {
        // AngleForChord takes its placement from the static mode, not from an argument: mode 6
        // picks the JQZ places, mode 1 the usual ones.
        Pilot::currentMode = c.jqz ? 6 : 1;
        const Vector2 got = DrawAny::AngleForChord(c.nr, c.minor);
        EXPECT_FLOAT_EQ(got.x, c.want.x) << c.nr << " " << c.minor << " " << c.jqz;
        EXPECT_FLOAT_EQ(got.y, c.want.y) << c.nr << " " << c.minor << " " << c.jqz;
    }
    EXPECT_TRUE(log.contains("[ANGLE_FOR_CHORD] minor nr=0 jqzMode=True idx=11 JqzMinorLookup=11 angle=(320,-240)"));
    EXPECT_TRUE(log.contains("[ANGLE_FOR_CHORD] major nr=7 jqzMode=False idx=7 JqzMajorLookup=6 angle=(200,-240)"));
    // The partner table keeps its rule: the partners of x are the other quality on -x, 4 - x, 9 - x.
    for (int x = 0; x < 12; ++x)
        for (int col = 0; col < 3; ++col) {
            // The second modulo lifts negative remainders. For x = 5 and column 1, 4 - 5 = -1
            // becomes 11, so row 5 holds 23 and row 17 holds 11. An entry of 12 or more names a
            // chord of the other half of the table.
            const int want = (((col == 0 ? 0 : col == 1 ? 4 : 9) - x) % 12 + 12) % 12;
            EXPECT_EQ(DrawAny::JqzPartnerTable[x][col], 12 + want);
            EXPECT_EQ(DrawAny::JqzPartnerTable[12 + x][col], want);
        }
}

TEST_F(TorusRenderer, ARedrawAtTheStartPlacesNotesAndChordsOnTheSurface) {
    // A fatal failure inside Open leaves only Open, so this wrapper ends the test before draw is
    // used.
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(draw->planetAngle[4], Vector2(120, 0));
    EXPECT_EQ(draw->planetAngle[3], Vector2(0, -270));
    EXPECT_EQ(draw->minorAngle[0], Vector2(40, 60));
    EXPECT_EQ(draw->majorAngle[0], Vector2(80, 30));
    // Each object's position is compared with the map of the angles the renderer itself holds, so
    // angles and drawing cannot drift apart.
    for (int i = 0; i < 12; ++i) {
        ExpectNear(draw->planetNote(i)->transform()->localPosition(), draw->QtoXYZ(draw->planetAngle[i].x, draw->planetAngle[i].y),
                   "note on the map");
        ExpectNear(draw->majorChord(i)->transform()->localPosition(), draw->majorXYZ[i], "major chord on the map");
    }
    // The start view the manager sets: notes with their lines, both chord kinds, P, L and R
    // balls, no J or T balls.
    EXPECT_TRUE(draw->minorChord(3)->activeInHierarchy());
    EXPECT_EQ(Shown(*draw, Family::L), 12 * draw->nbBalls);
    EXPECT_EQ(Shown(*draw, Family::R), 12 * draw->nbBalls);
    EXPECT_EQ(Shown(*draw, Family::P), 12 * draw->nbBalls);
    EXPECT_EQ(Shown(*draw, Family::J), 0);
    EXPECT_GT(draw->planetLine(0)->positionCount(), 0);
    EXPECT_NEAR(draw->planetNote(0)->transform()->localScale().x, 0.049f, 1e-6f);
    EXPECT_NEAR(draw->majorChord(0)->transform()->localScale().x, 0.121f, 1e-6f);
    // The user circle and the watcher stand where (0, 0) lies, facing the visitor.
    ExpectNear(draw->userCircle->transform()->localPosition(), {10, 0, 0}, "user circle");
    EXPECT_FALSE(draw->userCircle->GetComponent<Camera>());
    EXPECT_EQ(Vodavi::debAddTxt[4].rfind("DrawAny Al:000 Th:000", 0), 0u) << Vodavi::debAddTxt[4];

    // Lines and chords without planets: planet lines close their figures, the notes grow.
    Pilot::showPlanetLines = true;
    Pilot::showMinors = false;
    Pilot::showPLines = true;
    // The renderer clears this request in the frame that serves it.
    Pilot::forceRedraw = true;
    LogCapture log;
    loop.step();
    EXPECT_FALSE(Pilot::forceRedraw);
    // A closed figure repeats its first note: five points are a square of four notes, four points
    // a triangle of three.
    EXPECT_EQ(draw->planetLine(0)->positionCount(), 5);
    EXPECT_EQ(draw->planetLine(3)->positionCount(), 4);
    ExpectNear(draw->planetLine(1)->GetPosition(1), draw->planetXYZ[4], "the square 1-4-7-10 through note 4");
    EXPECT_FALSE(draw->minorChord(3)->activeSelf());
    // The notes are now twice the 0.049 they had in the start view.
    EXPECT_NEAR(draw->planetNote(0)->transform()->localScale().x, 0.098f, 1e-6f);
    EXPECT_EQ(draw->chordLine('P', 2)->positionCount(), 2);
    ExpectNear(draw->chordLine('P', 2)->GetPosition(1), draw->majorXYZ[5], "P line of minor 2 ends at major 5");
    // Only the P lines were switched on, so the R line has no points.
    EXPECT_EQ(draw->chordLine('R', 2)->positionCount(), 0);
    ASSERT_EQ(log.count("[CHORD_MAP] mode=NotesChords"), 1);
    const std::string map = log.messages()[static_cast<std::size_t>(log.indexOf("[CHORD_MAP]"))];
    EXPECT_EQ(std::count(map.begin(), map.end(), '\n'), 24) << "one entry of 25 lines";
    // The line break and spaces in the search text tie the name to the start of its line, so that
    // C is not found inside another chord's entry.
    EXPECT_NE(map.find("\n  C Al=80 Th=30"), std::string::npos);
    EXPECT_NE(map.find("\n  Am Al=40 Th=-30"), std::string::npos);
}

TEST_F(TorusRenderer, AMoveTakesTheShortWayForItsTravelTimeAndEndsOnItsTarget) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // From alpha 350 to 10: +20, not -340.
    Pilot::Alpha0 = 350;
    Pilot::Alpha1 = 10;
    Pilot::Theta0 = Pilot::Theta1 = 0;
    Pilot::timeToGo = 1;
    Pilot::animDstName = "Somewhere";
    // This is a request for one move; the renderer takes it up in the next frame and clears it.
    Pilot::fireAnimation = true;
    loop.step();
    EXPECT_FALSE(Pilot::fireAnimation);
    EXPECT_FLOAT_EQ(draw->dAlpha, 20);
    EXPECT_TRUE(Pilot::isMoving);
    // The frame that started the move counts as well, so 30 frames have passed, half of the 1 s.
    // Alpha stands at 350 + 10 = 360 and is not wrapped on the way.
    loop.step(29);
    EXPECT_NEAR(Pilot::Alpha, 360, 0.01f) << "half way";
    LogCapture log;
    // 61 frames in all go just past the second, and the log capture opened before them catches the
    // arrival.
    loop.step(31);
    EXPECT_FALSE(Pilot::isMoving);
    // At the end alpha takes the target's own value 10, not the 370 that the running sum would
    // reach.
    EXPECT_FLOAT_EQ(Pilot::Alpha, 10);
    EXPECT_TRUE(log.contains("[ARRIVED] Somewhere Al=10.0 Th=0.0"));
    ExpectNear(draw->planetNote(0)->transform()->localPosition(), draw->QtoXYZ(10, 0), "drawn at the target itself");

    // Half a turn of theta goes up; a travel time of 0 lasts 0.1 s.
    Pilot::Alpha0 = Pilot::Alpha1 = 10;
    Pilot::Theta0 = 0;
    Pilot::Theta1 = 180;
    Pilot::timeToGo = 0;
    Pilot::fireAnimation = true;
    loop.step();
    EXPECT_FLOAT_EQ(draw->dTheta, 180);
    EXPECT_FLOAT_EQ(draw->timeToGo, 0.1f);
    // With the starting frame this makes five frames, about 0.083 s and still short of 0.1 s; the
    // next two bring it to seven, about 0.117 s.
    loop.step(4);
    EXPECT_TRUE(Pilot::isMoving);
    loop.step(2);
    EXPECT_FALSE(Pilot::isMoving) << "six frames of a sixtieth";
}

TEST_F(TorusRenderer, InTheGeneralisedTonnetzeHalfATurnOfThetaGoesAgainstTheAlphaChange) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Pilot::currentMode = 5;
    loop.step();
    struct Case {
        float alpha1, theta1, wantTheta;
    };
    // Alpha going up by 120 turns theta down, and alpha going down turns it up. A change of 0.4
    // degrees is too small to set a direction, so theta goes up as usual and nothing is logged.
    for (const Case& c : {Case{120, 180, -180}, Case{-120, 180, 180}, Case{0.4f, 180, 180}}) {
        Pilot::Alpha0 = Pilot::Theta0 = 0;
        Pilot::Alpha1 = c.alpha1;
        Pilot::Theta1 = c.theta1;
        Pilot::timeToGo = 0.1f;
        Pilot::fireAnimation = true;
        // A new capture for each case keeps the counts to that one move.
        LogCapture log;
        loop.step();
        EXPECT_FLOAT_EQ(draw->dTheta, c.wantTheta) << c.alpha1;
        EXPECT_EQ(log.count("[TARVO_ROT] 180° theta flip resolved"), c.alpha1 == 0.4f ? 0 : 1);
        // Eight more frames outlast the 0.1 s move, so the next case starts from rest and a
        // message repeated during the move would be counted.
        loop.step(8);
        EXPECT_EQ(log.count("[TARVO_ROT]"), c.alpha1 == 0.4f ? 0 : 1) << "said once, at the move's start";
    }
    Pilot::currentMode = 1;
    Pilot::Alpha0 = 0;
    Pilot::Alpha1 = 120;
    Pilot::fireAnimation = true;
    loop.step();
    EXPECT_FLOAT_EQ(draw->dTheta, 180) << "outside that mode it goes up";
}

TEST_F(TorusRenderer, TheJqzModeHidesTheNeoRiemannianBallsShowsBothChordsAndGreysTheNotes) {
    ASSERT_NO_FATAL_FAILURE(Open());
    MeshRenderer* body = draw->planetNote(2)->transform()->Find("Body")->gameObject()->GetComponent<MeshRenderer>();
    // The material itself is kept, so that the later check can tell the same object coming back
    // from an equal copy.
    const auto colourful = body->sharedMaterial();
    Pilot::showJBalls = true;
    // J balls on and minor chords off are the opposite of what the JQZ mode shows, so the checks
    // below see the mode overrule both flags.
    Pilot::showMinors = false;
    Pilot::forceRedraw = true;
    loop.step();
    EXPECT_GT(Shown(*draw, Family::J), 0);

    LogCapture log;
    Pilot::currentMode = 6;
    loop.step();
    EXPECT_TRUE(log.contains("[GUI_PARAMS] jqzMode transition: False -> True"));
    EXPECT_TRUE(log.contains("[GUI_PARAMS] note-desat transition: False -> True (mode=JQZ)"));
    EXPECT_TRUE(log.contains("[CHORD_MAP] mode=JQZ P=False L=False R=False J=False jqz=True")) << "a redraw";
    for (Family f : {Family::P, Family::L, Family::R, Family::J}) EXPECT_EQ(Shown(*draw, f), 0);
    EXPECT_EQ(Shown(*draw, Family::JqzJ), 12 * draw->nbBalls);
    EXPECT_EQ(Shown(*draw, Family::JqzZ), 12 * draw->nbBalls);
    EXPECT_TRUE(draw->minorChord(0)->activeSelf());
    EXPECT_EQ(draw->minorAngle[0], Vector2(320, -240)) << "the JQZ places";
    EXPECT_NE(body->sharedMaterial(), colourful);
    EXPECT_EQ(body->sharedMaterial()->color(), Color(0.85f, 0.85f, 0.85f, 1));
    EXPECT_EQ(draw->planetNote(2)->transform()->Find("Label")->gameObject()->GetComponent<TextMesh>()->color.r, 0.85f);
    // Row 0, column 1 has the partner 16, which is 12 + 4: root 4 of the other kind.
    EXPECT_TRUE(log.contains("[JQZ_BALL] i=0 col=1 partner=16 m=4 "));

    // Clearing the log keeps the first transition out of the check for the way back.
    log.clear();
    Pilot::currentMode = 1;
    loop.step();
    EXPECT_TRUE(log.contains("[GUI_PARAMS] jqzMode transition: True -> False"));
    EXPECT_EQ(body->sharedMaterial(), colourful) << "the notes' own materials back";
    EXPECT_EQ(Shown(*draw, Family::JqzJ), 0);

    // The cube-dance mode greys the notes too; J balls force R off and P, L on.
    Pilot::currentMode = 3;
    Pilot::showJBalls = true;
    // R balls are asked for together with J balls on purpose; J wins and R stays hidden.
    Pilot::showRBalls = true;
    loop.step();
    EXPECT_NE(body->sharedMaterial(), colourful);
    EXPECT_GT(Shown(*draw, Family::J), 0);
    EXPECT_EQ(Shown(*draw, Family::R), 0);
    EXPECT_EQ(Shown(*draw, Family::P), 12 * draw->nbBalls);
    // Turning J balls off hides every ball of the family.
    Pilot::showJBalls = false;
    // The mode stays the same here, so the changed flag needs its own redraw request.
    Pilot::forceRedraw = true;
    loop.step();
    EXPECT_EQ(Shown(*draw, Family::J), 0);
}

TEST_F(TorusRenderer, TheHexatonicModeColoursLAndRBallsByRootModuloFour) {
    ASSERT_NO_FATAL_FAILURE(Open());
    auto matOf = [&](Family f, int row, int k) { return draw->grid(f).at(row, k).renderer->sharedMaterial(); };
    // Kept before the mode changes, to show that leaving the mode restores this ball's material.
    const auto plainL = matOf(Family::L, 5, 3);
    LogCapture log;
    Pilot::currentMode = 4;
    // P balls are asked for so that the mode can be seen to switch the flag itself off, not just
    // hide the balls.
    Pilot::showPBalls = true;
    loop.step();
    EXPECT_TRUE(log.contains("Vosk Changed to True"));
    EXPECT_TRUE(log.contains("VoskMode : True"));
    EXPECT_FALSE(Pilot::showPBalls);
    // The index is the row modulo 4: rows 0, 4 and 8 take matNorth, and row 5 takes matEast.
    const std::shared_ptr<Material> systems[4] = {draw->matNorth, draw->matEast, draw->matSouth, draw->matWest};
    for (int row = 0; row < 12; ++row) {
        EXPECT_EQ(matOf(Family::L, row, 7), systems[row % 4]) << row;
        EXPECT_EQ(matOf(Family::R, row, 0), systems[row % 4]) << row;
    }
    EXPECT_EQ(Shown(*draw, Family::P), 0);
    EXPECT_EQ(Shown(*draw, Family::L), 12 * draw->nbBalls);
    Pilot::currentMode = 1;
    loop.step();
    EXPECT_EQ(matOf(Family::L, 5, 3), plainL);
    EXPECT_EQ(matOf(Family::R, 2, 0), draw->matRDefault);
}

TEST_F(TorusRenderer, TheGeneralisedTonnetzeDrawTheirIntervalsAndEveryFamilyTogetherStaysWithinItsCount) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Pilot::currentMode = 5;
    Pilot::showT2aBalls = Pilot::showT2bBalls = true;
    Pilot::showT3Balls = true;
    Pilot::forceRedraw = true;
    loop.step();
    EXPECT_EQ(Shown(*draw, Family::T2a), 6 * draw->nbBalls) << "even rows only";
    EXPECT_EQ(Shown(*draw, Family::T2b), 6 * draw->nbBalls) << "odd rows only";
    EXPECT_FALSE(draw->grid(Family::T2a).at(1, 0).active);
    EXPECT_EQ(Shown(*draw, Family::T3), 12 * draw->nbBalls);
    // Row 2 of T3 runs from note 2 to note 5, the last ball short of it.
    const auto& t3 = draw->grid(Family::T3);
    // The angles lie in one flat array, row after row, so row 2 starts at twice the number of
    // balls in a row.
    EXPECT_EQ(t3.angles[static_cast<std::size_t>(2 * draw->nbBalls)], draw->planetAngle[2]);
    // Every family at once: about 3,400 balls.
    for (bool* f : {&Pilot::showPBalls, &Pilot::showLBalls, &Pilot::showRBalls, &Pilot::showJBalls, &Pilot::showT1Balls,
                    &Pilot::showT2aBalls, &Pilot::showT2bBalls, &Pilot::showT3Balls, &Pilot::showT4Balls, &Pilot::showT5Balls})
        *f = true;
    Pilot::currentMode = 1;
    Pilot::forceRedraw = true;
    loop.step();
    // The sum takes 20 balls to a row for most families. The term 6 * 20 * 2 is for T2a and T2b,
    // which fill only six rows each.
    EXPECT_EQ(draw->ActiveBallCount(), 12 * 20 * 2 + 12 * 40 + 12 * 20 * 4 + 6 * 20 * 2);
}
