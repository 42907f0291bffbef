// The compass edition's panel: its start, tabs and sections, the label and pilot buttons, the
// interval-system and scale controls with the seven presets, and the placeholders of a missing
// manual, section, help text and narration.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "edition_compass_fixture.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/graphic.hpp"

using namespace quasteltest;

namespace {

// Puts each captured message on its own line, so that a failed log check can print the whole log
// as its explanation.
std::string Joined(const LogCapture& log) {
    std::string all;
    for (const auto& m : log.messages()) all += m + "\n";
    return all;
}

// Reads the Image on the button's own object, whose colour the tests compare with the panel's
// active and inactive colours. The pointer is used unchecked, so a button without an Image cannot
// be passed.
Color TintOf(const Ref<ui::Button>& b) { return b->GetComponent<ui::Image>()->color; }

// A scale of root C and the generator from C to `generatorPc`.
void PickScale(Edition& e, int generatorPc) {
    // Choosing the pilot clears both selectors even when it is already active, so the first click
    // below is taken as the root and the second as the generator, whatever an earlier pick left
    // behind.
    e.press("ModeWF");
    Edition::quark(0)->OnRaycastClick();
    Edition::quark(generatorPc)->OnRaycastClick();
    // The clicks are made directly and run no frame of their own; this one lets the interface
    // catch up with the selector before the caller looks at it.
    e.loop.step();
}

}  // namespace

TEST(QuastelPanel, StartsOnInfoEnjoyWithTheCreditHelpAndNarrationAndTheInterfaceIsAtTheScenesDefaults) {
    // Created before the scene, so that messages logged while it starts are caught, the
    // narration's among them.
    LogCapture log;
    Edition e;
    QuastelCompassGUI* gui = Edition::gui();
    ASSERT_NE(gui, nullptr);
    // Fatal on a mismatch, because the lines below index the three panels directly.
    ASSERT_EQ(gui->tabPanels.size(), 3u);
    EXPECT_TRUE(gui->tabPanels[0]->activeSelf());
    EXPECT_FALSE(gui->tabPanels[1]->activeSelf());
    EXPECT_FALSE(gui->tabPanels[2]->activeSelf());
    EXPECT_EQ(TintOf(gui->tabButtons[0]), gui->tabActiveColor);
    EXPECT_EQ(TintOf(gui->tabButtons[1]), gui->tabInactiveColor);
    EXPECT_EQ(gui->currentSection(), 0);
    EXPECT_NE(gui->infoContentText->text.find("Twelve small spheres"), std::string::npos) << gui->infoContentText->text;
    EXPECT_EQ(gui->infoContentText->text.find("## "), std::string::npos) << "the Markdown is shown as rich text";
    EXPECT_EQ(gui->infoCreditText->text, QuastelCompassGUI::CreditLine);
    EXPECT_NE(gui->helpPanelText->text.find("Touching the notes"), std::string::npos);
    // The match stops at the opening bracket, so whatever the message reports about the clip after
    // its name is left free.
    EXPECT_TRUE(log.contains("[QuastelGUI] Narration loaded: Level15.1_En (")) << Joined(log);
    EXPECT_EQ(gui->narrationLabel->text, "▶");
    EXPECT_EQ(GameObject::Find("[QuastelNarration]")->GetComponent<AudioSource>(), gui->narration());
    EXPECT_FALSE(gui->narration()->isPlaying());

    EXPECT_EQ(gui->currentMode(), CompassController::PilotMode::GIS);
    EXPECT_TRUE(gui->gisPanel->activeSelf());
    EXPECT_FALSE(gui->wfPanel->activeSelf());
    EXPECT_EQ(TintOf(gui->symbolAbcButton), gui->symbolActiveColor);
    EXPECT_EQ(TintOf(gui->symbol012Button), gui->symbolInactiveColor);

    // Sections count from zero: Deepen is 2, and the active tint has to move from button 0 to
    // button 2.
    e.press("SectionDeepen");
    EXPECT_EQ(gui->currentSection(), 2);
    EXPECT_EQ(TintOf(gui->infoSectionButtons[2]), gui->tabActiveColor);
    EXPECT_EQ(TintOf(gui->infoSectionButtons[0]), gui->tabInactiveColor);
    e.press("TabHelp");
    EXPECT_TRUE(gui->tabPanels[2]->activeSelf());
    EXPECT_FALSE(gui->tabPanels[0]->activeSelf());
    EXPECT_EQ(TintOf(gui->tabButtons[2]), gui->tabActiveColor);
}

TEST(QuastelPanel, TheLabelModeIsLeftToTheControllerAtStartAndPushedByTheNameButtons) {
    // Set before the first frame: a panel that pushed its own letter names on starting would
    // overwrite Latin, and the first check would fail.
    Edition e([] { FindObjectOfType<CompassController>()->labelMode = CompassController::LabelMode::Latin; });
    QuastelCompassGUI* gui = Edition::gui();
    EXPECT_EQ(Edition::controller()->labelMode, CompassController::LabelMode::Latin) << "not pushed at start";
    EXPECT_EQ(TintOf(gui->symbolAbcButton), gui->symbolActiveColor) << "the letter names show as chosen";
    e.press("Symbol012");
    EXPECT_EQ(Edition::controller()->labelMode, CompassController::LabelMode::Numeric);
    // Pitch class 7 lies seven semitones above C, so the same quark reads 7 in numbers and Sol in
    // solfège.
    EXPECT_EQ(Edition::quark(7)->noteLabel->text, "7");
    EXPECT_EQ(TintOf(gui->symbol012Button), gui->symbolActiveColor);
    EXPECT_EQ(TintOf(gui->symbolAbcButton), gui->symbolInactiveColor);
    e.press("SymbolDoremi");
    EXPECT_EQ(Edition::quark(7)->noteLabel->text, "Sol");
}

TEST(QuastelPanel, ChoosingAPilotResetsBothSelectorsEvenWhenTheModeStaysAndSwapsTheSubPanels) {
    Edition e;
    QuastelCompassGUI* gui = Edition::gui();
    Edition::quark(0)->OnRaycastClick();
    Edition::quark(4)->OnRaycastClick();
    // Two clicks give state 2. Starting from a state other than 0 is what makes the reset by the
    // next press visible.
    ASSERT_EQ(Edition::gis()->State(), 2);
    e.press("ModeGIS");
    EXPECT_EQ(Edition::gis()->State(), 0) << "the same mode again still resets";
    // Presses ModeWF itself, so this one call both switches the pilot and gives the scale a root
    // for the last press to clear.
    PickScale(e, 7);
    ASSERT_NE(Edition::wf()->Root(), nullptr);
    EXPECT_EQ(Edition::controller()->activePilot(), CompassController::PilotMode::WellFormed);
    EXPECT_TRUE(gui->wfPanel->activeSelf());
    EXPECT_FALSE(gui->gisPanel->activeSelf());
    EXPECT_EQ(TintOf(gui->modeWFButton), gui->modeActiveColor);
    EXPECT_EQ(TintOf(gui->modeGISButton), gui->modeInactiveColor);
    e.press("ModeWF");
    EXPECT_EQ(Edition::wf()->Root(), nullptr);
}

TEST(QuastelPanel, EachPresetAsksForOneGeneratorFewerThanItsNotesAndAShortOrbitStopsAtItsLimit) {
    Edition e;
    // The expected stacks are the smaller of the preset's notes minus one and what the orbit
    // allows. The five-note preset on generator 7 gives 4. Generator 3 visits 0, 3, 6, 9 and then
    // returns to 0, so the seven-note preset stops at 3 instead of 6. On generator 4 the two-note
    // preset needs only 1, which its orbit of three notes can give.
    struct Case {
        const char* button;
        int generator, stacks;
    };
    // The fifth's orbit holds all twelve notes; the major third's only three (two stacks).
    for (Case c : {Case{"WFPreset2", 7, 1}, Case{"WFPreset3", 7, 2}, Case{"WFPreset5", 7, 4}, Case{"WFPreset7", 7, 6},
                   Case{"WFPreset12", 7, 11}, Case{"WFPreset12", 4, 2}, Case{"WFPreset7", 3, 3},
                   Case{"WFPreset2", 4, 1}}) {
        // Each case picks its scale afresh, so the stacks of the preset before it cannot carry
        // over into the count.
        PickScale(e, c.generator);
        e.press(c.button);
        EXPECT_EQ(Edition::wf()->StackCount(), c.stacks) << c.button << " on generator " << c.generator;
        EXPECT_LE(Edition::wf()->StackCount(), Edition::wf()->MaxStackCount());
    }
    // Plus and minus follow what the selector allows, and the flip label its direction.
    QuastelCompassGUI* gui = Edition::gui();
    // Twelve notes on generator 7 are 11 stacks, the whole orbit, so plus is disabled; taking one
    // away leaves 10 and enables it again.
    PickScale(e, 7);
    e.press("WFPreset12");
    EXPECT_FALSE(gui->wfAddButton->interactable());
    EXPECT_TRUE(gui->wfRemoveButton->interactable());
    e.press("WFRemove");
    EXPECT_EQ(Edition::wf()->StackCount(), 10);
    EXPECT_TRUE(gui->wfAddButton->interactable());
    EXPECT_EQ(gui->wfReverseLabel->text, "Flip");
    // The label is itself written backwards while the direction is reversed.
    e.press("WFReverse");
    EXPECT_EQ(gui->wfReverseLabel->text, "pilF");
    // Reset drops the root as well as the stacks, so a new scale has to begin with a root click.
    e.press("WFReset");
    EXPECT_EQ(Edition::wf()->Root(), nullptr);
}

TEST(QuastelPanel, TheIntervalSystemButtonsReplayFlipAndClearIt) {
    Edition e;
    QuastelCompassGUI* gui = Edition::gui();
    for (int pc : {0, 4, 7}) Edition::quark(pc)->OnRaycastClick();
    e.loop.step();
    ASSERT_EQ(Edition::gis()->State(), 3);
    EXPECT_EQ(gui->gisReverseLabel->text, "Flip");
    e.press("GISReverse");
    EXPECT_TRUE(Edition::gis()->isReversed());
    EXPECT_EQ(gui->gisReverseLabel->text, "pilF");
    auto* audio = FindObjectOfType<CompassAudio>();
    // Building or flipping the system may have left a sequence running. Stopping it first means
    // that only the replay button can make the next check pass.
    audio->StopSequence();
    e.press("GISReplay");
    EXPECT_TRUE(audio->SequenceRunning());
    e.press("GISReset");
    EXPECT_EQ(Edition::gis()->State(), 0);
}

TEST(QuastelPanel, AMissingManualSectionHelpOrNarrationShowsItsPlaceholderAndNothingBreaks) {
    TempFolder resources;
    // UNDERSTAND has a heading with only blank lines under it and DEEPEN has no heading at all;
    // the panel must answer both with the same kind of placeholder.
    WriteText(resources / "Texts/Scene15.md", "# Scene 15 — Compass\n\n## ENJOY\n\nOnly this.\n\n## UNDERSTAND\n\n\n");
    // Has to come before the scene is built, because the texts and the narration clip are loaded
    // from these roots as it starts.
    Resources::setRoots({resources.path.string()});
    LogCapture log;
    {
        // Lives in an inner block, so the scene is gone before the resource roots are put back.
        Edition e;
        QuastelCompassGUI* gui = Edition::gui();
        EXPECT_NE(gui->infoContentText->text.find("Only this."), std::string::npos);
        e.press("SectionUnderstand");
        EXPECT_EQ(gui->infoContentText->text, "(section 'UNDERSTAND' not found)") << "an empty section";
        e.press("SectionDeepen");
        EXPECT_EQ(gui->infoContentText->text, "(section 'DEEPEN' not found)");
        EXPECT_EQ(gui->helpPanelText->text, "(help not loaded)");
        EXPECT_TRUE(log.contains("[QuastelGUI] Narration clip not found: Audio/Help/Level15.1_En")) << Joined(log);
        EXPECT_FALSE(gui->narrationButton->interactable());
        // Called straight on the panel, past the disabled button, to show that a toggle without a
        // clip keeps the play sign.
        gui->OnNarrationToggle();
        EXPECT_EQ(gui->narrationLabel->text, "▶");
    }
    // The roots are global: without this, the next test would still look for its resources in this
    // one's folder.
    Resources::resetRoots();
}

TEST(QuastelPanel, WithoutItsManualTheInfoTabSaysSo) {
    TempFolder resources;
    // The folder is empty, so the manual itself is missing. That has its own message, which stays
    // whichever section is chosen, unlike the one for a single absent section.
    Resources::setRoots({resources.path.string()});
    Edition e;
    EXPECT_EQ(Edition::gui()->infoContentText->text, "(manual not loaded)");
    e.press("SectionUnderstand");
    EXPECT_EQ(Edition::gui()->infoContentText->text, "(manual not loaded)");
    Resources::resetRoots();
}

TEST(QuastelPanel, WithOnlyTwoTabButtonsNoTabButtonIsBound) {
    TestLoop loop{kDelta};
    ui::Button* first = nullptr;
    QuastelCompassGUI* gui = nullptr;
    loop.start({{"QuastelCompass", [&](Scene&) {
                     gui = GameObject::Create("Panel")->AddComponent<QuastelCompassGUI>();
                     // Three panels but only two buttons: the counts differ, and the panel must
                     // then leave even the existing buttons without an action.
                     for (int i = 0; i < 3; ++i) gui->tabPanels.emplace_back(GameObject::Create("Tab"));
                     for (int i = 0; i < 2; ++i) {
                         GameObject* b = GameObject::Create("TabButton");
                         b->AddComponent<ui::Image>();
                         gui->tabButtons.emplace_back(b->AddComponent<ui::Button>());
                     }
                     // This is the button at index 1. The one at index 0 would prove nothing,
                     // since its tab is already open.
                     first = gui->tabButtons[1].get();
                 }}});
    loop.step();
    first->onClick.Invoke();
    EXPECT_TRUE(gui->tabPanels[0]->activeSelf()) << "the second button does not open the Pilot tab";
    EXPECT_FALSE(gui->tabPanels[1]->activeSelf());
}
