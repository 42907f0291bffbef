/*
 * Builds the orbifold room's panel: four menu tabs of labels, sliders, switches and buttons, with
 * each widget the panel needs stored in a field of one OrbifoldGUI. BuildOrbifoldPanel makes the
 * tabs, adds the OrbifoldGUI to the menu's main object, hands it the renderer, projector and
 * autopilot, and then lets one builder fill each tab. The builders place things by fixed
 * coordinates and attach almost no behaviour; the panel class works through the stored references.
 * Some areas are only reserved as named, empty objects.
 */
#include "rooms/orbifold/orbifold_gui_scene.hpp"

#include <array>

#include "engine/ui/rect_transform.hpp"
#include "frame/panels/panel_kit.hpp"
#include "services/autopilot/autopilot_buttons.hpp"
#include "services/autopilot/rate_row.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;
using namespace museum::panelkit;

namespace {

// Height of one row. The Display and Autopilot tabs add it to a running y, so a change here moves
// all the rows below.
constexpr float kRow = 46;

// Caption, slider, value and (when asked) a reset button on one row of a column.
struct SliderRow {
    // The parent, x and width are fixed per column, so each call names only what differs from row
    // to row.
    Transform* parent;
    float x, width;
    void operator()(const std::string& name, const std::string& caption, float y, Ref<Slider>& sld,
                    Ref<TextBase>& txt, Ref<Button>* reset) const {
        // The reset pointer does two jobs: null means the row gets no reset button, otherwise the
        // new button is stored through it.
        const SliderRowParts row = MakeSliderRow(name, parent, x, y, width, caption, reset != nullptr);
        sld = row.slider;
        txt = row.value;
        if (reset) *reset = row.reset;
    }
};

void BuildChordsTab(OrbifoldGUI& gui, Transform* page) {
    Label("Chord Caption", page, 20, 10, 90, 44, "Chord", 22);
    gui.txtCurrentState = Label("CurrentState", page, 110, 10, 500, 44, "", 30);
    // The table holds pointers to the panel's fields, so the loop writes each new button straight
    // into its field.
    const std::array<std::pair<Ref<Button>*, const char*>, 4> modes{{{&gui.btnDisplayFull, "Full"},
                                                                     {&gui.btnDisplaySimple, "Simple"},
                                                                     {&gui.btnDisplayChordName, "Name"},
                                                                     {&gui.btnDisplayNone, "None"}}};
    // Buttons are 86 wide at a step of 92, which leaves a gap of 6. The last one starts at 620 + 3
    // * 92 = 896 and ends at 982.
    for (std::size_t i = 0; i < modes.size(); ++i)
        *modes[i].first = MakeButton(std::string("Display") + modes[i].second, page, 620 + i * 92.0f, 14, 86, 36,
                                     modes[i].second, 18);
    SliderRow{page, 20, 470}("TextSize", "Label size", 60, gui.sldTextSize, gui.txtTextSizeVal, nullptr);

    Transform* moves = MakeGroup("Movement", page, 10, 110, 600, 240, "One voice a semitone down or up")->transform();
    // Row is the voice and column the direction, minus before plus, and the label table must have
    // the same shape. RefreshMovePreviews lists the same fields in the same order.
    const std::array<std::array<Ref<Button>*, 2>, 4> buttons{{{&gui.btnN1Minus, &gui.btnN1Plus},
                                                              {&gui.btnN2Minus, &gui.btnN2Plus},
                                                              {&gui.btnN3Minus, &gui.btnN3Plus},
                                                              {&gui.btnN4Minus, &gui.btnN4Plus}}};
    const std::array<std::array<Ref<TextBase>*, 2>, 4> labels{{{&gui.lblN1Minus, &gui.lblN1Plus},
                                                               {&gui.lblN2Minus, &gui.lblN2Plus},
                                                               {&gui.lblN3Minus, &gui.lblN3Plus},
                                                               {&gui.lblN4Minus, &gui.lblN4Plus}}};
    for (int v = 0; v < 4; ++v) {
        const std::string n = "N" + std::to_string(v + 1);
        // Rows start at 40, 88, 136 and 184. The last ends at 224, inside the group's height of
        // 240.
        const float y = 40 + v * 48.0f;
        Label(n + " Caption", moves, 10, y, 80, 40, "Voice " + std::to_string(v + 1), 20);
        *buttons[v][0] = MakeButton(n + "Minus", moves, 95, y + 2, 44, 36, "-", 26);
        *labels[v][0] = Label("lbl" + n + "Minus", moves, 145, y, 200, 40, "", 20);
        *buttons[v][1] = MakeButton(n + "Plus", moves, 345, y + 2, 44, 36, "+", 26);
        *labels[v][1] = Label("lbl" + n + "Plus", moves, 395, y, 200, 40, "", 20);
    }
    for (const auto& row : buttons)
        for (Ref<Button>* b : row) DarkCaption(*b);
    gui.btnC0 = MakeButton("GoToC0", page, 620, 110, 200, 40, "Go to 0 3 6 9", 18);

    // Twelve keys 20 units apart from C, drawn twice as large; the voice markers sit on them.
    Transform* piano = MakeGroup("Piano", page, 10, 360, 980, 210, "Piano")->transform();
    // Laid out at 250 by 60 and then scaled by 2, so it covers 500 by 120. Everything under Keys,
    // the markers included, works in the unscaled units.
    GameObject* keysGo = Placed("Keys", piano, 20, 40, 250, 60);
    AddImage(keysGo, Color(0.45f, 0.45f, 0.48f, 1))->raycastTarget = false;
    keysGo->transform()->setLocalScale(Vector3(2, 2, 1));
    Transform* keys = keysGo->transform();
    for (int pass = 0; pass < 2; ++pass)
        for (int pc = 0; pc < 12; ++pc) {
            const bool white = OrbifoldGUI::_isWhiteNote[pc];
            // The first pass skips the black keys and the second the white ones, so the white keys
            // come first among the children. For pc = 1, pass 0 continues and pass 1 builds the
            // key.
            if (white != (pass == 0)) continue;
            // Each key is 18 wide in a slot of 20, with one unit free on each side. Key 11 runs
            // from 222 to 240.
            GameObject* key = Placed("Key" + std::to_string(pc), keys, 1 + pc * 20.0f, 0, 18, white ? 60 : 34);
            AddImage(key, white ? Color(0.92f, 0.92f, 0.9f, 1) : Color(0.12f, 0.12f, 0.14f, 1))->raycastTarget = false;
        }
    GameObject* markers = CreateUIObject("VoiceMarkers", keys);
    RectTransform::Of(markers)->setAnchors({0, 0.5f}, {0, 0.5f});
    RectTransform::Of(markers)->setSizeDelta({0, 0});
    // Moves the markers' origin to the middle of the C key, 1 + 18 / 2 = 10. RefreshPianoMarkers
    // can then use pc * 20 alone: pitch class 4 lands at 10 + 80 = 90, the centre of the key that
    // runs from 81 to 99.
    RectTransform::Of(markers)->setAnchoredPosition({10, 0});
    const std::array<Color, 4> voiceColours{Color(0.95f, 0.3f, 0.3f, 1), Color(0.3f, 0.85f, 0.4f, 1),
                                            Color(0.3f, 0.55f, 1, 1), Color(0.95f, 0.8f, 0.2f, 1)};
    // Marker k shows note k of the chord, so the colour at index k always belongs to the same
    // voice.
    const std::array<Ref<RectTransform>*, 4> voices{&gui.pianoVoice1, &gui.pianoVoice2, &gui.pianoVoice3,
                                                    &gui.pianoVoice4};
    for (int k = 0; k < 4; ++k) {
        GameObject* m = CreateUIObject("PianoVoice" + std::to_string(k + 1), markers->transform());
        RectTransform* r = RectTransform::Of(m);
        // Anchored like their parent, at the left edge and half height, so the positions set later
        // are plain offsets from the shared origin.
        r->setAnchors({0, 0.5f}, {0, 0.5f});
        r->setSizeDelta({10, 10});
        AddImage(m, voiceColours[k])->raycastTarget = false;
        *voices[k] = r;
    }
    // Only the area is made here, and no field of the panel points to it.
    Placed("PianoVoiceButtons", piano, 540, 40, 430, 160);
}

void BuildDisplayTab(OrbifoldGUI& gui, Transform* page) {
    gui.tglShowNodes = MakeCheckBox("ShowNodes", page, 10, 12, "Chords", true);
    gui.tglShowEdges = MakeCheckBox("ShowEdges", page, 150, 12, "Moves", true);
    gui.tglHoverLabels = MakeCheckBox("HoverLabels", page, 290, 12, "Hover", true);
    // The tab has two columns: this one spans x 10 to 490, and the right one 510 to 990.
    const SliderRow left{page, 10, 480};
    // The first row is left for the three check boxes, so the sliders start at 56. Each block
    // below adds kRow after placing its widgets; inserting a row means adding one more step.
    float y = 10 + kRow;
    left("NCNLabel", "Labels", y, gui.sldNCNLabel, gui.txtNCNLabel, &gui.btnResetNCNLabel);
    y += kRow;
    left("NCNTetra", "Near count", y, gui.sldNCNTetra, gui.txtNCNTetra, &gui.btnResetNCNTetra);
    y += kRow;
    left("NCNPyra", "Far count", y, gui.sldNCNPyra, gui.txtNCNPyra, &gui.btnResetNCNPyra);
    y += kRow;
    Label("Figures Caption", page, 10, y, 130, 40, "Figures", 20);
    gui.btnVisualTypePyramids = MakeButton("VisualTypePyramids", page, 140, y + 3, 150, 34, "Pyramids", 18);
    gui.btnVisualTypeTetraquarks = MakeButton("VisualTypeTetraquarks", page, 300, y + 3, 150, 34, "Spheres", 18);
    y += kRow;
    Label("Metric Caption", page, 10, y, 130, 40, "Distance", 20);
    gui.btnMetricManhattan = MakeButton("MetricManhattan", page, 140, y + 3, 110, 34, "Manhattan", 16);
    gui.btnMetricOptimal = MakeButton("MetricOptimal", page, 255, y + 3, 110, 34, "Optimal", 16);
    gui.txtMetric = Label("Metric", page, 375, y, 120, 40, "", 16);
    DarkCaption(gui.btnMetricManhattan);
    DarkCaption(gui.btnMetricOptimal);
    y += kRow;
    // This row and the two after it pass null, so they get a value label but no reset button.
    left("SphereRadius", "Sphere size", y, gui.sldSphereRadius, gui.txtSphereRadius, nullptr);
    y += kRow;
    left("TetraRadius", "Figure size", y, gui.sldTetraRadius, gui.txtTetraRadius, nullptr);
    y += kRow;
    left("RotationSpeed", "Spin", y, gui.sldRotationSpeed, gui.txtRotationSpeed, nullptr);
    y += kRow;
    left("FollowerSize", "Follower", y, gui.sldFollowerSize, gui.txtFollowerSize, &gui.btnResetFollowerSize);
    // These three sliders move in whole steps only. Each is tested first, since a row may have
    // come back without a slider.
    if (gui.sldNCNLabel) gui.sldNCNLabel->setWholeNumbers(true);
    if (gui.sldNCNTetra) gui.sldNCNTetra->setWholeNumbers(true);
    if (gui.sldNCNPyra) gui.sldNCNPyra->setWholeNumbers(true);

    const SliderRow right{page, 510, 480};
    // The right column has no check boxes above it, so it starts again at 10.
    y = 10;
    right("AngleXW", "Turn x-w", y, gui.sldAngleXW, gui.txtAngleXW, &gui.btnResetAngleXW);
    y += kRow;
    right("AngleYW", "Turn y-w", y, gui.sldAngleYW, gui.txtAngleYW, &gui.btnResetAngleYW);
    y += kRow;
    right("AngleZW", "Turn z-w", y, gui.sldAngleZW, gui.txtAngleZW, &gui.btnResetAngleZW);
    // The angles start at rest, where the sliders already stand, so no change fills these.
    for (auto* t : {&gui.txtAngleXW, &gui.txtAngleYW, &gui.txtAngleZW})
        if (*t) (*t)->text = "0°";
    y += kRow;
    right("ProjectionFactor", "Depth", y, gui.sldProjectionFactor, gui.txtProjectionFactor, &gui.btnResetProjectionFactor);
    y += kRow;
    right("WorldScale", "Scale", y, gui.sldWorldScale, gui.txtWorldScale, &gui.btnResetWorldScale);
    y += kRow;
    // Two rows high, so y must advance by 2 * kRow as well, or the next area would overlap it.
    Placed("RotationButtons", page, 510, y, 480, 2 * kRow);
    y += 2 * kRow;
    Placed("LayoutButtons", page, 510, y, 480, 2 * kRow);
}

void BuildFilterTab(OrbifoldGUI& gui, Transform* page) {
    // On means chord types and off means scale, the same sense as the chordMode argument of
    // SetMode_ChordVsScale.
    gui.tglChordScaleMode = MakeSwitch("ChordScaleMode", page, 10, 12, "Chord types (off: scale)");
    Label("FilterCount Caption", page, 370, 10, 80, 40, "Shown", 20);
    gui.txtFilterCount = Label("FilterCount", page, 450, 10, 80, 40, "", 20);
    gui.tglBypassNCN = MakeCheckBox("BypassNCN", page, 560, 12, "All labels", false);
    gui.btnClearAllPins = MakeButton("ClearAllPins", page, 820, 12, 160, 36, "Clear pins", 18);

    GameObject* scale = MakeGroup("ScaleFilter", page, 10, 60, 600, 510, "Scale");
    Transform* s = scale->transform();
    // The group's CanvasGroup is kept, as this is what SetMode_ChordVsScale passes on to show one
    // filter panel and hide the other.
    gui.panelScaleFilter = scale->GetComponent<CanvasGroup>();
    Label("Root Caption", s, 10, 36, 60, 40, "Root", 20);
    gui.sldRoot = MakeSlider("Root", s, 70, 46, 290, 20);
    gui.txtRootName = Label("RootName", s, 370, 36, 60, 40, "", 22);
    gui.btnCustomScale = MakeButton("CustomScale", s, 440, 39, 150, 34, "Custom", 18);
    gui.txtScaleNotes = Label("ScaleNotes", s, 10, 80, 580, 40, "", 20);
    Placed("ScaleTypeButtons", s, 10, 125, 580, 110);
    Placed("ScaleRing", s, 10, 240, 580, 260);

    // Starts at x 620, beyond the scale group's right edge at 610, so the two groups never share
    // space even though only one is active at a time.
    GameObject* chords = MakeGroup("ChordFilter", page, 620, 60, 370, 510, "Chord types");
    gui.panelChordFilter = chords->GetComponent<CanvasGroup>();
    Placed("ChordFilterList", chords->transform(), 10, 36, 350, 464);
}

void BuildAutopilotTab(OrbifoldGUI& gui, GameObject* host, Transform* page) {
    gui.tglAutopilot = MakeSwitch("Autopilot", page, 10, 12, "Autopilot");
    // Registered with the target object and a method name besides the function itself, unlike the
    // selection switch, whose listener is added in SetupAutopilotSettings.
    gui.tglAutopilot->onValueChanged.AddPersistentListener(&gui, "SetAutopilotActive", &OrbifoldGUI::SetAutopilotActive);

    float y = 60;
    Label("Mode Caption", page, 10, y, 100, 40, "Walk", 20);
    const std::array<std::pair<Ref<Button>*, const char*>, 4> modes{
        {{&gui.btnAutopilotRandomNeighbor, "Any neighbour"},
         {&gui.btnAutopilotRandomFiltered, "One voice"},
         {&gui.btnAutopilotNearestUnvisited, "Voices in turn"},
         {&gui.btnAutopilotCycleVisible, "All shown"}}};
    // Object names carry the index, AutopilotMode0 to AutopilotMode3, so reordering the table
    // renames the buttons. They start at 110, 290, 470 and 650.
    for (std::size_t i = 0; i < modes.size(); ++i)
        *modes[i].first = MakeButton(std::string("AutopilotMode") + std::to_string(i), page, 110 + i * 180.0f, y + 3,
                                     170, 34, modes[i].second, 17);
    y += kRow + 4;
    gui.tglSelectionMode = MakeSwitch("SelectionMode", page, 10, y + 2, "Voice choice");
    gui.txtSelectionMode = Label("SelectionModeText", page, 350, y, 200, 40, "", 20);
    y += kRow + 4;

    // The rate row gets the host as well as the page, because the page alone only says where its
    // widgets go.
    PlaceRateRow(host, page, 10, y);
    y += kRow;

    Label("Redundancy Caption", page, 10, y, 100, 40, "Doubling", 20);
    auto* redundancy = host->AddComponent<RedundancyFilterButtonGroup>();
    // The limit is inclusive: button i stands at index i of the group, and the last one, at
    // k_NoLimit, is captioned "any". The order of creation therefore fixes which index a button
    // has.
    for (int i = 0; i <= RedundancyFilterButtonGroup::k_NoLimit; ++i)
        redundancy->buttons.emplace_back(MakeButton("Redundancy" + std::to_string(i), page, 110 + i * 70.0f, y + 3,
                                                    60, 34, i == RedundancyFilterButtonGroup::k_NoLimit ? "any" : std::to_string(i), 18));
    // The group lives on the same host as the panel but reaches it through this pointer.
    redundancy->target = &gui;
    y += kRow + 14;

    Label("Arp Caption", page, 10, y, 100, 40, "Arpeggio", 20);
    gui.btnArpOff = MakeButton("ArpOff", page, 110, y + 3, 90, 34, "Off", 18);
    gui.btnArpOnce = MakeButton("ArpOnce", page, 210, y + 3, 90, 34, "Once", 18);
    gui.txtArpMode = Label("ArpMode", page, 320, y, 100, 40, "", 20);
    DarkCaption(gui.btnArpOff);
    DarkCaption(gui.btnArpOnce);
    y += kRow;
    SliderRow{page, 10, 560}("ArpeggioSpeed", "Arp speed", y, gui.sldArpeggioSpeed, gui.txtArpeggioSpeed,
                             &gui.btnResetArpeggioSpeed);
    y += kRow;
    // Stays empty until ConstraintWarning writes its message here, and is emptied again after the
    // fade.
    gui.txtConstraintFeedback = Label("ConstraintFeedback", page, 10, y, 900, 40, "", 22);
}

}  // namespace

// Needs a menu whose mainGui exists, since the components are added to it. The returned panel
// belongs to that object; the caller gets a plain pointer.
OrbifoldGUI* BuildOrbifoldPanel(RoomMenu& menu, const OrbifoldPanelParts& parts) {
    GameObject* host = menu.mainGui;
    GameObject* chords = AddMenuTab(menu, "Chords", "ChordsTab");
    GameObject* display = AddMenuTab(menu, "Display", "DisplayTab");
    GameObject* filter = AddMenuTab(menu, "Filter", "FilterTab");
    GameObject* pilot = AddMenuTab(menu, "Autopilot", "AutopilotTab");
    // The component is added while its fields are still empty and the builders fill them
    // afterwards, so code that runs inside AddComponent finds no widgets yet.
    auto* gui = host->AddComponent<OrbifoldGUI>();
    gui->orbifoldRenderer = parts.renderer;
    gui->orbifoldProjector = parts.projector;
    gui->autopilot = parts.autopilot;
    BuildChordsTab(*gui, chords->transform());
    BuildDisplayTab(*gui, display->transform());
    BuildFilterTab(*gui, filter->transform());
    BuildAutopilotTab(*gui, host, pilot->transform());
    // The link goes both ways: the panel drives the autopilot, and the autopilot gets the panel as
    // its redundancy target. A room without an autopilot still gets the full panel.
    if (parts.autopilot) parts.autopilot->redundancyTarget = gui;
    return gui;
}

}  // namespace museum
