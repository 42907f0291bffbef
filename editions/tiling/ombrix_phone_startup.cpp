/*
 * Sets the edition's scene up in two steps: Awake fixes the screen orientation, and Start then
 * does the rest in a set order. Both do nothing when the active scene is not the edition's. Start
 * fills full3DButton from the room's panel before it grays and relabels that button, as both steps
 * read the field. A missing panel, button, label, work player or quality level leads to a warning
 * or a skipped step, and the remaining steps still run.
 */
#include "editions/tiling/ombrix_phone_startup.hpp"

#include <algorithm>
#include <cctype>

#include "editions/tiling/ombrix_bootstrap.hpp"
#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/system_info.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "rooms/tilings/penrose/panel/main_gui.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"

namespace museum {

using namespace engine;
using RizezOvorido::RizezOvoridoMainGUI;
using RizezOvorido::RizezOvoridoWorkPlayer;

namespace {

// Gives the log a readable word for the orientation; a value outside the listed cases falls
// through to "Unknown".
const char* OrientationName(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
        case ScreenOrientation::AutoRotation: return "AutoRotation";
    }
    return "Unknown";
}

// True for an empty string too, since all_of holds on an empty range. The unsigned char parameter
// matters: isspace is undefined for negative values, which a plain char can hold for non-ASCII
// bytes.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void OmbrixPhoneStartup::Awake() {
    if (ombrix::ActiveSceneIsEdition()) LockPortrait();
}

void OmbrixPhoneStartup::LockPortrait() {
    // With the flag off, the screen's rotation settings stay as they were.
    if (!lockPortrait) return;
    // The allowed directions are narrowed to upright portrait before the orientation itself is
    // set.
    Screen::setAutorotateToLandscapeLeft(false);
    Screen::setAutorotateToLandscapeRight(false);
    Screen::setAutorotateToPortraitUpsideDown(false);
    Screen::setAutorotateToPortrait(true);
    Screen::setOrientation(ScreenOrientation::Portrait);
}

void OmbrixPhoneStartup::Start() {
    if (!ombrix::ActiveSceneIsEdition()) return;
    // Comes before the log line, so that the logged level is the one finally in use.
    ApplyPhoneQuality();
    LogRenderSetup();
    // The panel is looked for even when full3DButton is already wired, so the warning below can
    // appear in that case as well; the panel's own button is taken just when the field is empty.
    RizezOvoridoMainGUI* gui = RizezOvoridoMainGUI::Instance();
    if (!gui) gui = FindObjectOfType<RizezOvoridoMainGUI>();
    if (!gui)
        Debug::LogWarning("[OmbrixPhoneStartup] No RizezOvoridoMainGUI found — only the fields wired here are grayed.",
                          this);
    else if (!full3DButton)
        full3DButton = gui->spatialFull3DButton.get();
    Gray(full3DButton ? full3DButton->gameObject() : nullptr);
    for (auto& control : extraControlsToGray)
        if (GameObject* go = control.get()) Gray(go);
    // Must follow the lookup above: without a usable label it searches under full3DButton.
    WriteVrOnly();
    if (auto* work = FindObjectOfType<RizezOvoridoWorkPlayer>()) work->SetSpatialMode(phoneDefaultSpatialMode);
    else Debug::LogWarning("[OmbrixPhoneStartup] No RizezOvoridoWorkPlayer found — spatial mode not set.", this);
}

void OmbrixPhoneStartup::ApplyPhoneQuality() {
    if (Blank(phoneQualityLevelName)) return;
    // A negative index means that no level has this name; the current level then stays, with a
    // warning.
    const int index = QualitySettings::IndexOf(phoneQualityLevelName);
    if (index < 0) {
        Debug::LogWarning("[OmbrixPhoneStartup] Quality level '" + phoneQualityLevelName + "' does not exist: level kept.",
                          this);
        return;
    }
    // Setting the level is skipped when it is already current: with index 2 and level 2, nothing
    // is called.
    if (index != QualitySettings::qualityLevel()) QualitySettings::setQualityLevel(index);
}

void OmbrixPhoneStartup::LogRenderSetup() {
    const auto sky = RenderSettings::skybox();
    Debug::Log(Format("[OmbrixPhoneStartup] Quality '{0}' (level {1}), render pipeline '{2}', colour space {3}, "
                      "graphics API {4}, {5}, screen {6}x{7} @ {8:0} dpi, orientation {9}, skybox '{10}'.",
                      QualitySettings::levelName(), QualitySettings::qualityLevel(), SystemInfo::renderPipeline(),
                      SystemInfo::colorSpace(), SystemInfo::graphicsDeviceType(), SystemInfo::graphicsDeviceName(),
                      Screen::width(), Screen::height(), Screen::dpi(), OrientationName(Screen::orientation()),
                      sky ? sky->name() : std::string("none")),
               this);
}

// Makes the control unresponsive and dims it, reusing a CanvasGroup that is already there. Alpha
// is assigned, not multiplied, so a control grayed twice (the button listed among the extras too)
// ends at 0.5 and not at 0.25. Null is accepted and ignored.
void OmbrixPhoneStartup::Gray(GameObject* control) {
    if (!control) return;
    if (auto* selectable = control->GetComponent<ui::Selectable>()) selectable->setInteractable(false);
    auto* group = control->GetComponent<ui::CanvasGroup>();
    if (!group) group = control->AddComponent<ui::CanvasGroup>();
    group->interactable = false;
    group->alpha = grayedAlpha;
}

void OmbrixPhoneStartup::WriteVrOnly() {
    // A dynamic_cast of a null pointer gives null, so an empty label and one of another kind both
    // fall through to the search under the button.
    if (auto* rich = dynamic_cast<ui::RichText*>(full3DLabel.get())) {
        rich->text = vrOnlyText;
        return;
    }
    if (auto* plain = dynamic_cast<ui::Text*>(full3DLabel.get())) {
        plain->text = vrOnlyText;
        return;
    }
    ui::Button* button = full3DButton.get();
    if (!button) return;
    // A rich text anywhere under the button is preferred to a plain one; with neither, the caption
    // stays as it is.
    if (auto* rich = button->GetComponentInChildren<ui::RichText>(true)) rich->text = vrOnlyText;
    else if (auto* plain = button->GetComponentInChildren<ui::Text>(true)) plain->text = vrOnlyText;
}

}  // namespace museum
