/*
 * Fills the places on the Orbifold room's tabs with buttons, hints and the scale ring, and ties
 * them to the panel. One entry call runs four placers in turn; a placer asks Slot for its place by
 * path and skips that block, after a warning, when the place isn't there, so the rest is still
 * built. Controls reach the panel through a listener, through a pointer stored in one of its
 * fields, or through a component on the button itself. Two small components go on working each
 * frame afterwards, one on the ring and one on an object of its own.
 */
#include "rooms/orbifold/orbifold_scene_filters.hpp"

#include <array>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/rect_transform.hpp"
#include "rooms/orbifold/orbifold_panel_buttons.hpp"
#include "frame/panels/panel_kit.hpp"
#include "rooms/orbifold/state_ring.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;
using namespace museum::panelkit;

const char* ChordTypeCaption(ChordType t) {
    switch (t) {
        case ChordType::Other: return "Other";
        case ChordType::Major: return "Major";
        case ChordType::Minor: return "Minor";
        case ChordType::Augmented: return "Augmented";
        case ChordType::Dom7: return "Dominant 7";
        case ChordType::Maj7: return "Major 7";
        case ChordType::MinMaj7: return "Minor-major 7";
        case ChordType::Min7: return "Minor 7";
        case ChordType::Dim7: return "Diminished 7";
        case ChordType::HalfDim: return "Half-dim. 7";
        case ChordType::AugMaj7: return "Aug. major 7";
        case ChordType::Aug7: return "Augmented 7";
        case ChordType::PureTritone: return "Tritone pair";
        case ChordType::PureNotes: return "One note";
        case ChordType::AnyMajor: return "Has major";
        case ChordType::AnyMinor: return "Has minor";
        case ChordType::PureMajor: return "Major, root x2";
        case ChordType::PureMinor: return "Minor, root x2";
        case ChordType::PureAug: return "Aug., one x2";
    }
    // Reached only by a value outside the enumeration, such as 19 cast to ChordType. The switch
    // has no default, so a compiler can warn when a new enumerator has no caption.
    return "Other";
}

const char* ScaleTypeCaption(ScaleType t) {
    switch (t) {
        case ScaleType::Chromatic: return "Chromatic";
        case ScaleType::Diatonic: return "Diatonic";
        case ScaleType::WholeTone: return "Whole tone";
        case ScaleType::Hexatonic: return "Hexatonic";
        case ScaleType::Pentatonic: return "Pentatonic";
        case ScaleType::PentaMin: return "Penta minor";
        case ScaleType::Octatonic: return "Octatonic";
        case ScaleType::HarmonicMinor: return "Harm. minor";
        case ScaleType::HalfWhole: return "Half-whole";
    }
    return "Chromatic";
}

namespace {

// Keeps the ring widget's number labels in front of the menu they sit on: the flat menu is one
// transparent item of its canvas, and a label further from the screen's centre would be drawn
// before it and so vanish under it.
class LabelsAboveCanvas : public Component {
public:
    // Repeated each frame, so a label that is added or reset later is raised too. An order of 1 or
    // more is left as it is.
    void LateUpdate() override {
        for (TextMesh* t : GetComponentsInChildren<TextMesh>(true))
            if (t->sortingOrder < 1) t->sortingOrder = 1;
    }
};

// The panel sits on the menu, which the visitor closes: its per-frame step (the L key, the
// layout toggle's dimming, the cube's automatic rotation) goes on from here while it is hidden.
class PanelStepWhileHidden : public Component {
public:
    Ref<OrbifoldGUI> gui;
    void Update() override {
        // The panel must have started, and must be hidden or disabled: while it is active its own
        // Update runs, and a call from here would make it step twice in one frame.
        if (OrbifoldGUI* g = gui.get(); g && g->_started && !g->isActiveAndEnabled()) g->Update();
    }
};

// Returns null both when the menu has no contents and when the path isn't found, so callers test
// the result before they build on it. The warning names the path, which helps when a tab's place
// is renamed on one side only.
Transform* Slot(RoomMenu& menu, const std::string& path) {
    Transform* t = menu.contents ? menu.contents->transform()->Find(path) : nullptr;
    if (!t) Debug::LogWarning("[OrbifoldScene] panel place not found: " + path);
    return t;
}

// Accepts a null button and a button without text, and then does nothing.
void CaptionColour(Button* b, const Color& c) {
    if (auto* t = b ? b->GetComponentInChildren<TextBase>(true) : nullptr) t->color = c;
}

// A button whose own image shows the on/off colour of a filter item or scale-type button;
// the pointer's hover and press show on a strip along its lower edge.
Button* FilterButton(const std::string& name, Transform* parent, float x, float y, float w, float h,
                     const std::string& caption) {
    // The new strip takes over as targetGraphic, so the hover and press tints don't overwrite the
    // on/off colour on the button's own image. It ignores raycasts, leaving the pointer to the
    // button beneath. For h = 36 it covers the rows from 32 to 36.
    Button* b = MakeButton(name, parent, x, y, w, h, caption, 16);
    GameObject* edge = Placed("Edge", b->transform(), 0, h - 4, w, 4);
    Image* strip = AddImage(edge, Color(1, 1, 1, 1));
    strip->raycastTarget = false;
    b->targetGraphic = strip;
    return b;
}

// `ring` is an output: it is set only when the "ScaleRing" place exists, and otherwise keeps the
// caller's value.
void PlaceScaleControls(OrbifoldGUI& gui, RoomMenu& menu, Orbifold::MiniOstrel*& ring) {
    if (Transform* row = Slot(menu, "FilterTab/ScaleFilter/ScaleTypeButtons")) {
        constexpr int perRow = 5;
        constexpr float w = 110, h = 46, gap = 7;
        // Relies on the scale types running without gaps from 0 to HalfWhole, the last one. Five
        // fit in a row: i = 7 gives column 2, row 1, so x = 2 * 117 = 234 and y = 1 * 58 = 58.
        for (int i = 0; i <= static_cast<int>(ScaleType::HalfWhole); ++i) {
            const auto t = static_cast<ScaleType>(i);
            Button* b = FilterButton(std::string("Scale") + OrbifoldGUI::ScaleTypeName(t), row,
                                     (i % perRow) * (w + gap), (i / perRow) * (h + 12), w, h, ScaleTypeCaption(t));
            b->gameObject()->AddComponent<Orbifold::ScaleTypeButton>()->scaleType = t;
        }
    }
    if (Transform* place = Slot(menu, "FilterTab/ScaleFilter/ScaleRing")) {
        Label("ScaleRing Hint", place, 0, 0, 190, 150,
              "Click a ball to choose the root; in a custom scale, to take its note out or back in.", 16,
              TextAnchor::UpperLeft);
        Button* exit = MakeButton("ExitCustomMode", place, 0, 170, 170, 40, "Leave custom", 17);
        exit->onClick.AddPersistentListener(&gui, "ExitCustomMode", &OrbifoldGUI::ExitCustomMode);
        ring = BuildStateRing(place, 250);
        ring->gameObject()->setName("MiniOstrel");
        ring->gameObject()->AddComponent<LabelsAboveCanvas>();
        RectTransform* r = RectTransform::Of(ring->gameObject());
        r->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // The hint on the left is 190 wide. Moving the ring half of that, 95, right of the centre
        // puts it in the middle of the space that remains: in a place 500 wide, at 250 + 95 = 345,
        // midway between 190 and 500.
        r->setAnchoredPosition({95, 0});
        gui.miniOstrel = ring;
    }
    // This switch isn't built here; it is bound only if the panel already holds one, whether or
    // not the two places above were found.
    if (gui.tglChordScaleMode)
        gui.tglChordScaleMode->onValueChanged.AddPersistentListener(&gui, "SetMode_ChordVsScale",
                                                                    &OrbifoldGUI::SetMode_ChordVsScale);
}

void PlaceChordFilterList(OrbifoldGUI& gui, RoomMenu& menu) {
    Transform* list = Slot(menu, "FilterTab/ChordFilter/ChordFilterList");
    if (!list) return;
    // The group holds the items as its children; the three action buttons sit beside it.
    GameObject* items = Placed("ChordFilterItems", list, 0, 0, 350, 410);
    auto* group = items->AddComponent<Orbifold::ChordFilterGroup>();
    constexpr float w = 170, h = 36, gap = 5;
    // Two columns, filled row by row in enumeration order. The 19th item (i = 18) stands in row 9
    // at y = 9 * 41 = 369 and ends at 405, inside the group's height of 410 and above the action
    // buttons at 420. More than 20 types would run into those buttons.
    for (int i = 0; i < kChordTypeCount; ++i) {
        const auto t = static_cast<ChordType>(i);
        Button* b = FilterButton(std::string("Chord") + ChordTypeName(t), items->transform(), (i % 2) * (w + 10),
                                 (i / 2) * (h + gap), w, h, ChordTypeCaption(t));
        b->gameObject()->AddComponent<Orbifold::ChordFilterItem>()->chordType = t;
    }
    // "All" and "None" call the group, which holds the items, while "Clear" goes to the panel.
    Button* all = MakeButton("SelectAll", list, 0, 420, 110, 40, "All", 17);
    all->onClick.AddPersistentListener(group, "SelectAll", &Orbifold::ChordFilterGroup::SelectAll);
    Button* none = MakeButton("SelectNone", list, 120, 420, 110, 40, "None", 17);
    none->onClick.AddPersistentListener(group, "SelectNone", &Orbifold::ChordFilterGroup::SelectNone);
    Button* clear = MakeButton("ClearChordFilter", list, 240, 420, 110, 40, "Clear", 17);
    clear->onClick.AddPersistentListener(&gui, "ClearChordFilter", &OrbifoldGUI::ClearChordFilter);
}

void PlacePianoButtons(RoomMenu& menu) {
    Transform* place = Slot(menu, "ChordsTab/Piano/PianoVoiceButtons");
    if (!place) return;
    for (int v = 1; v <= 4; ++v) {
        // The voice comes from the parent's last digit, the direction from a minus in the name.
        Transform* voice = Placed("Voice" + std::to_string(v), place, (v - 1) * 107.0f, 0, 100, 160)->transform();
        Label("Caption", voice, 0, 0, 100, 36, "Voice " + std::to_string(v), 18, TextAnchor::MiddleCenter);
        Button* up = MakeButton("Key+", voice, 15, 40, 70, 52, "+", 28);
        Button* down = MakeButton("Key-", voice, 15, 100, 70, 52, "-", 28);
        // The components are given no voice or direction here, so the object names are part of the
        // behaviour: "Key-" under "Voice3" stands for voice 3, down. Rename them only together
        // with the code that reads them.
        up->gameObject()->AddComponent<Orbifold::PianoVoiceButton>();
        down->gameObject()->AddComponent<Orbifold::PianoVoiceButton>();
    }
}

void PlaceViewButtons(OrbifoldGUI& gui, RoomMenu& menu) {
    if (Transform* place = Slot(menu, "DisplayTab/RotationButtons")) {
        struct Spec {
            Ref<Button>* field;
            const char* name;
            const char* caption;
        };
        // Each entry pairs a panel field with its button's name and caption, so the loop can store
        // the new button straight into the right field. No listener is added here.
        const std::array<Spec, 7> specs{{{&gui.btnRotXWM, "RotXWM", "x-w -"},
                                         {&gui.btnRotXWP, "RotXWP", "x-w +"},
                                         {&gui.btnRotYWM, "RotYWM", "y-w -"},
                                         {&gui.btnRotYWP, "RotYWP", "y-w +"},
                                         {&gui.btnRotZWM, "RotZWM", "z-w -"},
                                         {&gui.btnRotZWP, "RotZWP", "z-w +"},
                                         {&gui.btnRotPause, "RotPause", "Pause"}}};
        for (std::size_t i = 0; i < specs.size(); ++i) {
            // The row comes from an integer division, which must happen before the multiplication
            // by 46.0f. "Pause", i = 6, gets x = 2 * 120 = 240 and y = 1 * 46 = 46.
            const float x = (i % 4) * 120.0f, y = (i / 4) * 46.0f;
            *specs[i].field = MakeButton(specs[i].name, place, x, y + 3, 112, 38, specs[i].caption, 18);
        }
    }
    if (Transform* place = Slot(menu, "DisplayTab/LayoutButtons")) {
        const Color dark(0.08f, 0.09f, 0.12f, 1);
        // The caption names the layout that a click leads to; it fits the start of the room, where
        // the cube is active.
        Button* toggle = MakeButton("LayoutToggle", place, 0, 3, 230, 38, "Switch to Ring", 18);
        // The layout buttons are tinted white and grey by the panel: dark captions read on both.
        toggle->GetComponent<Image>()->color = OrbifoldGUI::_layoutBtnNormalColor;
        CaptionColour(toggle, dark);
        gui.btnLayoutToggle = toggle;
        gui.txtLayoutToggle = toggle->GetComponentInChildren<TextBase>(true);
        gui.btnLayoutCube = MakeButton("LayoutCube", place, 240, 3, 115, 38, "Cube", 18);
        gui.btnLayoutRing = MakeButton("LayoutRing", place, 365, 3, 115, 38, "Ring", 18);
        CaptionColour(gui.btnLayoutCube.get(), dark);
        CaptionColour(gui.btnLayoutRing.get(), dark);
        Label("Layout Hint", place, 0, 48, 480, 40, "L on the keyboard switches too.", 16);
    }
}

}  // namespace

// Returns null when the ring's place is missing, so the caller has to check. Call it once per
// panel: a second call would add the listeners and the step object again.
Orbifold::MiniOstrel* PlaceOrbifoldFilterControls(OrbifoldGUI& gui, RoomMenu& menu) {
    Orbifold::MiniOstrel* ring = nullptr;
    PlaceScaleControls(gui, menu, ring);
    PlaceChordFilterList(gui, menu);
    PlacePianoButtons(menu);
    PlaceViewButtons(gui, menu);
    // Created as an object of its own, not under the menu, so hiding the menu doesn't stop it.
    GameObject::Create("OrbifoldPanelStep")->AddComponent<PanelStepWhileHidden>()->gui = &gui;
    return ring;
}

}  // namespace museum
