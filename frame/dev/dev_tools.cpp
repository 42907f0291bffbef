/*
 * Builds and feeds the on-screen developer text and carries out a tester's switches.
 * DebugTextScript writes its label in Update and TextBackdrop reacts in LateUpdate, so the panel
 * is judged by the text already written that frame. The key labels also only mirror shared flags,
 * while the scene switcher and the test switches work the other way, loading scenes or leaving
 * requests in Vodavi. A label or panel that is not assigned loses its own output and nothing else.
 */
#include "frame/dev/dev_tools.hpp"

#include <cmath>

#include "engine/base/format.hpp"
#include "engine/base/resources.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/render/text_anchor.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "frame/laser/laser_input_module.hpp"
#include "frame/mode/vr_mode_detector.hpp"
#include "frame/mode/xr_force_init.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/records/vodavi_voices.hpp"

namespace museum {

using namespace engine;

// The negated test in the guard also catches a NaN frame time, which a plain "dt <= 0" would let
// through.
int DebugTextScript::RoundedFps(float dt) {
    // A frame without measured time has no rate to show.
    if (!(dt > 0.0f)) return 0;
    // Works in tens: a frame of 0.016 s is 62.5 per second, or 6.25 tens, which rounds up to 7 and
    // shows as 70.
    const double fps = 1.0 / static_cast<double>(dt);
    // A minute frame time gives a rate too large for int, and that conversion would be undefined,
    // so such rates also read as 0.
    if (fps > 1e8) return 0;
    return static_cast<int>(std::ceil(fps / 10.0)) * 10;
}

std::string DebugTextScript::Compose(float dt) {
    std::string s = "**DEBUG ** : ->Small Menu to Exit \n\n";
    s += SceneManager::GetActiveScene().name() + " - ";
    s += "FPS: " + ToString(RoundedFps(dt)) + " - \n";
    s += "Time: " + ToString(static_cast<double>(Time::time()), "000.00") + " - ";
    s += Now("HH:mm:ss") + "\n\n";
    // Slots are shown in index order, and those holding only white space are left out so they take
    // up no rows. Writers use fixed slots, as the lift does with 16, so a text stays on view until
    // its slot is written again.
    for (const auto& line : Vodavi::debAddTxt) {
        std::string_view v = line;
        const auto first = v.find_first_not_of(" \t\r\n\v\f");
        if (first == std::string_view::npos) continue;
        s += line + "\n";
    }
    s += Format("Speed min {0} < {1} / AccMax{2} ", Vodavi::speedMin, Vodavi::actualSpeed, Vodavi::accMax);
    return s;
}

void DebugTextScript::Update() {
    ui::Text* label = debugText.get();
    if (!label) return;
    // Switching off empties the label instead of disabling it, because TextBackdrop hides the
    // panel on empty text.
    label->text = Vodavi::showDebug ? Compose(Time::unscaledDeltaTime()) : std::string();
}

void TextBackdrop::LateUpdate() {
    if (!backdrop) return;
    // A missing text counts as empty, so the backdrop is hidden then too.
    const bool show = text && !text->text.empty();
    if (backdrop->enabled() != show) backdrop->setEnabled(show);
}

GameObject* PlaceDebugOverlay() {
    GameObject* root = ui::CreateUIObject("DebugOverlay");
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->renderMode = ui::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = 30000;
    GameObject* panel = ui::CreateUIObject("Panel", root->transform());
    auto* rect = ui::RectTransform::Of(panel);
    // Down the right edge of the view: 32 slots and the header fill most of it.
    rect->setAnchors({1, 0}, {1, 1});
    rect->setPivot({1, 1});
    // The anchors stretch vertically only, so 470 is the full width while -20 is taken off the
    // parent's height. In a parent 1080 high the panel is 1060 high, and the offset below leaves
    // 10 at the top and 10 at the bottom.
    rect->setSizeDelta({470, -20});
    rect->setAnchoredPosition({-10, -10});
    auto* backdrop = panel->AddComponent<ui::Image>();
    backdrop->color = {0, 0, 0, 0.65f};
    // Neither the panel nor its label takes pointer hits, so controls underneath stay usable.
    backdrop->raycastTarget = false;
    // Starts hidden to match the empty label; TextBackdrop enables it once there is text.
    backdrop->setEnabled(false);
    GameObject* label = ui::CreateUIObject("DebugText", panel->transform());
    auto* lr = ui::RectTransform::Of(label);
    lr->setAnchors({0, 0}, {1, 1});
    // Insets the label from the panel's edges, which leaves a text column 450 wide.
    lr->setOffsetMin({10, 8});
    lr->setOffsetMax({-10, -8});
    auto* text = label->AddComponent<ui::Text>();
    text->fontSize = 12;
    text->color = {1.0f, 0.95f, 0.6f, 1};
    text->alignment = TextAnchor::UpperLeft;
    text->raycastTarget = false;
    text->text = "";
    // Both scripts sit on the root, apart from the image and label they control.
    auto* script = root->AddComponent<DebugTextScript>();
    script->debugText = text;
    auto* shade = root->AddComponent<TextBackdrop>();
    shade->text = text;
    shade->backdrop = backdrop;
    return root;
}

void HotKeysShow::Update() {
    // The flags are copied as plain bools, so the table has to be rebuilt each frame; a static one
    // would keep the values of its first use. The labels are held by address and looked up in the
    // loop.
    const std::array<std::pair<Ref<ui::Text>*, bool>, 28> pairs{{
        {&TextE, VodaviVoices::keyE},         {&TextR, VodaviVoices::keyR},   {&TextT, VodaviVoices::keyT},
        {&TextY, VodaviVoices::keyY},         {&TextU, VodaviVoices::keyU},   {&TextI, VodaviVoices::keyI},
        {&TextO, VodaviVoices::keyO},         {&TextS, VodaviVoices::keyS},   {&TextD, VodaviVoices::keyD},
        {&TextF, VodaviVoices::keyF},         {&TextG, VodaviVoices::keyG},   {&TextH, VodaviVoices::keyH},
        {&TextJ, VodaviVoices::keyJ},         {&TextX, VodaviVoices::keyX},   {&TextC, VodaviVoices::keyC},
        {&TextV, VodaviVoices::keyV},         {&TextB, VodaviVoices::keyB},   {&TextN, VodaviVoices::keyN},
        {&TextSpace, VodaviVoices::keySpace}, {&Text0, VodaviVoices::key0},   {&Text1, VodaviVoices::key1},
        {&Text2, VodaviVoices::key2},         {&Text3, VodaviVoices::key3},   {&TextEscape, VodaviVoices::keyEscape},
        {&TextF1, VodaviVoices::keyF1},       {&TextF2, VodaviVoices::keyF2}, {&TextF3, VodaviVoices::keyF3},
        {&TextF4, VodaviVoices::keyF4},
    }};
    for (auto& [label, on] : pairs)
        if (ui::Text* t = label->get()) t->setEnabled(on);
}

void DevTabController::Start() {
    if (devTabObject) devTabObject->SetActive(XRForceInit::DevTabEnabled);
    if (scnNameText) scnNameText->text = "Goto Scene";
}

// Works in two steps: the first call with an index shows the scene's name, a second call with the
// same index loads it. The calls 3, 5, 3 only preview, while 3, 3 loads scene 3.
void DevTabController::SelectScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneManager::sceneCountInBuildSettings()) {
        if (scnNameText) scnNameText->text = "NoScene";
        // Forgetting the selection leaves GoToScene with nothing to load and makes the next valid
        // index a preview again.
        _selectedIndex = -1;
        Debug::Log(Format("[DevTabController] SelectScene({0}) — not found", buildIndex));
        return;
    }
    if (buildIndex == _selectedIndex) {
        Debug::Log(Format("[DevTabController] SelectScene({0}) — confirmed, loading", buildIndex));
        SceneManager::LoadScene(buildIndex);
        return;
    }
    _selectedIndex = buildIndex;
    std::string name = SceneManager::SceneNameAtBuildIndex(buildIndex);
    // Reduces a path to its bare name: "Rooms/Hall.unity" becomes "Hall". A dot in first place is
    // not taken as the start of an extension.
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    if (scnNameText) scnNameText->text = name;
    Debug::Log(Format("[DevTabController] SelectScene({0}) — preview: {1}", buildIndex, name));
}

void DevTabController::GoToScene() {
    Debug::Log(Format("[DevTabController] GoToScene({0})", _selectedIndex));
    // -1 means nothing is selected. SelectScene stores only indexes it has checked against the
    // build's scene count.
    if (_selectedIndex >= 0) SceneManager::LoadScene(_selectedIndex);
}

void ForceGame::Start() { laserModule = FindObjectOfType<LaserInputModule>(); }

void ForceGame::Update() {
    if (Application::isDevelopmentBuild()) {
        // Compares the wanted mode with the one last applied, so the detector and the laser are
        // touched only when the switch changes.
        if (forcePCMode && !wasPCModeForced) {
            if (auto* d = VRModeDetector::Instance) d->SetForcePCMode(true);
            wasPCModeForced = true;
            if (laserModule) laserModule->setEnabled(false);
            Debug::Log("🔵 FORCE PC MODE ENABLED");
        } else if (!forcePCMode && wasPCModeForced) {
            if (auto* d = VRModeDetector::Instance) d->SetForcePCMode(false);
            wasPCModeForced = false;
            if (laserModule) laserModule->setEnabled(true);
            Debug::Log("🔴 FORCE PC MODE DISABLED");
        }
    }
    // Counts loadDelay itself down, then acts once. The task is marked done even when the target
    // scene is already active, in which case nothing is reloaded.
    if (autoLoadScene && !taskExecuted) {
        loadDelay -= Time::deltaTime();
        if (loadDelay <= 0) {
            Debug::Log(Format("ForceGame: Loading scene {0}", targetSceneIndex));
            if (SceneManager::GetActiveScene().buildIndex() != targetSceneIndex) SceneManager::LoadScene(targetSceneIndex);
            taskExecuted = true;
        }
    }
    // The switch clears itself, so setting it once makes one request. The delay is stored before
    // the flag that announces the request.
    if (forceSongPlay) {
        forceSongPlay = false;
        Vodavi::forceSongDelay = songDelay;
        Vodavi::forceClickSong = true;
    }
}

void BuildTimeDisplay::Start() {
    if (labelCompany) labelCompany->text = Application::companyName();
    if (labelProduct) labelProduct->text = Application::productName();
    if (labelVersion) labelVersion->text = Application::version();
    if (labelBuildDate) {
        // Trimming drops a line break at the end of the text resource; without the resource the
        // label shows dashes.
        auto info = Resources::LoadText("BuildInfo");
        labelBuildDate->text = info ? std::string(Str::Trim(*info)) : std::string("------");
    }
}

}  // namespace museum
