// The panel's scale and chord-type filters, and the filter, scale and piano buttons.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "tests/orbifold/gui_fixture.hpp"

using namespace orbifold_test;
using museum::ChordType;
using museum::ScaleType;

namespace {

// Index i of the mask is pitch class i, the layout that _currentScaleSet and the custom set are
// compared in. Entries must lie in 0..11, since v[p] is not range-checked.
std::vector<bool> Bits(std::initializer_list<int> pcs) {
    std::vector<bool> v(12, false);
    for (int p : pcs) v[p] = true;
    return v;
}

// Calls the handler itself, bypassing the UI button, so these tests cover what a choice does and
// not how the press is wired. The room needs its scale buttons, because ScaleButton indexes them
// by enum value.
void Select(GuiRoom& g, ScaleType t) { g.ScaleButton(t)->OnClick(); }

}  // namespace

TEST(OrbifoldGuiFilters, StartsChromaticWithItsButtonLitAfterOneFrame) {
    GuiRoom g;
    EXPECT_EQ(g.gui->_currentScaleType, ScaleType::Chromatic);
    // The root slider's maximum is the number of distinct transpositions minus one. Moving all
    // twelve notes gives the same twelve notes, so Chromatic has one root and the maximum is 0.
    EXPECT_EQ(g.gui->sldRoot->maxValue(), 0);
    EXPECT_EQ(g.Text(g.gui->txtRootName), "C");
    for (auto* b : g.scaleButtons) EXPECT_EQ(b->IsOn(), b->scaleType == ScaleType::Chromatic);
    EXPECT_EQ(g.ScaleButton(ScaleType::Chromatic)->GetComponent<engine::ui::Image>()->color.b,
              Orbifold::ScaleTypeButton::ColOn.b);
    EXPECT_EQ(g.renderer()->ActiveChordCount(), 1365);
    EXPECT_TRUE(g.gui->panelScaleFilter->interactable);
    // Only one of the two sub-panels accepts input at a time. The other is dimmed through its
    // canvas group, and the panel starts in scale mode.
    EXPECT_FALSE(g.gui->panelChordFilter->interactable);
    EXPECT_FLOAT_EQ(g.gui->panelChordFilter->alpha, 0.4f);
}

TEST(OrbifoldGuiFilters, ScaleTypeAndRootShapeTheFilterAndTheSentence) {
    GuiRoom g;
    engine::LogCapture log;
    Select(g, ScaleType::Diatonic);
    EXPECT_TRUE(log.contains("[ScaleTypeButton] Clicked: Diatonic"));
    EXPECT_TRUE(log.contains("[OrbifoldGUI] OnScaleTypeSelected: Diatonic"));
    EXPECT_EQ(g.gui->sldRoot->maxValue(), 11);
    // The root's own name is left out: on C the text starts at ré and lists the six other notes in
    // ascending order from the root.
    EXPECT_EQ(g.Text(g.gui->txtScaleNotes), "ré mi fa sol la si");
    for (auto* b : g.scaleButtons) EXPECT_EQ(b->IsOn(), b->scaleType == ScaleType::Diatonic);
    // C major is {0,2,4,5,7,9,11}. The first chord lies wholly inside it; the second differs only
    // in pitch class 3, which is outside, and one foreign note is enough to hide a chord.
    EXPECT_TRUE(g.renderer()->PassesFilters(g.room->Id({0, 4, 7, 11})));
    EXPECT_FALSE(g.renderer()->PassesFilters(g.room->Id({0, 3, 7, 11})));

    g.gui->sldRoot->setValue(7);
    EXPECT_EQ(g.Text(g.gui->txtRootName), "G");
    EXPECT_EQ(g.Text(g.gui->txtScaleNotes), "la si do ré mi fa#");
    // The log lists the set by pitch class, not from the root: G major is 7,9,11,0,2,4,6 and is
    // written in ascending order as 0,2,4,6,7,9,11.
    EXPECT_TRUE(log.contains("type=Diatonic root=7 redundancy=1 active_pcs=[0,2,4,6,7,9,11]"));

    // A symmetric scale has fewer roots: the root above the new maximum becomes 0.
    Select(g, ScaleType::WholeTone);
    EXPECT_EQ(g.gui->sldRoot->maxValue(), 1);
    // Root 7 is reset, not clamped: clamping to the new maximum would have left 1 here.
    EXPECT_EQ(g.gui->sldRoot->value(), 0);
    EXPECT_EQ(g.Text(g.gui->txtRootName), "C");
    EXPECT_EQ(*g.gui->_currentScaleSet, Bits({0, 2, 4, 6, 8, 10}));

    // The log counter is the autopilot's, shared with its own lines.
    const int seq = museum::OrbifoldAutopilot::AutopilotLogSeq;
    // Changing the limit writes one SCALE line and advances the counter by one. The counter is
    // static, so the test compares with the value read just before and not with a fixed number.
    g.gui->SetRedundancyMax(2);
    EXPECT_EQ(museum::OrbifoldAutopilot::AutopilotLogSeq, seq + 1);
    EXPECT_TRUE(log.contains("[Autopilot] SCALE seq=" + std::to_string(seq + 1) +
                             " type=WholeTone root=0 redundancy=2 active_pcs=[0,2,4,6,8,10]"));
}

TEST(OrbifoldGuiFilters, RingBallPicksTheRootOrTogglesACustomNote) {
    GuiRoom g;
    Select(g, ScaleType::Diatonic);
    g.gui->miniOstrel->OnBallClick(5);
    EXPECT_EQ(g.gui->sldRoot->value(), 5);
    EXPECT_EQ(g.Text(g.gui->txtRootName), "F");
    // A symmetric scale's slider stops early; the mark shows the root in force.
    Select(g, ScaleType::WholeTone);
    g.gui->miniOstrel->OnBallClick(5);
    // Choosing WholeTone had already sent root 5 back to 0, so this 1 comes from the click on ball
    // 5. The ring's mark follows the slider's final value, not the ball that was clicked.
    EXPECT_EQ(g.gui->sldRoot->value(), 1);
    EXPECT_EQ(g.gui->miniOstrel->SelectedRoot(), 1);

    // From Diatonic on root 0 custom mode starts with that scale's seven.
    Select(g, ScaleType::Diatonic);
    // The whole-tone step left the slider on 1. Custom mode copies the scale in force, root
    // included, so the root has to be 0 for the set below to be C major.
    g.gui->sldRoot->setValue(0);
    g.gui->OnCustomScaleClicked();
    EXPECT_EQ(g.CustomSet(), Bits({0, 2, 4, 5, 7, 9, 11}));
    g.gui->ExitCustomMode();
    EXPECT_FALSE(g.gui->_customMode);
}

TEST(OrbifoldGuiFilters, CustomScaleFromChromaticStartsFullAndLosesClickedNotes) {
    GuiRoom c;
    c.gui->OnCustomScaleClicked();
    EXPECT_TRUE(c.gui->_customMode);
    // The custom set starts as a copy of the current scale, here all twelve notes, so entering
    // custom mode hides nothing until a note is clicked.
    EXPECT_EQ(c.CustomSet(), std::vector<bool>(12, true));
    for (auto* b : c.scaleButtons) EXPECT_FALSE(b->IsOn());
    EXPECT_EQ(c.gui->btnCustomScale->GetComponent<engine::ui::Image>()->color.b, c.gui->visualTypeActiveColor.b);
    // This chord contains pitch class 1, while {0,4,7,11} below does not. Together they show that
    // removing a note hides the chords that use it and leaves others visible.
    const int withOne = c.room->Id({0, 1, 4, 7});
    EXPECT_TRUE(c.renderer()->PassesFilters(withOne));
    engine::LogCapture log;
    // Entering custom mode may already have raised the event, so the count is taken here and only
    // the click's single notification is measured.
    const int changes = c.filterChanged;
    c.gui->miniOstrel->OnBallClick(1);
    EXPECT_FALSE(c.CustomSet()[1]);
    EXPECT_FALSE(c.renderer()->PassesFilters(withOne));
    EXPECT_TRUE(c.renderer()->PassesFilters(c.room->Id({0, 4, 7, 11})));
    EXPECT_EQ(c.filterChanged, changes + 1);
    EXPECT_TRUE(log.contains("type=Custom root=0 redundancy=1 active_pcs=[0,2,3,4,5,6,7,8,9,10,11]"));
    // The root slider does nothing in custom mode; choosing a type leaves it.
    c.gui->sldRoot->setValue(3);
    EXPECT_TRUE(c.gui->_customMode);
    Select(c, ScaleType::Pentatonic);
    EXPECT_FALSE(c.gui->_customMode);
    EXPECT_EQ(c.gui->btnCustomScale->GetComponent<engine::ui::Image>()->color.b, c.gui->visualTypeInactiveColor.b);
}

TEST(OrbifoldGuiFilters, ChordTypesWaitInScaleModeAndApplyTogetherInChordMode) {
    GuiRoom g;
    Select(g, ScaleType::Pentatonic);
    // The count under Pentatonic is kept as the baseline, both for clicks that must not change the
    // view and for the return from chord mode.
    const int shown = g.renderer()->ActiveChordCount();
    const int changes = g.filterChanged;
    const int dom7 = g.room->Id({0, 4, 7, 10}), min7 = g.room->Id({0, 3, 7, 10}), maj7 = g.room->Id({0, 4, 7, 11});
    g.Item(ChordType::Dom7)->OnClick();
    g.Item(ChordType::Min7)->OnClick();
    EXPECT_TRUE(g.Item(ChordType::Dom7)->IsOn());
    // In scale mode a click only records the type in the selection. The renderer's filter stays as
    // it was and no change is announced.
    EXPECT_EQ(g.renderer()->ActiveChordCount(), shown);
    EXPECT_EQ(g.filterChanged, changes);

    engine::LogCapture log;
    g.gui->SetMode_ChordVsScale(true);
    EXPECT_TRUE(g.gui->IsChordFilterActive());
    // The scale falls back to Chromatic, which admits every pitch class, so the chord types alone
    // decide what is shown. The Pentatonic choice is remembered for the way back.
    EXPECT_EQ(g.gui->_currentScaleType, ScaleType::Chromatic);
    EXPECT_TRUE(g.renderer()->PassesFilters(dom7));
    EXPECT_TRUE(g.renderer()->PassesFilters(min7));
    // Maj7 was not clicked, so it stays hidden although Chromatic admits all its notes.
    EXPECT_FALSE(g.renderer()->PassesFilters(maj7));
    EXPECT_TRUE(log.contains("[OrbifoldGUI] SetFilterActive: True renderer=True"));
    EXPECT_TRUE(log.contains("[OrbifoldGUI] Filter list: [Dom7, Min7] | active=True | renderer=True"));
    EXPECT_TRUE(g.gui->panelChordFilter->interactable);
    EXPECT_FALSE(g.gui->panelScaleFilter->interactable);

    // In chord mode a toggle takes effect at once.
    const int before = g.filterChanged;
    g.Item(ChordType::Maj7)->OnClick();
    EXPECT_TRUE(g.renderer()->PassesFilters(maj7));
    EXPECT_EQ(g.filterChanged, before + 1);

    // Back to scale mode: the stashed type returns, on root 0.
    g.gui->SetMode_ChordVsScale(false);
    EXPECT_FALSE(g.gui->IsChordFilterActive());
    EXPECT_EQ(g.gui->_currentScaleType, ScaleType::Pentatonic);
    EXPECT_EQ(g.gui->sldRoot->value(), 0);
    // The same scale, root and redundancy limit give the same count as before chord mode. The
    // chord selection is still stored but no longer filters anything.
    EXPECT_EQ(g.renderer()->ActiveChordCount(), shown);
    EXPECT_TRUE(g.ScaleButton(ScaleType::Pentatonic)->IsOn());

    // Clearing the chord filter turns every item off and says nothing.
    log.clear();
    // The log is emptied first, so the missing lines refer to this call alone. The items are
    // switched off without going through the toggle path, which would log each one.
    g.gui->ClearChordFilter();
    EXPECT_TRUE(g.gui->_selectedFilters.empty());
    for (auto* i : g.items) EXPECT_FALSE(i->IsOn());
    EXPECT_FALSE(log.contains("[OrbifoldGUI]"));
}

TEST(OrbifoldGuiFilters, PureNotesOpensTheRedundancyLimitAndNoneSelectedIsSaid) {
    GuiRoom g;
    EXPECT_EQ(g.gui->RedundancyMax(), 1);
    engine::LogCapture log;
    g.Item(ChordType::PureNotes)->OnClick();
    // Turning PureNotes on raises the limit from 1 to 3. Turning it off again does not restore the
    // old limit, as the second click below shows.
    EXPECT_EQ(g.gui->RedundancyMax(), 3);
    EXPECT_TRUE(log.contains("[OrbifoldGUI] ItemToggled: type=PureNotes on=True _filterActive=False renderer=True"));
    g.Item(ChordType::PureNotes)->OnClick();
    EXPECT_EQ(g.gui->RedundancyMax(), 3);
    EXPECT_TRUE(log.contains("[OrbifoldGUI] Filter list: [(none selected)] | active=False | renderer=True"));
    // Chord mode with nothing chosen hands the renderer an empty set.
    g.gui->SetMode_ChordVsScale(true);
    // The line from the second click ended in active=False and cannot match, so the count of 1
    // means that entering chord mode applies the list exactly once.
    EXPECT_EQ(log.count("[OrbifoldGUI] Filter list: [(none selected)] | active=True"), 1);
}

TEST(OrbifoldGuiFilters, GroupSelectsAllOrNoneThroughThePanel) {
    GuiRoom g;
    // Two types are switched on beforehand so that SelectAll meets items in both states.
    g.Item(ChordType::Major)->OnClick();
    g.Item(ChordType::Minor)->OnClick();
    engine::LogCapture log;
    g.group->SelectAll();
    // SelectAll toggles only the items that are off, so the two already on produce no line.
    // Toggling every item blindly would have turned those two off.
    EXPECT_EQ(log.count("[OrbifoldGUI] ItemToggled:"), museum::kChordTypeCount - 2);
    // Including " on=" in the text keeps a longer type name that merely begins with Major from
    // matching.
    EXPECT_FALSE(log.contains("type=Major on="));
    EXPECT_FALSE(log.contains("type=Minor on="));
    for (auto* i : g.items) EXPECT_TRUE(i->IsOn());
    EXPECT_EQ(g.gui->_selectedFilters.size(), static_cast<std::size_t>(museum::kChordTypeCount));
    log.clear();
    g.Item(ChordType::Dom7)->OnClick();
    g.group->SelectNone();
    // The click turns Dom7 off and logs one line. SelectNone then toggles the kChordTypeCount - 1
    // items still on, so the total equals kChordTypeCount.
    EXPECT_EQ(log.count("[OrbifoldGUI] ItemToggled:"), 1 + museum::kChordTypeCount - 1);
    EXPECT_TRUE(g.gui->_selectedFilters.empty());
}

TEST(OrbifoldGuiFilters, ButtonsWithoutAPanel) {
    Room r({.renderer = false, .player = false, .extra = [](Room&) {
        engine::ui::Button* b = MakeButton("Scale1");
        b->gameObject()->AddComponent<Orbifold::ScaleTypeButton>()->scaleType = ScaleType::Diatonic;
        MakeButton("Item")->gameObject()->AddComponent<Orbifold::ChordFilterItem>();
    }});
    engine::LogCapture log;
    // Press goes through the UI button, so this also shows that the component attached itself to
    // the click. Without a panel the click is logged, then a warning follows and nothing else
    // happens.
    engine::FindObjectOfType<Orbifold::ScaleTypeButton>()->GetComponent<engine::ui::Button>()->Press();
    EXPECT_TRUE(log.contains("[ScaleTypeButton] Clicked: Diatonic"));
    EXPECT_EQ(log.messages(engine::LogType::Warning),
              std::vector<std::string>{"[ScaleTypeButton] OrbifoldGUI not found on click"});
    auto* item = engine::FindObjectOfType<Orbifold::ChordFilterItem>();
    item->GetComponent<engine::ui::Button>()->Press();
    // Without a panel to record the choice the item stays off. It gives no warning, so the count
    // below remains at the scale button's one.
    EXPECT_FALSE(item->IsOn());
    EXPECT_EQ(log.messages(engine::LogType::Warning).size(), 1u);
}

TEST(OrbifoldGuiFilters, FilterItemColoursKeepTheButtonsOtherColours) {
    Room r({.renderer = false, .player = false, .extra = [](Room&) {
        engine::ui::Button* b = MakeButton("Item");
        // Set before the filter item is added, so the item finds a colour block with a custom
        // pressed colour. It must change its own entries and leave this one, as the last check
        // confirms.
        b->colors.pressedColor = engine::Color(0.1f, 0.2f, 0.3f, 1);
        b->gameObject()->AddComponent<Orbifold::ChordFilterItem>();
    }});
    auto* item = engine::FindObjectOfType<Orbifold::ChordFilterItem>();
    auto* b = item->GetComponent<engine::ui::Button>();
    EXPECT_FLOAT_EQ(b->colors.highlightedColor.g, 0.75f);
    EXPECT_FLOAT_EQ(b->colors.normalColor.r, 0.18f);
    item->SetOn(true);
    EXPECT_FLOAT_EQ(b->colors.normalColor.b, 0.8f);
    EXPECT_FLOAT_EQ(item->GetComponent<engine::ui::Image>()->color.b, 0.8f);
    EXPECT_FLOAT_EQ(b->colors.pressedColor.g, 0.2f);
}

// The voice comes from the parent's last digit, the direction from a minus in the name. A
// parent ending in 7 gives voice index 6, which the navigator refuses: that button does nothing.
TEST(OrbifoldGuiFilters, PianoVoiceButtonsTakeVoiceAndDirectionFromNames) {
    // Filled in creation order, two per parent with the minus key first: 0 and 1 under Voice3, 2
    // and 3 under Voice7, 4 and 5 under Voices.
    std::vector<Orbifold::PianoVoiceButton*> keys;
    Room r({.renderer = false, .player = false, .extra = [&keys](Room&) {
        for (const char* parentName : {"Voice3", "Voice7", "Voices"}) {
            engine::GameObject* parent = engine::ui::CreateUIObject(parentName);
            for (const char* n : {"Key-", "Key+"})
                keys.push_back(MakeButton(n, parent->transform())->gameObject()->AddComponent<Orbifold::PianoVoiceButton>());
        }
    }});
    EXPECT_EQ(keys[0]->Voice(), 2);
    EXPECT_EQ(keys[0]->Delta(), -1);
    EXPECT_EQ(keys[1]->Voice(), 2);
    EXPECT_EQ(keys[1]->Delta(), 1);
    // The digit is counted from one and the index from zero, so 7 becomes 6 with no range check at
    // this point. A parent without a digit, such as Voices, gives 0.
    EXPECT_EQ(keys[2]->Voice(), 6);
    EXPECT_EQ(keys[4]->Voice(), 0);
    EXPECT_EQ(Orbifold::PianoVoiceButton::DeltaFromName(""), 1);

    const int start = r.Id({0, 4, 7, 10});
    r.nav->GoToState(start);
    // A move takes time to finish, so the room must settle before the state is read or the next
    // key is pressed.
    r.Settle();
    ASSERT_EQ(r.nav->CurrentStateId, start);
    keys[1]->GetComponent<engine::ui::Button>()->Press();  // voice index 2 up
    r.Settle();
    // Index 2 of {0,4,7,10} is the 7; one step up makes it 8 and leaves the other three voices
    // alone.
    EXPECT_EQ(r.State(r.nav->CurrentStateId)->notes, (std::vector<int>{0, 4, 8, 10}));
    keys[0]->GetComponent<engine::ui::Button>()->Press();  // and down again
    r.Settle();
    EXPECT_EQ(r.nav->CurrentStateId, start);
    keys[2]->GetComponent<engine::ui::Button>()->Press();
    keys[3]->GetComponent<engine::ui::Button>()->Press();
    // Checked without settling first: a move that had been accepted would still be under way here.
    EXPECT_FALSE(r.nav->IsMoving);
    EXPECT_EQ(r.nav->CurrentStateId, start);
}
