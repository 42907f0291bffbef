// The Ent room's manager: moves sent whole through the room state, steps and resets, P, L and
// R by the touched chord's tag, the duration slider, the demonstrations, the sphere and line
// switches, the duration tab and the debug line.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/base/format.hpp"

#include "ent_fixture.hpp"
#include "frame/panels/tab_strip.hpp"

using namespace engine;
using namespace museum;
using enttest::Pilot;

namespace {

// Presses the manager's buttons and slider as a visitor would, then checks what reaches Pilot's
// static fields, which the manager and the drawing share. A click leaves a request, the next frame
// turns it into a move with a start (Alpha0, Theta0) and a target (Alpha1, Theta1), and Settle
// runs the loop until the move is over. Tests therefore step once before reading a target and
// settle before the next click, because a click during a move is dropped.
class EntControl : public enttest::Room {};

}  // namespace

TEST_F(EntControl, StepsAndResetsAreSentWholeAndAClickWhileMovingOnlyWritesTheDebugText) {
    // A fatal failure inside a helper returns only from that helper; the macro ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FLOAT_EQ(Pilot::timeToGo, 2);
    gm->ThetaClick(45);
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_FLOAT_EQ(Pilot::Theta, 45);
    gm->AlphaClick(60);
    // The star marks an accepted click; the refused one further down leaves the text without it.
    EXPECT_EQ(gm->debugText, "A60*");
    loop->step(1);
    // One frame after the click the whole move is laid down: from (0, 45) to (60, 45).
    EXPECT_FLOAT_EQ(Pilot::Alpha0, 0);
    EXPECT_FLOAT_EQ(Pilot::Theta0, 45);
    EXPECT_FLOAT_EQ(Pilot::Alpha1, 60);
    EXPECT_FLOAT_EQ(Pilot::Theta1, 45);   // the untouched coordinate keeps its target
    loop->step(2);
    ASSERT_TRUE(Pilot::isMoving);
    gm->AlphaClick(-60);
    EXPECT_EQ(gm->debugText, "A-60");
    EXPECT_FALSE(gm->fireAnimation);
    ASSERT_NO_FATAL_FAILURE(Settle());
    // The move ends at 60, not -60, so the click made on the way was dropped and not queued.
    EXPECT_FLOAT_EQ(Pilot::Alpha, 60);
    gm->AlphaClick(0);
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_FLOAT_EQ(Pilot::Alpha, 0);
    EXPECT_FLOAT_EQ(Pilot::Theta, 45);
    gm->ThetaClick(0);
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_FLOAT_EQ(Pilot::Theta, 0);
    EXPECT_EQ(gm->debugText, "T0*");
    EXPECT_EQ(Vodavi::debAddTxt[12], "Entangled Fire:False Moving:False Al:0.0 Th:0.0");
    // The drawing's line keeps the last move, theta 45 to 0, after it has ended.
    EXPECT_EQ(Vodavi::debAddTxt[6], "DrawEnt Al:000 Th:045 \xE2\x86\x92 Al:000 Th:000 SA:True SB:True Ci:True");
}

TEST_F(EntControl, PLAndRStepByTheTagOfTheTouchedChord) {
    ASSERT_NO_FATAL_FAILURE(Open());
    struct Case {
        const char* tag;
        int op;
        float da, dt;
    };
    // Op 0 is P, 1 is L and 2 is R. MinorChord reverses both signs; the other tags tried here,
    // even the empty one, step as a major chord does.
    const Case cases[] = {
        {"", 0, 40, -30},          {"MajorChord", 0, 40, -30}, {"MinorChord", 0, -40, 30},
        {"EntNote", 1, -80, -30},  {"MajorChord", 1, -80, -30}, {"MinorChord", 1, 80, 30},
        {"MajorChord", 2, 40, 60}, {"MinorChord", 2, -40, -60}, {". .. . .. .", 2, 40, 60},
    };
    for (const Case& c : cases) {
        // Moves add up from case to case, so each step is measured from where the last one
        // settled: after P at (40, -30), a second P aims at (80, -60).
        const float a = Pilot::Alpha, t = Pilot::Theta;
        Pilot::collTag = c.tag;
        if (c.op == 0) gm->P_clicked();
        else if (c.op == 1) gm->L_clicked();
        else gm->R_clicked();
        loop->step(1);
        EXPECT_FLOAT_EQ(Pilot::Alpha1 - a, c.da) << c.tag << " " << c.op;
        EXPECT_FLOAT_EQ(Pilot::Theta1 - t, c.dt) << c.tag << " " << c.op;
        ASSERT_NO_FATAL_FAILURE(Settle());
    }
    // P twice from a major chord: (+80, -60) in all.
    gm->AlphaClick(0);
    ASSERT_NO_FATAL_FAILURE(Settle());
    gm->ThetaClick(0);
    ASSERT_NO_FATAL_FAILURE(Settle());
    for (int i = 0; i < 2; ++i) {
        Pilot::collTag = "MajorChord";
        gm->P_clicked();
        // Read before the move has run, so the text gives the alpha aimed at: 40 at the first
        // press, 80 at the second.
        EXPECT_EQ(gm->debugText, "P* " + engine::ToString(40.0f * static_cast<float>(i + 1)));
        ASSERT_NO_FATAL_FAILURE(Settle());
    }
    EXPECT_FLOAT_EQ(Pilot::Alpha, 80);
    EXPECT_FLOAT_EQ(Pilot::Theta, -60);
}

TEST_F(EntControl, TheSliderSetsDurationAndSpinAndOnlyTheDurationTabShowsIt) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(gm->TtGoBar && gm->TtgoParent);
    EXPECT_FLOAT_EQ(gm->TtGoBar->Value(), 3);
    // Each notch doubles the time, with 1 second at 3, and the spin is 80 divided by the seconds:
    // notch 6 gives 8 seconds and 10 degrees a second.
    const struct {
        float v, seconds, spin;
    } cases[] = {{0, 0.125f, 640}, {1, 0.25f, 320}, {3, 1, 80}, {4, 2, 40}, {6, 8, 10}};
    for (const auto& c : cases) {
        gm->TtGoBar->SetValue(c.v);   // through the slider's event, as a drag
        // Running the handler again with the slider unmoved must give the same numbers.
        if (c.v == 3) gm->ttogoBarChanged();
        EXPECT_FLOAT_EQ(gm->timeToGo, c.seconds) << c.v;
        EXPECT_FLOAT_EQ(Pilot::timeToGo, c.seconds) << c.v;
        EXPECT_FLOAT_EQ(gm->speedCubeSpeed, c.spin) << c.v;
    }
    loop->step(1);
    EXPECT_EQ(gm->tmpTtogo->text, "8s");
    // The move lasts what the slider says.
    gm->TtGoBar->SetValue(1);
    gm->AlphaClick(60);
    loop->step(1);
    // Notch 1 is a quarter of a second, so the move still runs after 0.2 seconds and is over after
    // 0.3.
    loop->runFor(0.2);
    EXPECT_TRUE(Pilot::isMoving);
    loop->runFor(0.1);
    EXPECT_FALSE(Pilot::isMoving);
    // The speed cube spins by the slider's rate.
    const Quaternion before = gm->speedCube->transform()->localRotation();
    loop->runFor(0.25);
    // The slider still stands at 1: 320 degrees a second for 0.25 seconds is 80 degrees.
    EXPECT_NEAR(Angle(before, gm->speedCube->transform()->localRotation()), 80, 3);

    struct Tab {
        const char* name;
        bool shown;
    };
    // ItemGTime comes twice, so the slider must come back after being hidden as well as go away.
    for (const Tab t : {Tab{"ItemGTime", true}, Tab{"ItemMoves", false}, Tab{"ItemGTime", true}, Tab{"ItemShow", false},
                        Tab{"ItemInfo", false}}) {
        gm->theGUI->SelectItemQX(t.name);
        loop->step(1);
        EXPECT_EQ(gm->onGuiTab, t.name);
        EXPECT_EQ(gm->TtgoParent->activeSelf(), t.shown) << t.name;
    }
    gm->theGUI->DeselectCurrentItem();
    loop->step(1);
    EXPECT_FALSE(gm->TtgoParent->activeSelf());
}

TEST_F(EntControl, DemonstrationsToggleOneAnotherOffAndKeepTheLatticeMoving) {
    ASSERT_NO_FATAL_FAILURE(Open());
    gm->DemoClickPlanet();
    EXPECT_TRUE(gm->demoModePlanet);
    gm->DemoClickChicken();
    EXPECT_TRUE(gm->demoModeChicken);
    EXPECT_FALSE(gm->demoModePlanet);
    gm->TtGoBar->SetValue(0);   // an eighth of a second a move
    int moves = 0, lit = 0;
    bool was = false;
    std::array<int, 3> ops{};
    for (int f = 0; f < 600; ++f) {
        loop->step(1);
        // Counts a move only on the frame where it begins, however many frames it lasts.
        if (Pilot::isMoving && !was) {
            ++moves;
            // The debug text begins with the letter of the step just made; anything but P or L
            // counts as R.
            const int op = gm->debugText[0] == 'P' ? 0 : gm->debugText[0] == 'L' ? 1 : 2;
            ++ops[static_cast<std::size_t>(op)];
            // Adds one for each lit planet. With 24 planets, 30 moves and 144 lit give 144 / 720 =
            // 0.2.
            for (bool on : draw->planetIsOn) lit += on;
        }
        was = Pilot::isMoving;
    }
    EXPECT_TRUE(Pilot::demoModeChicken);
    EXPECT_GT(moves, 20);
    for (int n : ops) EXPECT_GT(n, 3);
    // About one planet in five lights at each move.
    EXPECT_NEAR(static_cast<double>(lit) / (moves * 24), 0.2, 0.08);
    gm->DemoClickChicken();
    ASSERT_NO_FATAL_FAILURE(Settle());
    // Pressing the running demonstration again ends it: the move under way finishes and none
    // follows in 30 frames.
    loop->step(30);
    EXPECT_FALSE(Pilot::isMoving);
    EXPECT_FALSE(Pilot::demoModeChicken);
    // The planet demonstration turns by alpha 60 or theta 45 steps.
    gm->DemoClickPlanet();
    loop->step(2);
    const float a0 = Pilot::Alpha0, t0 = Pilot::Theta0;
    const float da = std::abs(Pilot::Alpha1 - a0), dt = std::abs(Pilot::Theta1 - t0);
    // Either direction passes, but only one of the two angles may change in a move.
    EXPECT_TRUE((da == 60 && dt == 0) || (da == 0 && dt == 45)) << da << " " << dt;
}

TEST_F(EntControl, SwitchesAndShowWhatWriteTheRoomStateAndAskForARedraw) {
    ASSERT_NO_FATAL_FAILURE(Open());
    struct Case {
        void (*press)(GameManagerEnt&);
        bool a, b, circles, lines;
    };
    // The order of the rows matters: nothing is reset between them, and each lists the whole state
    // after its press. The circles go off in the third row and stay off until the last one presses
    // them again.
    const Case cases[] = {{[](GameManagerEnt& m) { m.EntSphereAClicked(); }, true, false, true, true},
                          {[](GameManagerEnt& m) { m.EntSphereBClicked(); }, false, true, true, true},
                          {[](GameManagerEnt& m) { m.EntCirclesClicked(); }, false, true, false, true},
                          {[](GameManagerEnt& m) { m.EntLinesClicked(); }, false, true, false, false},
                          {[](GameManagerEnt& m) { m.EntSphereABClicked(); }, true, true, false, false},
                          {[](GameManagerEnt& m) { m.EntCirclesClicked(); }, true, true, true, false}};
    for (const auto& c : cases) {
        // Cleared by hand, so that a true value afterwards can only come from this press; the next
        // frame then uses it up.
        Pilot::forceRedraw = false;
        c.press(*gm);
        EXPECT_TRUE(Pilot::forceRedraw);
        EXPECT_EQ(Pilot::showSphereA, c.a);
        EXPECT_EQ(Pilot::showSphereB, c.b);
        EXPECT_EQ(Pilot::showCircles, c.circles);
        EXPECT_EQ(Pilot::showPlanetLines, c.lines);
        loop->step(1);
        EXPECT_FALSE(Pilot::forceRedraw);
    }
    gm->ShowWhat(false, true, false, true, true);
    EXPECT_FALSE(Pilot::showPlanets || Pilot::showMinors || Pilot::showMajors || Pilot::showRBalls);
    EXPECT_TRUE(Pilot::showPlanetLines && Pilot::showPBalls && Pilot::showLBalls && Pilot::showJBalls);
    // Four of the five arguments are reversed from the call above, so settings that merely kept
    // their old values would fail.
    gm->ShowWhat(true, false, true, true, false);
    EXPECT_TRUE(Pilot::showRBalls && Pilot::showPlanets);
    EXPECT_FALSE(Pilot::showJBalls || Pilot::showPlanetLines);
}
