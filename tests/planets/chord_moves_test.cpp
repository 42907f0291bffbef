// The Zazuze-4Z room's chord moves: absolute moves to notes and chords, P, L and R from the
// chord that faces the visitor with their come-back, the JQZ partners, and moves refused while
// the torus turns.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "planet4d_fixture.hpp"
#include "rooms/planets/game_manager_p4d.hpp"

using namespace engine;
using namespace museum;
using p4dtest::Pilot;

namespace {

class ChordMoves : public p4dtest::Room {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open());
        gm = FindObjectOfType<GameManagerP4D>();
        ASSERT_TRUE(gm);
        ASSERT_EQ(GameManagerP4D::_instance, gm);
    }
    // The manager's frame hands the move on; the drawing turns; frames until it rests.
    void Settle() {
        loop.step(2);
        for (int i = 0; i < 200 && Pilot::isMoving; ++i) loop.step();
        loop.step(2);
    }
    // The place that faces the visitor, as surface angles in [0, 360).
    static Vector2 Facing() {
        auto wrap = [](float v) { return std::fmod(std::fmod(-v, 360.0f) + 360.0f, 360.0f); };
        return {wrap(Pilot::Alpha), wrap(Pilot::Theta)};
    }
    void ExpectFacing(const char* tag, int nr, Vector2 place) {
        EXPECT_EQ(Pilot::collTag, tag);
        EXPECT_EQ(Pilot::collNr, nr);
        const Vector2 f = Facing();
        EXPECT_NEAR(f.x, place.x, 0.01f);
        EXPECT_NEAR(f.y, place.y, 0.01f);
    }
    GameManagerP4D* gm = nullptr;
};

}  // namespace

TEST_F(ChordMoves, NotesAndChordsComeToTheVisitorAndTheWatcherReportsThem) {
    LogCapture log;
    gm->PlanetClicked(7);
    Settle();
    ExpectFacing("PlanetNote", 7, {120, 90});
    gm->MajChordClicked(0);
    Settle();
    ExpectFacing("MajorChord", 0, {80, 30});
    EXPECT_TRUE(log.contains("[MAJ_CLICK] nr=0"));
    EXPECT_TRUE(log.contains("[NAV] C → C Al=-80.0 Th=-30.0"));
    EXPECT_TRUE(log.contains("[ARRIVED] C Al=-80.0 Th=-30.0"));
    gm->MinChordClicked(4);
    Settle();
    ExpectFacing("MinorChord", 4, {160, 60});
    EXPECT_TRUE(log.contains("[NAV] C → Em Al=-160.0 Th=-60.0"));
    EXPECT_EQ(Pilot::animDstName, "Em");
    // Numbers past the tables are taken modulo 12.
    gm->PlanetClicked(19);
    Settle();
    ExpectFacing("PlanetNote", 7, {120, 90});
}

TEST_F(ChordMoves, PLAndRLeadFromCMajorToItsThreeNeighboursAndBack) {
    gm->MajChordClicked(0);
    Settle();
    struct Case {
        int column;   // P, L, R
        int root;
        Vector2 place;
    };
    const Case cases[] = {{0, 0, {40, 60}}, {1, 4, {160, 60}}, {2, 9, {40, 330}}};
    auto press = [this](int column) {
        if (column == 0) gm->P_clicked();
        else if (column == 1) gm->L_clicked();
        else gm->R_clicked();
    };
    for (const Case& c : cases) {
        press(c.column);
        Settle();
        ExpectFacing("MinorChord", c.root, c.place);
        // From the minor chord reached, the same button goes back.
        press(c.column);
        Settle();
        ExpectFacing("MajorChord", 0, {80, 30});
    }
}

TEST_F(ChordMoves, PressedAgainFromTheSameReportedSourceAMoveComesBackByAnAbsoluteMove) {
    gm->MajChordClicked(0);
    Settle();
    LogCapture log;
    gm->P_clicked();
    Settle();
    ExpectFacing("MinorChord", 0, {40, 60});
    // The watcher has not seen the arrival (it still says C major): the same press returns.
    Pilot::collTag = "MajorChord";
    Pilot::collNr = 0;
    gm->P_clicked();
    EXPECT_TRUE(log.contains("[PLR] P COME-BACK (involution) -> MajChordClicked(0)"));
    EXPECT_EQ(gm->_pNavSrcNr, -1);
    EXPECT_TRUE(gm->_pNavSrcTag.empty());
    Settle();
    ExpectFacing("MajorChord", 0, {80, 30});
}

TEST_F(ChordMoves, WithNothingReportedTheSourceIsCMajor) {
    Pilot::collTag.clear();
    LogCapture log;
    gm->L_clicked();
    EXPECT_TRUE(log.contains("[PLR_NAV] L collTag empty — fallback to MajorChord(0)"));
    EXPECT_TRUE(log.contains("[PLR] L GO (relative) -> Al1=-80 Th1=-30 src=MajorChord(0)"));
    EXPECT_FLOAT_EQ(gm->Alpha1, Pilot::Alpha - 80);
    EXPECT_FLOAT_EQ(gm->Theta1, Pilot::Theta - 30);
}

TEST_F(ChordMoves, InTheJqzModeTheButtonsGoToThePartnersAndBack) {
    Pilot::currentMode = 6;
    loop.step();
    gm->MajChordClicked(0);
    Settle();
    ExpectFacing("MajorChord", 0, {280, -210 + 360});
    LogCapture log;
    gm->L_clicked();   // column 1: Q
    EXPECT_TRUE(log.contains("[GOLDEN] NavigateJqzPartner → MinChordClicked(4) via GOLDEN"));
    Settle();
    EXPECT_EQ(Pilot::collTag, "MinorChord");
    EXPECT_EQ(Pilot::collNr, 4);
    // Pressed again while the watcher still reports C major: back to C major.
    Pilot::collTag = "MajorChord";
    Pilot::collNr = 0;
    gm->L_clicked();
    Settle();
    ExpectFacing("MajorChord", 0, {280, 150});
    EXPECT_EQ(gm->_jqzNavDstNr, -1);
}

TEST_F(ChordMoves, AMoveWhileTheTorusTurnsIsRefusedAndAVisitorsPressStopsTheWalkFirst) {
    gm->MajChordClicked(5);
    loop.step(3);
    ASSERT_TRUE(Pilot::isMoving);
    const float a1 = Pilot::Alpha1;
    gm->randomWalk = true;
    LogCapture log;
    gm->PlanetClicked(2);
    EXPECT_FALSE(gm->randomWalk);
    EXPECT_FALSE(gm->fireAnimation);
    gm->randomWalk = true;
    gm->R_clicked();
    EXPECT_FALSE(gm->randomWalk);
    gm->MinChordClicked(3);
    EXPECT_TRUE(log.contains("[MIN_CLICK] nr=3 moving=True"));
    loop.step();
    EXPECT_EQ(Pilot::Alpha1, a1) << "no new target reached the room state";
    Settle();
    ExpectFacing("MajorChord", 5, {320, 300});
}
