// The Zazuze-4Z room control: the display modes with their view flags and captions, the
// generalised-Tonnetze switches, the JQZ-only panel's inert mode buttons, the angle buttons,
// the travel-time bar, the hover labels and the moving marker, driven through the panel's
// buttons where the panel has one.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/selectable.hpp"
#include "frame/records/vodavi.hpp"
#include "planet4d_fixture.hpp"
#include "rooms/planets/game_manager_p4d.hpp"

using namespace engine;
using namespace museum;
using p4dtest::Pilot;

namespace {

// Opens the planet room for each test and drives its GameManagerP4D, either by pressing a named
// button or by calling the manager's handlers directly. The results are read back from three
// places: the manager's own fields, the captured log, and the Pilot and Vodavi values, which
// belong to no object and are shared by the manager and the tests. Some effects are checked
// straight after the call, such as mode, caption and view flags. Others, such as active panels,
// inert buttons, materials and demo labels, are checked after loop.step() has run a frame.
class RoomControl : public p4dtest::Room {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open());
        gm = FindObjectOfType<GameManagerP4D>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use gm without
        // checking it again.
        ASSERT_TRUE(gm);
    }
    // Presses the panel's button of that name (hidden ones too), as a click does.
    void Press(const std::string& name) {
        GameObject* go = GameObject::FindIncludingInactive(name);
        // A failed assertion here leaves only Press, not the calling test, so the name is printed
        // to tell which button was meant.
        ASSERT_TRUE(go) << name;
        auto* b = go->GetComponent<ui::Button>();
        ASSERT_TRUE(b) << name;
        // Runs the listeners directly; this helper does not ask interactable() first.
        b->onClick.Invoke();
    }
    // Returns null both when the object is missing and when it has no Button, so callers assert on
    // the result.
    ui::Button* ButtonOf(const std::string& name) {
        GameObject* go = GameObject::FindIncludingInactive(name);
        return go ? go->GetComponent<ui::Button>() : nullptr;
    }
    struct View {
        bool planets, lines, chords, p, l, r, j;
        // All seven flags must match for two views to be equal.
        bool operator==(const View&) const = default;
    };
    // Chords count as shown only when minors and majors are both on; one kind alone reads as
    // false.
    static View Flags() {
        return {Pilot::showPlanets, Pilot::showPlanetLines, Pilot::showMinors && Pilot::showMajors, Pilot::showPBalls,
                Pilot::showLBalls,  Pilot::showRBalls,      Pilot::showJBalls};
    }
    GameManagerP4D* gm = nullptr;
};

}  // namespace

TEST_F(RoomControl, EachModeButtonSetsItsViewAndCaptionAndAModeOutsideTheSevenOnlyItsNumber) {
    struct Case {
        const char* button;
        int mode;
        View view;
        const char* title;
    };
    // View values follow the field order planets, lines, chords, P, L, R, J. ModeTrune's
    // {1,0,1,1,1,0,1} thus means planets, chords and the P, L and J balls, with lines and R balls
    // off.
    const Case cases[] = {
        {"ModeNotes", 0, {1, 1, 0, 0, 0, 0, 0}, "Original Vireze 4Z Notes"},
        {"ModeChords", 1, {1, 1, 1, 0, 0, 0, 0}, "Major & Minor Triads on the Hypersphere"},
        {"ModeChicken", 2, {1, 0, 1, 1, 1, 1, 0}, "Chicken-wire Dual of the Tonnetz"},
        {"ModeTrune", 3, {1, 0, 1, 1, 1, 0, 1}, "Triad / Augmented Voice-leading Graph"},
        {"ModeVosk", 4, {1, 0, 1, 1, 1, 1, 0}, "Hexatonic Regions of Closely Related Triads"},
        {"ModeTonnetze", 5, {1, 0, 0, 0, 0, 0, 0}, "Generalized Tonnetze"},
        {"ModeJQZ", 6, {1, 0, 1, 0, 0, 0, 0}, "J, Q, Z Chord Involutions"},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so the "[MODE] " line of an earlier button cannot satisfy
        // this one.
        LogCapture log;
        Press(c.button);
        EXPECT_EQ(Pilot::currentMode, c.mode) << c.button;
        // Mode 5 takes its view from the Tonnetze switches, and the switch test checks what it
        // opens with.
        if (c.mode != 5) {
            EXPECT_TRUE(Flags() == c.view) << c.button;
        }
        const std::string caption = gm->tmpModeCreatorGui->text;
        EXPECT_NE(caption.find("\n"), std::string::npos) << "a credit line first";
        EXPECT_EQ(caption.substr(caption.find('\n') + 1), c.title);
        EXPECT_TRUE(log.contains("[MODE] ")) << c.button;
        gm->randomWalk = false;   // the cube dance starts the walk
    }
    // 7 and -1 lie just outside the modes 0 to 6 on either side.
    EXPECT_EQ(GameManagerP4D::GetModeCreator(7), "");
    EXPECT_EQ(GameManagerP4D::GetModeCreator(-1), "");
    // Starts from a known view with several flags on, so a mode that cleared or set flags would
    // show up as a difference.
    gm->ModeChicken_Clicked();
    const View before = Flags();
    gm->SetMode(7);
    EXPECT_EQ(Pilot::currentMode, 7);
    EXPECT_EQ(gm->tmpModeCreatorGui->text, "");
    EXPECT_TRUE(Flags() == before);
}

TEST_F(RoomControl, TheHexatonicAndJqzButtonsDoNothingInTheirModeAndTheOtherHexatonicButtonToggles) {
    gm->ModeVosk_Clicked();
    // The capture begins after the first click, so only the repeated click could write a mode line
    // to it.
    LogCapture log;
    gm->ModeVosk_Clicked();
    EXPECT_FALSE(log.contains("[MODE]"));
    // From mode 4 this button goes to mode 1, and from there back to 4, whereas ModeVosk_Clicked
    // stays put.
    gm->ShowVosk_Clicked();
    EXPECT_EQ(Pilot::currentMode, 1);
    gm->ShowVosk_Clicked();
    EXPECT_EQ(Pilot::currentMode, 4);
    gm->ModeJQZClicked();
    // Drops the line written on entering mode 6, which would otherwise hide whether the second
    // click logs.
    log.clear();
    gm->ModeJQZClicked();
    EXPECT_FALSE(log.contains("[MODE]"));
    EXPECT_EQ(Pilot::currentMode, 6);
}

TEST_F(RoomControl, TheTonnetzeSwitchesKeepOneOnAndLeavingClearsThem) {
    Press("ModeTonnetze");
    loop.step();
    EXPECT_TRUE(gm->tarvoPanel->activeInHierarchy() || gm->tarvoPanel->activeSelf());
    EXPECT_TRUE(Pilot::showT3Balls && Pilot::showT4Balls && Pilot::showPlanets);
    EXPECT_FALSE(Pilot::showT1Balls || Pilot::showT5Balls || Pilot::showPlanetLines);
    // The caption joins the ball switches that are on and leaves the planets out, although they
    // are on too.
    EXPECT_EQ(gm->tarvoActiveText->text, "3-4");
    EXPECT_EQ(gm->tarvoToggleImages[3]->color, gm->tarvoActiveColor);
    EXPECT_EQ(gm->tarvoToggleImages[0]->color, gm->tarvoInactiveColor);

    // Two on (T3 and planets, after T4 goes off): either may go off; the last one stays.
    gm->TarvoToggle_Clicked(4);
    EXPECT_FALSE(Pilot::showT4Balls);
    gm->TarvoToggle_Clicked(3);
    EXPECT_FALSE(Pilot::showT3Balls);
    // Only the planets are left on, and they have no part in the caption.
    EXPECT_EQ(gm->tarvoActiveText->text, "");
    gm->TarvoToggle_Clicked(6);
    EXPECT_TRUE(gm->tarvoToggles[6]) << "the lone toggle on stays on";
    EXPECT_TRUE(Pilot::showPlanets);
    // Switch 0 reads as "1" and switch 2 as "2b", so an index is not the number in the caption.
    gm->TarvoToggle_Clicked(0);
    gm->TarvoToggle_Clicked(2);
    EXPECT_EQ(gm->tarvoActiveText->text, "1-2b");
    gm->TarvoToggle_Clicked(99);   // no such switch: nothing

    Press("ExitTonnetze");
    loop.step();
    EXPECT_EQ(Pilot::currentMode, 2);
    // Leaving clears the planets' switch as well; the rule that one stays on binds only clicks.
    for (bool t : gm->tarvoToggles) EXPECT_FALSE(t);
    EXPECT_FALSE(Pilot::showT1Balls || Pilot::showT2aBalls || Pilot::showT2bBalls || Pilot::showT3Balls ||
                 Pilot::showT4Balls || Pilot::showT5Balls);
    EXPECT_FALSE(gm->tarvoPanel->activeSelf());
}

TEST_F(RoomControl, InTheJqzModeTheModeButtonsOfItsPanelAreInertAndComeBackAfter) {
    ui::Button* blocked = ButtonOf("JqzToChords");
    ui::Button* partner = ButtonOf("J");
    ASSERT_TRUE(blocked && partner);
    gm->ModeJQZClicked();
    loop.step();
    EXPECT_TRUE(gm->jqzOnlyObjects[0]->activeSelf());
    EXPECT_FALSE(blocked->interactable());
    EXPECT_TRUE(partner->interactable());
    EXPECT_TRUE(ButtonOf("ModeChicken")->interactable()) << "the main row stays";
    gm->ModeChicken_Clicked();
    loop.step();
    EXPECT_TRUE(blocked->interactable());
    EXPECT_FALSE(gm->jqzOnlyObjects[0]->activeSelf());
}

TEST_F(RoomControl, AngleButtonsWaitForTheTorusExceptTheResetsWhichGoFast) {
    Press("alphaPP");
    loop.step(2);
    ASSERT_TRUE(Pilot::isMoving);
    // Alpha1 already reads 120 while isMoving is still true, so it holds the goal of the move and
    // not its progress.
    EXPECT_FLOAT_EQ(Pilot::Alpha1, 120);
    EXPECT_EQ(gm->whoChanges->GetComponent<MeshRenderer>()->sharedMaterial(), gm->materialOn);
    Press("thetaPP");
    EXPECT_FALSE(gm->fireAnimation) << "refused while moving";
    // A reset is accepted in mid-move: the manager's Alpha1 changes at once, Pilot's copy on the
    // next frame, with a tenth of the travel time.
    Press("alphaReset");
    EXPECT_TRUE(gm->fireAnimation);
    EXPECT_FLOAT_EQ(gm->Alpha1, 0);
    EXPECT_TRUE(gm->goFast);
    loop.step();
    EXPECT_FLOAT_EQ(Pilot::Alpha1, 0);
    EXPECT_FLOAT_EQ(Pilot::timeToGo, gm->timeToGo / 10);
    // The limit of 120 frames turns a move that never ends into a failed check instead of a hang;
    // the extra step lets the material follow.
    for (int i = 0; i < 120 && Pilot::isMoving; ++i) loop.step();
    loop.step();
    EXPECT_EQ(gm->whoChanges->GetComponent<MeshRenderer>()->sharedMaterial(), gm->materialOff);
    Press("thetaM");
    loop.step();
    EXPECT_FLOAT_EQ(Pilot::Theta1, -5);
}

TEST_F(RoomControl, TheTravelTimeBarSetsTheTimeAndTheCubesSpeedAndTheHoverLabelsName) {
    gm->TtGoBar->SetValue(4);
    EXPECT_FLOAT_EQ(Pilot::timeToGo, 1);
    EXPECT_FLOAT_EQ(gm->speedCubeSpeed, 40);
    // The bar counts quarter seconds, so 2 gives 0.5 s. Half the time makes the cube four times as
    // fast, 160 against 40.
    gm->TtGoBar->SetValue(2);
    EXPECT_FLOAT_EQ(gm->timeToGo, 0.5f);
    EXPECT_FLOAT_EQ(Pilot::timeToGo, 0.5f);
    EXPECT_FLOAT_EQ(gm->speedCubeSpeed, 160);
    // Back to 4, since the label below is expected to read one second.
    gm->TtGoBar->SetValue(4);
    const Quaternion before = gm->speedCube->transform()->rotation();
    loop.step();
    EXPECT_NE(gm->speedCube->transform()->rotation(), before);
    EXPECT_EQ(gm->tmpTtogo->text, "1s");

    gm->PlanetHover(14);   // numbers are taken modulo 12
    EXPECT_EQ(gm->tmpHoverNote->text, "2 Ré");
    // Chord numbers are semitones above C, so 9 is A and 1 is C#.
    gm->MinChordHover(9);
    EXPECT_EQ(gm->tmpHoverChord->text, "A Min");
    gm->MajChordHover(1);
    EXPECT_EQ(gm->tmpHoverChord->text, "C# Maj");
    gm->ResetHover();
    EXPECT_EQ(gm->tmpHoverChord->text, "Goto");
}

TEST_F(RoomControl, TheCubeDanceButtonsStartTheWalkAndThePlainOneLeavesItAgain) {
    gm->MajChordClicked(7);
    // Gives the move to chord 7 time to arrive, so the walk has a last chord to start from.
    loop.step(60);
    gm->ModeTrune_Clicked();
    EXPECT_TRUE(gm->randomWalk);
    EXPECT_EQ(gm->_walkTag, "MajorChord");
    EXPECT_EQ(gm->_walkNr, 7) << "from the last known chord";
    gm->ShowTrune_Clicked();
    EXPECT_EQ(Pilot::currentMode, 1);
    EXPECT_FALSE(gm->randomWalk);
    Pilot::collTag.clear();
    // 17 is reduced modulo 12, which gives the 5 expected below.
    Pilot::collNr = 17;
    LogCapture log;
    gm->ShowTrune_Clicked();
    EXPECT_EQ(Pilot::currentMode, 3);
    EXPECT_TRUE(gm->randomWalk);
    EXPECT_EQ(gm->_walkTag, "MajorChord") << "an empty tag starts from a major chord";
    EXPECT_EQ(gm->_walkNr, 5);
    EXPECT_TRUE(log.contains("[TRUNE_MODE] entering=True"));
    // A mode change while walking steps at once by the new rule.
    gm->_randomDwellTimer = 0.8f;
    gm->ModeChicken_Clicked();
    EXPECT_FLOAT_EQ(gm->_randomDwellTimer, 0);
}

TEST_F(RoomControl, ACardClickStopsTheWalkAndAsksForTheSongOutsideTheSongTab) {
    gm->randomWalk = true;
    Vodavi::lastButtonName = "Card 3";
    gm->cardClicked();
    EXPECT_FALSE(gm->randomWalk);
    EXPECT_EQ(Vodavi::songLoadStatus, "Loading");
    EXPECT_TRUE(Vodavi::busyLoading);
    EXPECT_TRUE(Vodavi::HorizontalMovieCardClicked);
    EXPECT_EQ(gm->_selectedModelName, "Card 3");
    loop.step();
    EXPECT_FALSE(gm->songPlayClicked) << "handed to the room state and cleared";
    // Nothing in this test finishes the load, so the shared song state is put back by hand before
    // Stop is tried.
    Vodavi::busyLoading = false;
    Vodavi::HorizontalMovieCardClicked = false;
    Vodavi::songLoadStatus = "-- - --";
    LogCapture log;
    gm->StopClicked();
    EXPECT_TRUE(log.contains("Stop Clicked"));
    loop.step();
    GameManagerP4D::OptionBackLoopChanged(3);
    EXPECT_EQ(Vodavi::backLoopNr, 3);
    // The loop number outlives this test's manager, so it is set back to 0.
    GameManagerP4D::OptionBackLoopChanged(0);
}

TEST_F(RoomControl, TheDemoButtonReadsStopWhileItsDemoRuns) {
    ASSERT_TRUE(gm->demoTextPlanet) << "the label of a button on a tab hidden as it was built";
    Press("DemoPlanet");
    loop.step();
    EXPECT_EQ(gm->demoTextPlanet->text, "STOP");
    Press("DemoPlanet");
    loop.step();
    EXPECT_EQ(gm->demoTextPlanet->text, "Demo");
}
