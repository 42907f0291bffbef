/*
 * Builds the "View" and "Pilot" pages of the menu and stores references to their controls in a new
 * CompassGUI. BuildCompassPanel adds the tabs, hands the CompassGUI the room's controller,
 * selectors and audio, collects the menu's pages and tab buttons, and then runs one builder per
 * page. Both builders use SliderRow and place rows by a local y that grows as they go, so
 * statement order is also layout order. No click or change handler is attached here; the code
 * creates widgets, sets start values and stores references.
 */
#include "rooms/compass/compass_gui_scene.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/panels/widgets.hpp"
#include "rooms/compass/compass_audio.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_gui.hpp"
#include "rooms/compass/compass_scene.hpp"
#include "rooms/compass/gis_selector.hpp"
#include "rooms/compass/well_formed_selector.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;
using namespace museum::panelkit;

namespace {

// The vertical step from one row to the next in panel units. Captions are 44 high, which leaves a
// gap of 10; a few rows add 6 or 10 more to set a group apart.
constexpr float kRow = 54;

// A row of the panel's sliders (its range and start value set), the slider inside a bar
// whose label is the row's value text.
void SliderRow(Transform* parent, const std::string& name, const std::string& caption, float x, float y, float width,
               float lo, float hi, float value, Ref<Slider>& slider, Ref<TextBase>& text, Ref<Button>* reset) {
    // The reset argument has two uses: null asks for a row without a reset button, and any other
    // pointer receives the button that was made.
    const SliderRowParts row =
        MakeSliderRow(name, parent, x, y, width, caption, reset != nullptr, {170, 80, 90, 44, 22});
    // The range goes in before the value, so that the start value is set against the slider's own
    // limits. Setting it without notifying keeps the building of the panel from looking like a
    // change made by the visitor.
    row.slider->setMinValue(lo);
    row.slider->setMaxValue(hi);
    row.slider->SetValueWithoutNotify(value);
    slider = row.slider;
    text = row.value;
    auto* bar = row.slider->gameObject()->AddComponent<SliderProgressBar>();
    // The bar and the CompassGUI refer to the same label, one through its GameObject and the other
    // through its text component, so whatever either writes shows in the same place.
    bar->slider = row.slider;
    bar->valueText = row.value->gameObject();
    if (reset) *reset = row.reset;
}

// The sliders start from the values the controller holds at this moment, so its defaults must be
// in place before the panel is built. The rows land at y = 14, 78, 132, 186, 250 and 304.
void BuildViewTab(CompassGUI& gui, Transform* page, const CompassController& c) {
    float y = 14;
    Label("Orientation Caption", page, 20, y, 170, 44, "Circle", 22);
    gui.orientationVerticalButton = MakeButton("OrientationVertical", page, 190, y + 4, 150, 36, "Upright", 20);
    gui.orientationHorizontalButton = MakeButton("OrientationHorizontal", page, 350, y + 4, 150, 36, "Flat", 20);
    Label("Orientation Note", page, 520, y, 460, 44, "On the desktop the circle spins instead.", 18);
    y += kRow + 10;
    // The size row takes its limits from the controller. The two rows after it have fixed limits,
    // 0 to 10 and 0 to 3, so a new default for label distance or label size has to stay inside
    // those.
    SliderRow(page, "WorldSize", "Size", 20, y, 960, c.circleSizeMin, c.circleSizeMax, c.circleSizeDefault,
              gui.worldSizeSlider, gui.worldSizeValueText, &gui.worldSizeReset);
    y += kRow;
    SliderRow(page, "LabelDistance", "Label distance", 20, y, 960, 0, 10, c.labelDistance, gui.labelDistanceSlider,
              gui.labelDistanceValueText, &gui.labelDistanceReset);
    y += kRow;
    SliderRow(page, "TextSize", "Label size", 20, y, 960, 0, 3, c.labelTextSize, gui.textSizeSlider,
              gui.textSizeValueText, &gui.textSizeReset);
    y += kRow + 10;
    Label("LabelMode Caption", page, 20, y, 170, 44, "Names", 22);
    gui.labelModeNumericButton = MakeButton("LabelModeNumeric", page, 190, y + 4, 150, 36, "0 1 2", 20);
    gui.labelModeEnglishButton = MakeButton("LabelModeEnglish", page, 350, y + 4, 150, 36, "C D E", 20);
    gui.labelModeLatinButton = MakeButton("LabelModeLatin", page, 510, y + 4, 150, 36, "Do Re Mi", 20);
    y += kRow;
    Label("Content Caption", page, 20, y, 170, 44, "Content", 22);
    gui.viewContentPitchButton = MakeButton("ViewContentPitch", page, 190, y + 4, 150, 36, "Pitches", 20);
    gui.viewContentRhythmButton = MakeButton("ViewContentRhythm", page, 350, y + 4, 150, 36, "Beats", 20);
    // Runs after the last button is made, because the list points at the stored references and
    // these must already be filled. A button added to this page needs an entry here to get the
    // same caption colour.
    for (const Ref<Button>* b : {&gui.orientationVerticalButton, &gui.orientationHorizontalButton,
                                  &gui.labelModeNumericButton, &gui.labelModeEnglishButton, &gui.labelModeLatinButton,
                                  &gui.viewContentPitchButton, &gui.viewContentRhythmButton})
        DarkCaption(*b);
}

// Controls fill the left column from x = 20 to 510, and two titled groups fill the right one from
// 520 to 980. Below the notes the left rows land at y = 190, 244, 304, 358 and 412.
void BuildPilotTab(CompassGUI& gui, Transform* page) {
    gui.modeSelectGISButton = MakeButton("ModeSelectGIS", page, 20, 12, 230, 40, "Interval systems", 20);
    gui.modeSelectWFButton = MakeButton("ModeSelectWF", page, 260, 12, 230, 40, "Well-formed scales", 20);
    DarkCaption(gui.modeSelectGISButton);
    DarkCaption(gui.modeSelectWFButton);
    gui.headerText = Label("Header", page, 510, 10, 470, 44, "", 22);
    gui.infoText = Label("Info", page, 20, 60, 960, 36, "", 20);
    GameObject* notes = Placed("Notes", page, 20, 96, 960, 90);
    auto* rich = notes->AddComponent<RichText>();
    rich->fontSize = 24;
    rich->color = kTextColour;
    rich->alignment = TextAnchor::UpperLeft;
    // With wrapping off, lines break just where the text itself breaks them. Turning off
    // raycastTarget keeps this large block from catching the pointer.
    rich->enableWordWrapping = false;
    rich->raycastTarget = false;
    gui.notesText = rich;

    float y = 190;
    Label("Transpose Caption", page, 20, y, 150, 44, "Move to", 22);
    gui.transposeMinusButton = MakeButton("TransposeMinus", page, 170, y + 4, 44, 36, "−", 26);
    gui.transposeSlider = MakeSlider("Transpose", page, 226, y + 12, 220, 22);
    gui.transposePlusButton = MakeButton("TransposePlus", page, 458, y + 4, 44, 36, "+", 26);
    y += kRow;
    gui.commonResetButton = MakeButton("CommonReset", page, 20, y + 4, 110, 40, "Reset", 20);
    gui.commonPlayButton = MakeButton("CommonPlay", page, 140, y + 4, 110, 40, "Play", 20);
    gui.commonReverseButton = MakeButton("CommonReverse", page, 260, y + 4, 110, 40, "Flip", 20);
    gui.reverseButtonLabel = gui.commonReverseButton->GetComponentInChildren<TextBase>(true);
    // The button's own caption stays empty, because it carries two labels instead: the word at x =
    // 8 to 88 and the icon at 86 to 116 of its 122 units. The icon can then change without
    // touching the word.
    gui.commonSymmetryButton = MakeButton("CommonSymmetry", page, 380, y + 4, 122, 40, "", 20);
    Label("Symmetry Caption", gui.commonSymmetryButton->transform(), 8, 0, 80, 40, "Mirror", 20);
    gui.commonSymmetryIcon = Label("SymmetryIcon", gui.commonSymmetryButton->transform(), 86, 0, 30, 40, "⇄", 22,
                                   TextAnchor::MiddleCenter);
    for (const Ref<Button>* b : {&gui.commonReverseButton, &gui.commonSymmetryButton}) DarkCaption(*b);
    // The two added labels get their dark colour by hand. The lookup goes by name, so the string
    // must match the one given to Label above; if it differs, the word simply keeps its first
    // colour.
    if (auto* caption = gui.commonSymmetryButton->transform()->Find("Symmetry Caption"))
        caption->gameObject()->GetComponent<TextBase>()->color = kDarkCaptionColour;
    gui.commonSymmetryIcon->color = kDarkCaptionColour;
    y += kRow + 6;
    // Chain or scale: the switch and its caption hide together in the interval-system pilot.
    MyToggle* mode = MakeSwitch("PlayMode", page, 20, y + 4, "Play as a closed scale");
    // Passing true keeps the caption where it is on the page while its parent changes to the
    // switch. The name is the one the kit gives the caption, and nothing happens if no such child
    // is found.
    if (Transform* caption = page->Find("PlayMode Label")) caption->SetParent(mode->transform(), true);
    mode->textOn = "Scale";
    mode->textOff = "Chain";
    mode->startOn = false;
    gui.playModeToggle = mode;
    y += kRow;
    SliderRow(page, "Tempo", "Note length", 20, y, 490, 0, 4, 2, gui.tempoSlider, gui.tempoValueText,
              &gui.tempoResetButton);
    y += kRow;
    // Passing null as the last argument gives this row no reset button, unlike the tempo row
    // above.
    SliderRow(page, "FollowerSize", "Clef size", 20, y, 490, 0, 3, 0.5f, gui.followerSizeSlider,
              gui.followerSizeValueText, nullptr);

    // Positions inside a group count from the group, not from the page. The first group spans y =
    // 190 to 320 and the second 330 to 560, so making either taller means moving the other.
    GameObject* steps = MakeGroup("Panel2WF", page, 520, 190, 460, 130, "Generator steps");
    Transform* s = steps->transform();
    gui.wfRemoveButton = MakeButton("WFRemove", s, 10, 50, 50, 44, "−", 28);
    gui.wfStackSlider = MakeSlider("WFStack", s, 72, 62, 250, 22);
    gui.wfAddButton = MakeButton("WFAdd", s, 334, 50, 50, 44, "+", 28);
    gui.wfStackValueText = Label("WFStackValue", s, 394, 50, 60, 44, "", 24, TextAnchor::MiddleCenter);
    gui.panel2WF = steps;

    GameObject* christo = MakeGroup("PanelChristo", page, 520, 330, 460, 230, "Step word");
    Label("StepWordHelp", christo->transform(), 10, 36, 440, 190,
          "Above the circle: the scale's steps from the root round to it again, each size a letter "
          "(a for the first met, then b, ...). Two letters: a well-formed scale, and the word glows.",
          18, TextAnchor::UpperLeft);
    gui.panelChristo = christo;
}

}  // namespace

// The controller in the room must be set, since the View page reads its values through it. The
// audio pointer is just passed on to the CompassGUI.
CompassGUI* BuildCompassPanel(RoomMenu& menu, const CompassRoom& room, CompassAudio* audio) {
    GameObject* view = AddMenuTab(menu, "View", "ViewTab");
    GameObject* pilot = AddMenuTab(menu, "Pilot", "PilotTab");
    auto* gui = GameObject::Create("CompassGUI")->AddComponent<CompassGUI>();
    gui->controller = room.controller;
    gui->gisSelector = room.gis;
    gui->wfSelector = room.wf;
    gui->compassAudio = audio;
    Transform* contents = menu.contents->transform();
    // Pages are found by name and a missing one is skipped, so the list can be shorter than four.
    // This runs after both AddMenuTab calls so that the new pages can be found.
    for (const char* page : {"IntroTab", "HelpMainCommon", "ViewTab", "PilotTab"})
        if (Transform* t = contents->Find(page)) gui->tabPanels.emplace_back(t->gameObject());
    // Buttons follow the order of the tab list's children, and children without a TabItem are left
    // out. The page list above is filled separately, so equal indices match just as long as both
    // orders agree.
    for (int i = 0; i < menu.tabList->childCount(); ++i)
        if (auto* tab = menu.tabList->GetChild(i)->gameObject()->GetComponent<TabItem>()) gui->tabButtons.push_back(tab->button);
    BuildViewTab(*gui, view->transform(), *room.controller);
    BuildPilotTab(*gui, pilot->transform());
    return gui;
}

}  // namespace museum
