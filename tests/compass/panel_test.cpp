// The compass panel in the room's menu: the readouts (the triad line, the scale table, the
// info line and header), transposition, the stack controls, tempo, reverse and symmetry
// highlights, sliders, tabs and modes, and the guidance line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compass_fixture.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"
#include "engine/base/resources.hpp"
#include "rooms/compass/compass_gui.hpp"
#include "services/manual/manual_reader.hpp"

using namespace museum;
using namespace compass_test;
using PilotMode = CompassController::PilotMode;

namespace {

// The whole room with shortcuts to its panel. The `Room` base is built first and has already run
// two frames when the lookups here take place, so they search a running scene. The scene owns what
// the pointers refer to. The readers return the text as it stands at that moment, so whether a
// test steps the loop before reading is part of what it checks.
struct Panel : Room {
    CompassGUI* gui = nullptr;
    CompassHelperText* helper = nullptr;
    Panel() {
        gui = engine::FindObjectOfType<CompassGUI>();
        helper = engine::FindObjectOfType<CompassHelperText>();
    }
    std::string notes() const { return gui->notesText->text; }
    std::string info() const { return gui->infoText->text; }
    std::string header() const { return gui->headerText->text; }
    std::string guidance() const { return helper->helperText->text(); }
    // Calls the quark's click handler directly, so neither the pointer nor the camera plays a part
    // in these tests.
    void click(int pc) { quark(pc)->OnRaycastClick(); }
    WellFormedSelector* wf() const { return WellFormedSelector::Instance(); }
    CompassAudio* audio() const { return engine::FindObjectOfType<CompassAudio>(); }
};

}  // namespace

// The line shows the pitch classes as given, then sorted, then the name. Each sorted note is tried
// as root and the intervals above it are compared with the known kinds. For 9 0 4 the sorted set
// is 0 4 9: from 0 the intervals are 0 4 9 and from 4 they are 0 5 8, which fit nothing, but from
// 9 they are 0 3 7, a minor triad on A.
TEST(CompassPanel, TheTriadLineNamesEveryKindOnSeveralRootsAndSaysWhenNoneFits) {
    struct Case {
        std::vector<int> pcs;
        const char* line;
    };
    const std::vector<Case> cases{
        {{0, 4, 7}, "0 4 7 → {0,4,7} → C Maj"},
        {{7, 4, 0}, "7 4 0 → {0,4,7} → C Maj"},          // reversed
        {{9, 0, 4}, "9 0 4 → {0,4,9} → A Min"},
        {{2, 6, 9}, "2 6 9 → {2,6,9} → D Maj"},
        {{0, 4, 8}, "0 4 8 → {0,4,8} → C Aug"},          // the lowest sorted root is tried first
        {{4, 8, 0}, "4 8 0 → {0,4,8} → C Aug"},
        {{11, 2, 5}, "11 2 5 → {2,5,11} → B Dim"},
        {{3, 6, 9}, "3 6 9 → {3,6,9} → D# Dim"},
        {{0, 5, 7}, "0 5 7 → {0,5,7} → C Sus4"},
        {{0, 2, 7}, "0 2 7 → {0,2,7} → G Sus4"},         // no suspended second: read above the fifth
        {{10, 1, 5}, "10 1 5 → {1,5,10} → A# Min"},
        {{0, 1, 2}, "0 1 2 → {0,1,2} → -"},
        {{0, 8, 5}, "0 8 5 → {0,5,8} → F Min"},          // a mirrored major
    };
    for (const Case& c : cases) EXPECT_EQ(CompassGUI::TriadLine(c.pcs), c.line);
    // Two notes make no triad, and the line is then empty rather than ending in a dash.
    EXPECT_EQ(CompassGUI::TriadLine({0, 4}), "");
}

TEST(CompassPanel, TheNotesLineFollowsTheIntervalSystemAndTheInfoLineItsFirstQuark) {
    Panel p;
    EXPECT_EQ(p.notes(), "");
    p.click(0);
    EXPECT_EQ(p.info(), "Root: 0");
    p.click(4);
    // The notes line waits for the third quark, while the info line already answers to the first.
    EXPECT_EQ(p.notes(), "");
    p.click(7);
    EXPECT_EQ(p.notes(), "0 4 7 → {0,4,7} → C Maj");
    p.gui->OnCommonReverseClicked();
    EXPECT_EQ(p.notes(), "7 4 0 → {0,4,7} → C Maj");
    p.gui->OnCommonSymmetryClicked();
    // Mirrored about 0, the chain 0 4 7 becomes 0 8 5, and the reversal still in force turns it
    // into 5 8 0. From 5 the intervals are 0 3 7, so C major has become F minor.
    EXPECT_EQ(p.notes(), "5 8 0 → {0,5,8} → F Min");
    // The header and the button's label are read after a frame. The notes line was checked
    // straight after the clicks, without one.
    p.loop.step();
    EXPECT_EQ(p.header(), "Chain · Reversed (pilF) · Mirrored");
    EXPECT_EQ(p.gui->reverseButtonLabel->text, "pilF");
    p.gui->OnCommonResetClicked();
    EXPECT_EQ(p.notes(), "");
    EXPECT_EQ(p.info(), "");
    p.loop.step();
    // The reset took the reversal off along with the notes, so the label reads forwards again.
    EXPECT_EQ(p.gui->reverseButtonLabel->text, "Flip");
}

TEST(CompassPanel, TheScaleTableHasTwelveCellsOfFourInThreeRows) {
    // A cell is padded to four characters and a space parts it from the next, so the last cell in
    // a row has no fifth character. The padding counts characters, not bytes: "ré" takes three
    // bytes in UTF-8 but still gets two spaces. Unused cells hold a dash, which keeps the rows
    // twelve cells long.
    EXPECT_EQ(CompassGUI::WFTable({0, 7, 2}),
              "<mspace=0.6em>"
              "do   sol  ré   -    -    -    -    -    -    -    -    -   \n"
              "0    7    2    -    -    -    -    -    -    -    -    -   \n"
              "C    G    D    -    -    -    -    -    -    -    -    -   </mspace>");
    // Twelve notes a fifth apart, each 7 above the last modulo 12, fill the table without a dash.
    // This row also holds the widest name, "sol#", which uses up its cell.
    const std::string all = CompassGUI::WFTable({1, 8, 3, 10, 5, 0, 7, 2, 9, 4, 11, 6});
    EXPECT_NE(all.find("do#  sol# ré#  la#  fa   do   sol  ré   la   mi   si   fa# \n"), std::string::npos) << all;
    EXPECT_NE(all.find("1    8    3    10   5    0    7    2    9    4    11   6   \n"), std::string::npos) << all;

    Panel p;
    p.gui->OnSelectWFMode();
    p.click(0);
    EXPECT_EQ(p.notes(), "");
    EXPECT_EQ(p.info(), "Root: 0");
    p.click(7);
    // The count is of steps beyond the root, so 2 gives three notes: 0, 7 and 14, which wraps to
    // 2.
    p.wf()->SetStackCount(2);
    EXPECT_EQ(p.notes(), CompassGUI::WFTable({0, 7, 2}));
    EXPECT_EQ(p.info(), "Root: 0  Generator: +7");
    p.gui->OnCommonReverseClicked();   // the direction down
    // Downwards, the same generator gives 0, then -7 as 5 and -14 as 10.
    EXPECT_EQ(p.notes(), CompassGUI::WFTable({0, 5, 10}));
    p.loop.step();
    EXPECT_EQ(p.header(), "Chain · Reversed (pilF)");
    p.gui->playModeToggle->SetOn(true, true);
    // Here the header follows the toggle at once: no frame runs between the switch and the check.
    EXPECT_EQ(p.header(), "Scale · Reversed (pilF)");
    EXPECT_TRUE(p.audio()->IsScaleMode);
}

TEST(CompassPanel, TranspositionWrapsAtBothEndsInBothPilots) {
    Panel p;
    p.click(11);
    p.click(2);
    p.gui->OnTransposePlusClicked();
    // From 11 and 2 one step up gives 12, wrapped to 0, and 3. The slider follows to 0 rather than
    // stopping at its upper end.
    EXPECT_EQ(p.gis()->GetGISPitchClasses(), (std::vector<int>{0, 3}));
    EXPECT_FLOAT_EQ(p.gui->transposeSlider->value(), 0);
    p.gui->OnTransposeMinusClicked();
    EXPECT_EQ(p.gis()->GetGISPitchClasses(), (std::vector<int>{11, 2}));
    EXPECT_FLOAT_EQ(p.gui->transposeSlider->value(), 11);
    p.gui->transposeSlider->setValue(4);
    // A slider value is the new place of a, not an amount to add: a goes from 11 to 4, a shift of
    // +5, and b from 2 to 7.
    EXPECT_EQ(p.gis()->GetGISPitchClasses(), (std::vector<int>{4, 7}));
    p.gui->transposeSlider->setValue(40);     // held in the slider's range
    // 40 is held at 11, so a moves by +7 and b goes from 7 to 14, which wraps to 2.
    EXPECT_EQ(p.gis()->GetGISPitchClasses(), (std::vector<int>{11, 2}));

    p.gui->OnSelectWFMode();
    p.click(0);
    p.click(5);
    p.gui->OnTransposeMinusClicked();
    // With this pilot the buttons move the root, which wraps below 0 in the same way.
    EXPECT_EQ(p.wf()->Root(), p.quark(11));
    p.gui->OnTransposePlusClicked();
    EXPECT_EQ(p.wf()->Root(), p.quark(0));
    EXPECT_FLOAT_EQ(p.gui->transposeSlider->maxValue(), 11);
}

TEST(CompassPanel, StackControlsTempoAndFollowerSliderFollowTheirTables) {
    Panel p;
    p.gui->OnSelectWFMode();
    p.loop.step();
    // Without a root and a generator there is nothing to stack, so the slider has the single value
    // 1, is locked and shows a dash.
    EXPECT_FLOAT_EQ(p.gui->wfStackSlider->value(), 1);
    EXPECT_FLOAT_EQ(p.gui->wfStackSlider->maxValue(), 1);
    EXPECT_FALSE(p.gui->wfStackSlider->interactable());
    EXPECT_EQ(p.gui->wfStackValueText->text, "—");
    p.click(0);
    p.click(4);
    p.loop.step();
    // A generator of 4 comes back to its root after three steps: 0, 4, 8, 0. Two steps are
    // therefore the most that add new notes.
    EXPECT_FLOAT_EQ(p.gui->wfStackSlider->maxValue(), 2);
    EXPECT_TRUE(p.gui->wfAddButton->interactable());
    EXPECT_FALSE(p.gui->wfRemoveButton->interactable());
    p.gui->OnWFAddClicked();
    p.loop.step();
    EXPECT_EQ(p.gui->wfStackValueText->text, "2");
    // At the maximum of 2 the add button locks, just as the remove button was locked at 1.
    EXPECT_FALSE(p.gui->wfAddButton->interactable());
    p.gui->wfStackSlider->setValue(1);
    EXPECT_EQ(p.wf()->StackCount(), 1);

    CompassAudio* audio = p.audio();
    for (int i = 0; i < 5; ++i) {
        p.gui->tempoSlider->setValue(static_cast<float>(i));
        EXPECT_EQ(audio->TempoIndex(), i);
        EXPECT_EQ(p.gui->tempoValueText->text, CompassGUI::_tempoLabels[static_cast<std::size_t>(i)]);
    }
    p.gui->OnTempoResetClicked();
    // The reset goes to index 2, the middle of the five tempos, and the slider, the player and the
    // label all have to agree on it.
    EXPECT_FLOAT_EQ(p.gui->tempoSlider->value(), 2);
    EXPECT_EQ(audio->TempoIndex(), 2);
    EXPECT_EQ(p.gui->tempoValueText->text, "1s");
    p.gui->tempoSlider->setValue(9);
    // Held at 4, the last index that has a label.
    EXPECT_EQ(audio->TempoIndex(), 4);

    // The follower's size came from the slider at start; a change flashes the idle clef.
    EXPECT_FLOAT_EQ(audio->FollowerSize(), 0.5f);
    EXPECT_EQ(p.gui->followerSizeValueText->text, "0.50");
    // The flash belongs to a clef at rest, so playback is stopped before the slider moves.
    audio->StopSequence();
    p.gui->followerSizeSlider->setValue(1.25f);
    EXPECT_FLOAT_EQ(audio->FollowerSize(), 1.25f);
    EXPECT_TRUE(audio->FlashRunning());
    EXPECT_EQ(p.gui->followerSizeValueText->text, "1.25");
}

TEST(CompassPanel, ViewControlsDriveTheCircleAndTheirTextsUseTwoDecimals) {
    Panel p;
    CompassController* c = p.controller();
    EXPECT_EQ(p.gui->worldSizeValueText->text, "1.00");
    p.gui->worldSizeSlider->setValue(5);   // held at the circle's maximum
    // The slider's value is held at 2 before it reaches the circle, and the text shows the held
    // value, not the 5 asked for.
    EXPECT_FLOAT_EQ(c->GetCircleSize(), 2);
    EXPECT_EQ(p.gui->worldSizeValueText->text, "2.00");
    p.gui->OnWorldSizeReset();
    EXPECT_FLOAT_EQ(c->GetCircleSize(), 1);
    p.gui->labelDistanceSlider->setValue(6.125f);
    EXPECT_FLOAT_EQ(c->labelDistance, 6.125f);
    // 6.125 is exact in binary and lies half-way between two results. The text has to round it up;
    // formatting that sends ties to the even digit would give 6.12.
    EXPECT_EQ(p.gui->labelDistanceValueText->text, "6.13");
    EXPECT_NEAR(p.quark(0)->labelRoot->transform()->localPosition().y, 6.125f, 1e-4f);
    p.gui->OnLabelDistanceReset();
    EXPECT_FLOAT_EQ(c->labelDistance, 4);
    p.gui->textSizeSlider->setValue(0);
    // At size 0 the label's object is switched off rather than drawn at no size, so the reset has
    // to switch it on again.
    EXPECT_FALSE(p.quark(3)->labelRoot->activeSelf());
    p.gui->OnTextSizeReset();
    EXPECT_TRUE(p.quark(3)->labelRoot->activeSelf());

    p.gui->OnLabelModeLatin();
    // The circle writes the name with a capital, while the scale table uses "sol", so the two
    // texts are not interchangeable.
    EXPECT_EQ(p.quark(7)->noteLabel->text, "Sol");
    EXPECT_EQ(p.gui->labelModeLatinButton->image()->color, p.gui->modeActiveColor);
    EXPECT_EQ(p.gui->labelModeEnglishButton->image()->color, p.gui->modeInactiveColor);
    // The rhythm button only moves its highlight.
    p.click(1);
    p.gui->OnViewContentRhythm();
    EXPECT_EQ(p.gui->viewContentRhythmButton->image()->color, p.gui->modeActiveColor);
    EXPECT_EQ(c->contentMode(), CompassController::ContentMode::Pitch);
    EXPECT_EQ(p.gis()->State(), 1);
    p.gui->OnViewContentPitch();
    // The pitch button clears the interval system even though the content mode was already
    // `Pitch`. The rhythm button before it left the chosen quark alone.
    EXPECT_EQ(p.gis()->State(), 0);
}

TEST(CompassPanel, ModeSwitchesClearEverythingAndTheHighlightsLogTheirChanges) {
    Panel p;
    // Created after the panel, so the messages from building the scene stay out of the search
    // below.
    engine::LogCapture log;
    p.click(0);
    p.click(4);
    p.gui->OnSelectWFMode();
    EXPECT_EQ(p.gis()->State(), 0);
    EXPECT_EQ(p.controller()->activePilot(), PilotMode::WellFormed);
    EXPECT_TRUE(p.gui->panel2WF->activeSelf());
    EXPECT_TRUE(p.gui->panelChristo->activeSelf());
    EXPECT_TRUE(p.gui->playModeToggle->gameObject()->activeSelf());
    EXPECT_EQ(p.gui->modeSelectWFButton->image()->color, p.gui->modeActiveColor);
    p.click(2);
    p.click(9);
    p.gui->OnCommonSymmetryClicked();
    p.gui->OnCommonReverseClicked();
    // Symmetry was pressed before reverse, yet the list below wants the reverse line first: the
    // order comes from the refresh of the highlights, not from the presses.
    p.loop.step();
    EXPECT_EQ(p.gui->commonSymmetryButton->image()->color, p.gui->symmetryActiveColor);
    EXPECT_LT(engine::Angle(p.gui->commonSymmetryIcon->transform()->localRotation(),
                            engine::AngleAxis(180, engine::Vec3::up)),
              0.01f);
    p.gui->OnSelectGISMode();
    p.loop.step();
    EXPECT_EQ(p.wf()->Root(), nullptr);
    EXPECT_FALSE(p.gui->panel2WF->activeSelf());
    EXPECT_FALSE(p.gui->playModeToggle->gameObject()->activeSelf());
    // The switch back left the interval system empty, and without a there is nothing to mirror
    // about.
    EXPECT_FALSE(p.gui->commonSymmetryButton->interactable());   // no a chosen
    const std::vector<std::string> inOrder{
        "[Compass] Mode switch → WF: clearing arrows + selector state",
        "[CompassArrowManager] ClearAll",
        "[CompassGUI] Mode → WF",
        "[Compass] Reverse → pilF (mode=WellFormed)",
        "[Compass] Symmetry icon rotation → 180° on local Y (mode=WellFormed)",
        "[Compass] Mode switch → GIS: clearing arrows + selector state",
        "[CompassGUI] Mode → GIS",
        "[Compass] Reverse → Flip (mode=GIS)",
        "[Compass] Symmetry icon rotation → 0° on local Y (mode=GIS)",
    };
    // Walks the log once, moving only forwards. Other messages may stand between the wanted ones,
    // but each must come after the one before it, and stepping past a match keeps one line from
    // serving twice.
    std::size_t at = 0;
    const auto& lines = log.messages();
    for (const std::string& want : inOrder) {
        while (at < lines.size() && lines[at] != want) ++at;
        ASSERT_LT(at, lines.size()) << "missing in order: " << want;
        ++at;
    }
    p.gui->playModeToggle->SetOn(true, true);
    EXPECT_TRUE(log.contains("[CompassGUI] PlayMode → Scale"));
    p.gui->OnTabView();
    // Tab indices start at 0, so index 2 is the third panel; opening it hides the first.
    EXPECT_TRUE(p.gui->tabPanels[2]->activeSelf());
    EXPECT_FALSE(p.gui->tabPanels[0]->activeSelf());
    EXPECT_TRUE(log.contains("[CompassGUI] SwitchTab → 2"));
}

TEST(CompassPanel, TheGuidanceLineSaysWhatToClickNextInEachStateAndPilot) {
    Panel p;
    EXPECT_EQ(p.guidance(), "Click a quark to start (a)");
    p.click(3);
    EXPECT_EQ(p.guidance(), "Click a second quark to make an arrow (a→b)");
    p.click(5);
    EXPECT_EQ(p.guidance(), "Click a third quark to see composition (a→b→c)");
    p.click(8);
    EXPECT_EQ(p.guidance(), "Click another quark to replace (c), or click (a) to reset");
    // A pilot change refreshes it at once, before any click.
    p.controller()->SetActivePilot(PilotMode::WellFormed);
    EXPECT_EQ(p.guidance(), "Click a quark to set the Root");
    // Switching through the controller alone keeps the chosen quarks, so coming back shows the
    // line for state 3 again. The panel's mode button, used next, clears the selection as well.
    p.controller()->SetActivePilot(PilotMode::GIS);
    EXPECT_EQ(p.guidance(), "Click another quark to replace (c), or click (a) to reset");
    p.gui->OnSelectWFMode();
    EXPECT_EQ(p.guidance(), "Click a quark to set the Root");
    p.click(0);
    EXPECT_EQ(p.guidance(), "Click another quark to set the generator interval");
    p.click(7);
    EXPECT_EQ(p.guidance(), "Use + / − or preset buttons to grow the scale");
}

// Index 16 uses the same scene builder as the room at 15, so what differs here depends on the
// scene being run and not on the builder. The test sets up its own loop because `Room` is tied to
// index 15.
TEST(CompassPanel, InTheEditionsSceneTheLabelDistanceControlsAreHidden) {
    UseOwnDataFolder("edition");
    engine::TestLoop loop(kDelta);
    engine::InputDevices::Install();
    roomtest::InstallRoom(16, "QuastelCompass", museum::BuildCompassScene);
    loop.start(16);
    loop.step(2);
    CompassGUI* gui = engine::FindObjectOfType<CompassGUI>();
    ASSERT_NE(gui, nullptr);
    EXPECT_FALSE(gui->labelDistanceSlider->gameObject()->activeSelf());
    EXPECT_FALSE(gui->labelDistanceReset->gameObject()->activeSelf());
    EXPECT_FALSE(gui->labelDistanceValueText->gameObject()->activeSelf());
    // Shows that the label distance controls alone are hidden, not the view controls as a whole.
    EXPECT_TRUE(gui->worldSizeSlider->gameObject()->activeSelf());
}

TEST(CompassPanel, TheRoomsManualTitleIntroductionHelpAndNarrationAreThere) {
    Panel p;
    using ZelM::Manual::ManualReader;
    ManualReader* reader = engine::FindObjectOfType<ManualReader>(true);
    ASSERT_NE(reader, nullptr);
    // The title and the sections are read from what this call loads, so the test stops here if it
    // fails.
    ASSERT_TRUE(reader->LoadScene(15));
    EXPECT_EQ(reader->GetTitle(), "The Compass of Intervals");
    for (const char* section : ManualReader::KnownSections) {
        SCOPED_TRACE(section);
        // Must hold before the next line, which reads through the optional. The trace names the
        // section that is missing.
        ASSERT_TRUE(reader->GetSection(section).has_value());
        EXPECT_GT(reader->GetSection(section)->size(), 400u);
    }
    for (const char* text : {"Texts/LevelTitle15", "Texts/LevelIntro15", "Texts/LevelHelp15"})
        EXPECT_TRUE(engine::Resources::LoadText(text).has_value()) << text;
    // The texts and the narration are found by resource name, so renaming one without the other
    // side shows up here.
    EXPECT_NE(engine::AudioClip::LoadResource("Audio/Help/Level15.1_En"), nullptr);
}
