/*
 * Builds the widgets of the chord graph room's menu and hands them to the two components that
 * drive them. For the control panel, one function per tab places buttons, sliders and labels at
 * fixed page coordinates and stores each in a field of the panel, while the graph's renderers,
 * projector and autopilot are copied in from the caller's parts. The Tristan tab is built by a
 * separate call with its own component, picture strip and audio source. No listener is attached
 * here and no slider is given a range, so a control without a matching field would stay inert.
 */
#include "rooms/chordgraph/hypervosk_gui_scene.hpp"

#include <array>

#include "engine/audio/audio_source.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/panels/panel_kit.hpp"
#include "rooms/chordgraph/edge_face_renderer.hpp"
#include "rooms/chordgraph/hypervosk_autopilot.hpp"
#include "rooms/chordgraph/hypervosk_gui.hpp"
#include "rooms/chordgraph/tetraquark_projector.hpp"
#include "rooms/chordgraph/tesseract_view_panel.hpp"
#include "rooms/chordgraph/tristan_demo.hpp"
#include "services/autopilot/rate_row.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;
using namespace museum::panelkit;

namespace {

using Sld = Ref<Slider>;
using Txt = Ref<TextBase>;
using Btn = Ref<Button>;

// Lays out one row from left to right: caption, slider, value, optional reset button. The slider
// takes what is left after the fixed widths and two gaps of 10. At width 480 with a reset button
// that is 480 - 150 - 70 - 70 - 20 = 170; with a null reset it is 240. A width of 310 or less with
// a reset button would leave the slider no room. The value label starts empty, and the sld and txt
// references are overwritten with the new widgets.
void SliderRow(Transform* page, float x, float y, float width, const std::string& name, const std::string& caption,
               Sld& sld, Txt& txt, Btn* reset) {
    const float captionW = 150, valueW = 70, resetW = reset ? 70 : 0;
    const float sliderW = width - captionW - valueW - resetW - 20;
    Label(name + " Caption", page, x, y, captionW, 40, caption, 19);
    sld = MakeSlider(name, page, x + captionW, y + 10, sliderW, 20);
    txt = Label(name + " Value", page, x + captionW + sliderW + 10, y, valueW, 40, "", 19);
    if (reset) *reset = MakeButton(name + " Reset", page, x + width - resetW, y + 3, resetW, 34, "Reset", 16);
}

// Recolours the first text found under the button. An unset button or one without text is silently
// skipped, so this has to be called after the button is created; called earlier it would do
// nothing and leave the caption in its default colour.
void DarkCaption(const Btn& b) {
    if (!b) return;
    if (auto* t = b->GetComponentInChildren<TextBase>(true)) t->color = Color(0.08f, 0.09f, 0.12f, 1);
}

void BuildMovesTab(HyperVoskGUI& g, Transform* p) {
    Label("Chord Caption", p, 20, 10, 90, 44, "Chord", 22);
    g.txtCurrentChord = Label("CurrentChord", p, 110, 10, 330, 44, "", 30);
    Label("Tesseract Caption", p, 450, 10, 110, 44, "Tesseract", 20);
    g.txtCurrentTesseract = Label("CurrentTesseract", p, 560, 10, 60, 44, "", 26);
    // Pairs each panel field's address with its caption, so the loop can both name the button and
    // store it. The captions also form the object names, such as LabelFull.
    const std::array<std::pair<Btn*, const char*>, 4> labels{
        {{&g.btnLabelFull, "Full"}, {&g.btnLabelSimple, "Simple"}, {&g.btnLabelChordName, "Name"}, {&g.btnLabelNone, "None"}}};
    for (std::size_t i = 0; i < labels.size(); ++i)
        *labels[i].first = MakeButton(std::string("Label") + labels[i].second, p, 630 + i * 90.0f, 14, 84, 36,
                                      labels[i].second, 17);
    // Rows are the axes X, Y, Z, W and columns are plus, then minus. The preview table below must
    // keep the same order, because the loop indexes both with the same pair and a swap would put a
    // chord preview beside the wrong direction.
    const std::array<std::array<Btn*, 2>, 4> buttons{{{&g.btnXPlus, &g.btnXMinus},
                                                      {&g.btnYPlus, &g.btnYMinus},
                                                      {&g.btnZPlus, &g.btnZMinus},
                                                      {&g.btnWPlus, &g.btnWMinus}}};
    const std::array<std::array<Txt*, 2>, 4> previews{{{&g.lblXPlus, &g.lblXMinus},
                                                       {&g.lblYPlus, &g.lblYMinus},
                                                       {&g.lblZPlus, &g.lblZMinus},
                                                       {&g.lblWPlus, &g.lblWMinus}}};
    const char* axes = "XYZW";
    for (int a = 0; a < 4; ++a) {
        const float y = 64 + a * 46.0f;
        // Plus goes in the left column and minus 330 units to the right: buttons at x = 20 and
        // 350, previews at 86 and 416.
        for (int s = 0; s < 2; ++s) {
            const std::string dir = std::string(1, axes[a]) + (s == 0 ? "+" : "-");
            *buttons[a][s] = MakeButton("Move" + dir, p, 20 + s * 330.0f, y, 60, 38, dir, 20);
            DarkCaption(*buttons[a][s]);
            *previews[a][s] = Label("Preview" + dir, p, 86 + s * 330.0f, y, 240, 38, "", 19);
        }
    }
    g.btnT1 = MakeButton("SwitchT1", p, 700, 64, 80, 38, "T1", 20);
    g.btnT2 = MakeButton("SwitchT2", p, 790, 64, 80, 38, "T2", 20);
    g.btnT3 = MakeButton("SwitchT3", p, 880, 64, 80, 38, "T3", 20);
    // The banner spans the three switch buttons, from 700 to 960. Its text is a child of it, so
    // showing or hiding the one object stored in the panel covers both. Turning off raycastTarget
    // keeps the image from taking pointer events.
    GameObject* indicator = Placed("SwitchIndicator", p, 700, 110, 260, 34);
    AddImage(indicator, Color(1, 0.85f, 0.35f, 0.9f))->raycastTarget = false;
    Label("SwitchIndicator Text", indicator->transform(), 0, 0, 260, 34, "T switches tesseract here", 17,
          TextAnchor::MiddleCenter)->color = Color(0.1f, 0.1f, 0.1f, 1);
    g.switchIndicatorObject = indicator;

    // The keyboard picture: twelve keys 20 units apart, drawn twice as large; the four voice
    // buttons sit on their keys.
    Transform* piano = MakeGroup("Keyboard", p, 10, 260, 980, 300, "Voices on the keyboard (D F G H)")->transform();
    // Everything parented to this object is measured in unscaled units: the 250 by 60 strip covers
    // 500 by 120 on the page.
    GameObject* keysGo = Placed("Keys", piano, 20, 60, 250, 60);
    AddImage(keysGo, Color(0.45f, 0.45f, 0.48f, 1))->raycastTarget = false;
    keysGo->transform()->setLocalScale(Vector3(2, 2, 1));
    // The first pass makes the white keys and the second the black ones, so the black keys come
    // later among the children. Positions depend on pc alone: key 3 starts at 1 + 3 * 20 = 61 and
    // ends at 79, clear of key 4 at 81.
    for (int pass = 0; pass < 2; ++pass)
        for (int pc = 0; pc < 12; ++pc) {
            const bool white = HyperVoskGUI::isWhiteNote[pc];
            if (white != (pass == 0)) continue;
            GameObject* key = Placed("Key" + std::to_string(pc), keysGo->transform(), 1 + pc * 20.0f, 0, 18, white ? 60 : 34);
            AddImage(key, white ? Color(0.92f, 0.92f, 0.9f, 1) : Color(0.12f, 0.12f, 0.14f, 1))->raycastTarget = false;
        }
    const std::array<Btn*, 4> voices{&g.btnV1, &g.btnV2, &g.btnV3, &g.btnV4};
    // The voice buttons are children of the scaled strip, so they share the keys' units and their
    // 16 units become 32 on the page.
    for (int v = 0; v < 4; ++v) {
        Button* b = MakeButton("Voice" + std::to_string(v + 1), keysGo->transform(), 0, 0, 16, 16, std::to_string(v + 1), 11);
        RectTransform* r = RectTransform::Of(b->gameObject());
        // Anchoring to the left edge at half height means a button changes key by its x alone. The
        // middle of key pc is at 10 + 20 * pc, so key 7 is at 150. All four start at x = 10, on
        // key 0, and stay stacked there until they are moved.
        r->setAnchors({0, 0.5f}, {0, 0.5f});
        r->setAnchoredPosition({10, 0});
        *voices[v] = b;
    }
}

void BuildViewsTab(HyperVoskGUI& g, Transform* p) {
    Label("Views Caption", p, 20, 12, 500, 40, "Tesseracts drawn", 22);
    g.btnViewT1 = MakeButton("ViewT1", p, 20, 60, 120, 44, "T1", 22);
    g.btnViewT2 = MakeButton("ViewT2", p, 150, 60, 120, 44, "T2", 22);
    g.btnViewT3 = MakeButton("ViewT3", p, 280, 60, 120, 44, "T3", 22);
    g.tglViewActiveOnly = MakeCheckBox("ViewActiveOnly", p, 20, 130, "Only the current tesseract", false);
    g.tglShowTetraquarks = MakeCheckBox("ShowTetraquarks", p, 20, 180, "Chords", true);
    g.tglShowEdges = MakeCheckBox("ShowEdges", p, 220, 180, "Edges", true);
    g.btnTopSet = MakeButton("TopSet", p, 20, 240, 180, 44, "Top set", 20);
    g.btnDefaultView = MakeButton("DefaultView", p, 220, 240, 180, 44, "Default view", 20);
}

void BuildLevelsTab(HyperVoskGUI& g, Transform* p) {
    Label("Surfaces Caption", p, 20, 12, 600, 40, "Level cross-sections", 22);
    g.btnLowerTetra = MakeButton("LowerTetra", p, 20, 60, 220, 44, "Lower tetrahedron", 18);
    g.btnOcta = MakeButton("Octa", p, 250, 60, 220, 44, "Octahedron", 18);
    g.btnUpperTetra = MakeButton("UpperTetra", p, 480, 60, 220, 44, "Upper tetrahedron", 18);
    SliderRow(p, 20, 116, 680, "LevelAlpha", "Surface alpha", g.sldLevelAlpha, g.txtLevelAlpha, &g.btnResetLevelAlpha);
    Label("Quarks Caption", p, 20, 180, 600, 40, "Chords by the number of raised voices", 22);
    // The order follows the level number, 0 to 4. With four voices each raised or not, one
    // tesseract has 1, 4, 6, 4 and 1 chords on these levels, which is why levels 1 and 3 carry the
    // names of tetrahedra and level 2 that of the octahedron.
    const std::array<std::pair<Btn*, const char*>, 5> quarks{{{&g.btnQuarksBottom, "0"},
                                                              {&g.btnQuarksLowerTetra, "1"},
                                                              {&g.btnQuarksOcta, "2"},
                                                              {&g.btnQuarksUpperTetra, "3"},
                                                              {&g.btnQuarksTop, "4"}}};
    for (std::size_t i = 0; i < quarks.size(); ++i) {
        *quarks[i].first = MakeButton(std::string("Quarks") + quarks[i].second, p, 20 + i * 110.0f, 228, 100, 44,
                                      quarks[i].second, 20);
        DarkCaption(*quarks[i].first);
    }
    for (Btn* b : {&g.btnLowerTetra, &g.btnOcta, &g.btnUpperTetra}) DarkCaption(*b);
}

// Two columns of rows, each 480 wide, start at x = 10 and x = 510 on a page about 1000 wide. The
// shared y steps by 44 for each row and goes back to 6 for the second column. The left column's
// nine rows end at 398, just above the key hint at 420, so another row there would run into it.
void BuildProjectionTab(HyperVoskGUI& g, Transform* p) {
    const float w = 480;
    float y = 6;
    const std::array<std::tuple<const char*, const char*, Sld*, Txt*, Btn*>, 6> angles{{
        {"AngleXW", "Turn x-w", &g.sldAngleXW, &g.txtAngleXW, &g.btnResetAngleXW},
        {"AngleYW", "Turn y-w", &g.sldAngleYW, &g.txtAngleYW, &g.btnResetAngleYW},
        {"AngleZW", "Turn z-w", &g.sldAngleZW, &g.txtAngleZW, &g.btnResetAngleZW},
        {"AngleXY", "Turn x-y", &g.sldAngleXY, &g.txtAngleXY, &g.btnResetAngleXY},
        {"AngleXZ", "Turn x-z", &g.sldAngleXZ, &g.txtAngleXZ, &g.btnResetAngleXZ},
        {"AngleYZ", "Turn y-z", &g.sldAngleYZ, &g.txtAngleYZ, &g.btnResetAngleYZ},
    }};
    // The table holds pointers to the panel's fields; dereferencing them lets SliderRow store the
    // new slider and label straight into the panel.
    for (const auto& [name, caption, s, t, b] : angles) {
        SliderRow(p, 10, y, w, name, caption, *s, *t, b);
        y += 44;
    }
    SliderRow(p, 10, y, w, "ProjectionFactor", "Depth", g.sldProjectionFactor, g.txtProjectionFactor, &g.btnResetProjectionFactor);
    y += 44;
    SliderRow(p, 10, y, w, "WorldScale", "Scale", g.sldWorldScale, g.txtWorldScale, &g.btnResetWorldScale);
    y += 44;
    SliderRow(p, 10, y, w, "Stretch", "Stretch x", g.sldStretch, g.txtStretch, &g.btnResetStretch);
    y = 6;
    // Rows given nullptr have no reset button, and their sliders are 240 wide instead of 170.
    SliderRow(p, 510, y, w, "EdgeThickness", "Edge width", g.sldEdgeThickness, g.txtEdgeThickness, nullptr);
    y += 44;
    SliderRow(p, 510, y, w, "FaceAlpha", "Face alpha", g.sldFaceAlpha, g.txtFaceAlpha, nullptr);
    y += 44;
    SliderRow(p, 510, y, w, "SphereRadius", "Sphere size", g.sldSphereRadius, g.txtSphereRadius, nullptr);
    y += 44;
    SliderRow(p, 510, y, w, "TetraRadius", "Figure size", g.sldTetraRadius, g.txtTetraRadius, nullptr);
    y += 44;
    SliderRow(p, 510, y, w, "RotationSpeed", "Figure spin", g.sldRotationSpeed, g.txtRotationSpeed, nullptr);
    y += 44;
    SliderRow(p, 510, y, w, "TextSize", "Label size", g.sldTextSize, g.txtTextSize, nullptr);
    y += 44;
    SliderRow(p, 510, y, w, "LabelDist", "Label height", g.sldLabelDist, g.txtLabelDist, &g.btnResetLabelDist);
    y += 44;
    SliderRow(p, 510, y, w, "FollowerSize", "Follower", g.sldFollowerSize, g.txtFollowerSize, &g.btnResetFollowerSize);
    // This is fixed text: changing the keys the panel reads does not change it, so the two must be
    // kept in step. The same goes for the D F G H in the keyboard's heading.
    Label("Spin Caption", p, 10, 420, 980, 40, "Spin: C / V turn x-w, B / N turn y-w, X straightens, Space pauses", 18);
}

void BuildArpeggioTab(HyperVoskGUI& g, Transform* p) {
    Label("Arp Caption", p, 20, 12, 120, 40, "Arpeggio", 22);
    g.btnArpOff = MakeButton("ArpOff", p, 150, 14, 100, 38, "Off", 18);
    g.btnArpOnce = MakeButton("ArpOnce", p, 260, 14, 100, 38, "Once", 18);
    DarkCaption(g.btnArpOff);
    DarkCaption(g.btnArpOnce);
    g.txtArpMode = Label("ArpMode", p, 380, 12, 120, 40, "", 20);
    SliderRow(p, 20, 70, 620, "ArpeggioSpeed", "Notes", g.sldArpeggioSpeed, g.txtArpeggioSpeed, &g.btnResetArpeggioSpeed);
    g.txtConstraintFeedback = Label("ConstraintFeedback", p, 20, 130, 900, 40, "", 22);
}

// All controls of this tab sit under one panel object, so the component can show or hide them
// together through panelAutopilot. The host is passed as well because the rate row needs it
// besides its parent page.
void BuildAutopilotTab(HyperVoskGUI& g, GameObject* host, Transform* p) {
    GameObject* panel = Placed("AutopilotPanel", p, 0, 0, 1000, 560);
    g.panelAutopilot = panel;
    Transform* a = panel->transform();
    g.tglAutopilot = MakeSwitch("Autopilot", a, 20, 14, "Autopilot");
    g.tglSelectionMode = MakeCheckBox("SelectionMode", a, 20, 70, "Alternate selection", false);
    g.txtSelectionMode = Label("SelectionModeText", a, 360, 66, 200, 40, "", 20);
    PlaceRateRow(host, a, 20, 120);
}

}  // namespace

// Needs a valid menu.mainGui, which is used unchecked. The component is added before the tab
// builders run, since they write into its fields. It lives on the menu's main object, and the
// returned pointer only refers to it.
HyperVoskGUI* BuildChordGraphPanel(RoomMenu& menu, const ChordGraphPanelParts& parts) {
    GameObject* host = menu.mainGui;
    GameObject* moves = AddMenuTab(menu, "Moves", "MovesTab");
    GameObject* views = AddMenuTab(menu, "Views", "ViewsTab");
    GameObject* levels = AddMenuTab(menu, "Levels", "LevelsTab");
    GameObject* projection = AddMenuTab(menu, "Projection", "ProjectionTab");
    GameObject* arpeggio = AddMenuTab(menu, "Arpeggio", "ArpeggioTab");
    GameObject* pilot = AddMenuTab(menu, "Autopilot", "AutopilotTab");
    auto* g = host->AddComponent<HyperVoskGUI>();
    // The view buttons' captions in colours that read on the buttons' own tints.
    g->colorViewTextVisible = Color(0.05f, 0.15f, 0.05f, 1);
    g->colorViewTextHidden = Color(0.75f, 0.75f, 0.75f, 1);
    g->tetraquarkRenderer = parts.renderer;
    g->edgeFaceRenderer = parts.lattice;
    g->tetraquarkProjector = parts.projector;
    g->autopilot = parts.autopilot;
    BuildMovesTab(*g, moves->transform());
    BuildViewsTab(*g, views->transform());
    BuildLevelsTab(*g, levels->transform());
    BuildProjectionTab(*g, projection->transform());
    BuildArpeggioTab(*g, arpeggio->transform());
    BuildAutopilotTab(*g, host, pilot->transform());
    return g;
}

// Independent of the chord graph panel: it needs only the menu, and adds its component to the same
// main object.
TristanDemo* BuildTristanDemo(RoomMenu& menu) {
    Transform* p = AddMenuTab(menu, "Tristan", "TristanTab")->transform();
    auto* demo = menu.mainGui->AddComponent<TristanDemo>();
    Label("Tristan Caption", p, 20, 10, 960, 40, "Walks round the Tristan chord (Fm7b5)", 22);
    demo->btnTristanWave = MakeButton("TristanWave", p, 20, 60, 220, 48, "Wave", 20);
    demo->btnTristanProgression = MakeButton("TristanProgression", p, 260, 60, 220, 48, "Progression", 20);
    demo->btnTristanParsimony = MakeButton("TristanParsimony", p, 500, 60, 220, 48, "Parsimony", 20);
    demo->tglNecklaceFree = MakeSwitch("NecklaceFree", p, 20, 130, "Overlap (off: necklace)");
    // The strip: a cube gliding over twelve columns, and three rows naming the chords. The
    // columns' own units (those of the cube's glide) are stretched across the page; the cube
    // and the labels keep their shapes.
    constexpr float kStretch = 1.9f;
    GameObject* strip = Placed("Strip", p, 0, 200, 1000, 330);
    GameObject* centre = CreateUIObject("StripCentre", strip->transform());
    // Hangs the centre from the middle of the strip's top edge, 30 units down, so column positions
    // count left and right from the page's middle.
    RectTransform::Of(centre)->setAnchors({0.5f, 1}, {0.5f, 1});
    RectTransform::Of(centre)->setAnchoredPosition({0, -30});
    centre->transform()->setLocalScale({kStretch, 1, 1});
    // Puts an object on column c. The parent's stretch applies to its position, so a column at x =
    // 100 lands 190 page units from the centre, while the inverse scale cancels the stretch for
    // its own shape and an 80-wide cell stays 80 wide. It also sets y to 0, so any vertical offset
    // has to come from the parent. kColumnX must cover indices 0 to 11.
    auto column = [&](GameObject* go, int c) {
        go->transform()->setLocalScale({1 / kStretch, 1, 1});
        go->transform()->setLocalPosition({tristan::kColumnX[c], 0, 0});
    };
    GameObject* cube = CreateUIObject("FollowerCube", centre->transform());
    RectTransform::Of(cube)->setSizeDelta({24, 24});
    AddImage(cube, Color(1, 0.84f, 0, 1))->raycastTarget = false;
    column(cube, 0);
    demo->followerCube = cube;
    const std::array<std::pair<Ref<GameObject>*, const char*>, 3> rows{
        {{&demo->chordNrParent, "ChordNr"}, {&demo->chordVarnowParent, "ChordVarnow"}, {&demo->chordJazzParent, "ChordJazz"}}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        GameObject* row = CreateUIObject(rows[r].second, centre->transform());
        // Rows lie 50, 100 and 150 units below the cube's line. They keep x = 0 and scale 1, so
        // their cells line up with the columns the cube glides over.
        row->transform()->setLocalPosition({0, -50.0f - 50.0f * r, 0});
        for (int c = 0; c < 12; ++c) {
            // Only the row object is handed to the demo, so a cell has to be reached through its
            // row, by child order or by a name such as ChordNr_0. Keep both when changing this
            // loop. The labels start empty.
            GameObject* cell = CreateUIObject(std::string(rows[r].second) + "_" + std::to_string(c), row->transform());
            RectTransform::Of(cell)->setSizeDelta({80, 40});
            column(cell, c);
            Text* label = AddText(cell, "", 18, TextAnchor::MiddleCenter);
            label->resizeTextForBestFit = true;  // "G#m7b5" in a column's width
            label->resizeTextMinSize = 10;
            label->resizeTextMaxSize = 18;
        }
        *rows[r].first = row;
    }
    auto* source = menu.mainGui->AddComponent<AudioSource>();
    // Keeps the source silent until it is told to play. The clip is given to the demo and not to
    // the source, which has none assigned here.
    source->playOnAwake = false;
    demo->audioSource = source;
    demo->tristanClip = AudioClip::LoadResource("Audio/Tristan/TristanWave");
    return demo;
}

}  // namespace museum
