/*
 * Builds the main page of the tilings menu in code and stores each control in the panel component,
 * which later reads and drives them. Two columns of groups sit under a tab bar, and small local
 * helpers give the buttons and slider rows a common look. Groups or strips that suit only one
 * tiling are registered in the panel's lists, so that they can be shown or hidden as a unit. The
 * Penrose and hat pages are built last, into the same component.
 */
#include "rooms/tilings/penrose/panel/main_gui_panel.hpp"

#include "frame/panels/panel_kit.hpp"
#include "rooms/tilings/penrose/panel/main_gui.hpp"
#include "rooms/tilings/penrose/panel/preset_button.hpp"

namespace museum::RizezOvorido {

using namespace engine;
using namespace museum::panelkit;

namespace {

// A row starts 10 from the group's left edge, so 465 of 485 leaves the same margin of 10 on the
// right.
constexpr float kColumnW = 485, kRowW = 465;

// A button whose highlight (on or off) is a light colour, so its caption is dark.
ui::Button* HighlightButton(const std::string& name, Transform* parent, float x, float y, float w,
                            const std::string& caption) {
    ui::Button* b = MakeButton(name, parent, x, y, w, 40, caption, 18);
    DarkCaption(b);
    return b;
}

// One slider row, wired into the panel's three fields; `parent` is the group, or a hideable
// strip inside it.
void Row(const std::string& name, Transform* parent, float y, const std::string& caption,
         Ref<ui::Slider>& slider, Ref<ui::Button>& reset, Ref<ui::TextBase>& value) {
    // The three references are the panel's own fields; assigning them here is what lets the panel
    // reach the new controls.
    const SliderRowParts row = MakeSliderRow(name, parent, 10, y, kRowW, caption, true);
    slider = row.slider;
    reset = row.reset;
    value = row.value;
}

}  // namespace

// Returns the component that holds all the wiring. It sits on an object of its own, not on the
// page, so hiding the page does not stop it.
RizezOvoridoMainGUI* BuildRizezOvoridoPanel(RoomMenu& menu) {
    GameObject* pageObject = AddMenuTab(menu, kTilingsTabLabel, kTilingsTabName);
    Transform* page = pageObject->transform();
    // The panel's component runs while its page is hidden: it follows the tilings and reports
    // the activity every frame.
    auto* gui = GameObject::Create("RizezOvoridoMainGUI")->AddComponent<RizezOvoridoMainGUI>();

    // Tab bar.
    Transform* bar = Placed("TabBar", page, 10, 6, 980, 44)->transform();
    gui->penroseTabButton = MakeButton("PenroseTabButton", bar, 0, 0, 170, 40, "Penrose tiling", 20);
    gui->hatTabButton = MakeButton("HatTabButton", bar, 180, 0, 170, 40, "Hat tiling", 20);
    // 810 + 170 = 980, the width of the bar, so this button ends flush with its right edge.
    gui->resetViewButton = MakeButton("ResetViewButton", bar, 810, 0, 170, 40, "Reset View", 20);

    // Left column: projection, covering and size; the Penrose relief or the hat's view.
    Transform* projection = MakeGroup("Projection", page, 10, 58, kColumnW, 190, "Projection")->transform();
    // Four buttons of 110 at steps of 117 leave gaps of 7 and end at 471, inside the 485 of the
    // group.
    gui->projectionPlaneVerticalButton = HighlightButton("ProjectionPlaneVertical", projection, 10, 34, 110, "Wall");
    gui->projectionPlaneButton = HighlightButton("ProjectionPlane", projection, 127, 34, 110, "Floor");
    gui->projectionCylinderButton = HighlightButton("ProjectionCylinder", projection, 244, 34, 110, "Cylinder");
    gui->projectionSphereButton = HighlightButton("ProjectionSphere", projection, 361, 34, 110, "Dome");
    // Covering gets a strip of its own so that it can be hidden without the buttons above or the
    // size row below. The strip carries the offset of 88, so the row inside it starts at 0.
    GameObject* coveringGroup = Placed("CoveringGroup", projection, 0, 88, kColumnW, 44);
    Row("Covering", coveringGroup->transform(), 0, "Covering", gui->coveringSlider, gui->coveringResetButton,
        gui->coveringValueText);
    Row("ModelSize", projection, 136, "Size", gui->modelSizeSlider, gui->modelSizeResetButton,
        gui->modelSizeValueText);

    // Shares its position and size with the hat group below, so only one of the two should be
    // active at a time.
    GameObject* perspective = MakeGroup("Perspective", page, 10, 256, kColumnW, 140, "Relief (Penrose)");
    gui->mainPerspectivePanel = perspective;
    // Three buttons of 148 at steps of 156 leave gaps of 8 and end at 470.
    gui->mode2DButton = HighlightButton("Mode2D", perspective->transform(), 10, 34, 148, "Flat");
    gui->mode3DButton = HighlightButton("Mode3D", perspective->transform(), 166, 34, 148, "Relief");
    gui->mode3DInverseButton = HighlightButton("Mode3DInverse", perspective->transform(), 322, 34, 148, "Inverted");
    Row("Depth", perspective->transform(), 88, "Depth", gui->depthSlider, gui->depthResetButton,
        gui->depthValueText);

    GameObject* hatView = MakeGroup("HatView", page, 10, 256, kColumnW, 140, "Hat");
    gui->hatOnlyPanels.push_back(hatView);
    Row("HatDepth", hatView->transform(), 38, "Depth", gui->hatDepthSlider, gui->hatDepthResetButton,
        gui->hatDepthValueText);
    Row("HueShiftHat", hatView->transform(), 88, "Hue", gui->hueShiftHatSlider, gui->hueShiftHatResetButton,
        gui->hueShiftHatValueText);
    // The page starts in its Penrose state. The group is switched off only after its rows are
    // built and stored.
    hatView->SetActive(false);

    // Groups are stacked with a gap of 8: the one above starts at 256 and is 140 high, so this one
    // starts at 404.
    Transform* sound = MakeGroup("Sound", page, 10, 404, kColumnW, 90, "Sound")->transform();
    gui->spatialStereoMixButton = HighlightButton("SpatialStereoMix", sound, 10, 36, 148, "Stereo mix");
    gui->spatialStereoButton = HighlightButton("SpatialStereo", sound, 166, 36, 148, "Spatial stereo");
    gui->spatialFull3DButton = HighlightButton("SpatialFull3D", sound, 322, 36, 148, "Full 3D");

    // Right column: the lights, the Penrose tiles' hues.
    Transform* light = MakeGroup("Light", page, 505, 58, kColumnW, 190, "Light")->transform();
    Row("LightIntensity", light, 38, "Intensity", gui->lightIntensitySlider, gui->lightIntensityResetButton,
        gui->lightIntensityValueText);
    // A separate strip, as for the covering, so the direction row can go while intensity and ball
    // lights stay.
    GameObject* yawGroup = Placed("LightYawGroup", light, 0, 88, kColumnW, 44);
    Row("LightYaw", yawGroup->transform(), 0, "Direction", gui->lightYawSlider, gui->lightYawResetButton,
        gui->lightYawValueText);
    Row("FollowerLight", light, 136, "Ball lights", gui->followerLightSlider, gui->followerLightResetButton,
        gui->followerLightValueText);

    // The column starts at 505, which is 10 + 485 plus a gap of 10, and ends at 990, level with
    // the tab bar.
    GameObject* colours = MakeGroup("Colours", page, 505, 256, kColumnW, 140, "Colours (Penrose)");
    gui->penroseOnlyPanels.push_back(colours);
    Row("HueViolet", colours->transform(), 38, "Thick tiles", gui->hueVioletSlider, gui->hueVioletResetButton,
        gui->hueVioletValueText);
    Row("HueGreen", colours->transform(), 88, "Thin tiles", gui->hueGreenSlider, gui->hueGreenResetButton,
        gui->hueGreenValueText);

    // Below them, the five view presets.
    BuildPresetButtons(page, 505, 404, kColumnW);

    // Holds the strips, not their groups. The neighbouring rows have fixed positions, so hiding a
    // strip leaves its space empty and nothing moves up.
    gui->hideWhenHat = {coveringGroup, yawGroup};
    // Both calls fill further fields of the same component, so the caller receives it with all
    // three pages built.
    BuildRizezOvoridoPenroseTab(menu, *gui);
    BuildRizezOvoridoHatTab(menu, *gui);
    return gui;
}

}  // namespace museum::RizezOvorido
