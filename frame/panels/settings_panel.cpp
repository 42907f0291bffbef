/*
 * Connects the settings page's sliders, switches and buttons to the ZELMSettings store in both
 * directions. Start puts listeners on the widgets that are wired; the setting listeners write to
 * the store and bring the labels up to date. PullFromSettings goes the other way and sets the
 * sliders without notifying, so that showing a value does not write it back. Opening and closing
 * go through SetVisible, which swaps the page with the tab contents and records the state in the
 * static s_settingsWasOpen. Height takes a longer path: dragging only previews it, and
 * commitHeight stores it.
 */
#include "frame/panels/settings_panel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/xr/xr.hpp"
#include "frame/logs/logger.hpp"
#include "frame/settings/zelm_settings.hpp"

namespace museum {

using namespace engine;

namespace {

const char* tf(bool b) { return b ? "True" : "False"; }
// Searching backwards from position 0 can match only at the very start: "MainGuiMenu" passes,
// "OldMainGui" does not.
bool startsWithMainGui(const std::string& s) { return s.rfind("MainGui", 0) == 0; }
ListenerId s_sceneListener = 0;
bool s_staticsReady = false;

}  // namespace

// The guard lets every panel's Awake call this while only the first call subscribes. The listener
// captures no panel, so it stays valid after the panel that registered it is gone.
void SettingsPanel::InitializeStatics() {
    if (s_staticsReady) return;
    s_staticsReady = true;
    s_settingsWasOpen = false;
    auto& changed = SceneManager::activeSceneChanged();
    if (s_sceneListener) changed.remove(s_sceneListener);
    s_sceneListener = changed.add([](Scene& from, Scene& to) {
        Debug::Log("[SettingsPanel] Active scene changed " + from.name() + " -> " + to.name() +
                   "; resetting s_settingsWasOpen=false");
        s_settingsWasOpen = false;
    });
    Debug::Log("[SettingsPanel] Static state initialized; subscribed to activeSceneChanged for scene-boundary reset");
}

// Rounds in double after scaling: 0.125 becomes 12.5 and reads "12%", 0.375 becomes 37.5 and reads
// "38%".
std::string SettingsPanel::PercentLabel(float v) {
    return std::to_string(static_cast<int>(RoundHalfEven(static_cast<double>(v * 100.0f)))) + "%";
}
std::string SettingsPanel::HeightLabel(float v) { return Format("{0:F2} m", v); }
std::string SettingsPanel::SpeedLabel(float v) { return Format("{0:F2}×", v); }

void SettingsPanel::Awake() {
    InitializeStatics();
    // Without a wired root the panel shows and hides its own object.
    if (!_panelRoot) _panelRoot = gameObject();
}

// Climbs from this object to the nearest one with a Canvas and looks through its direct children
// only; then tries the root objects of the active scene. A reference that is already set is kept,
// so wiring takes precedence over the name search.
void SettingsPanel::findMainGui() {
    if (_mainGui) return;
    for (Transform* t = transform(); t; t = t->parent()) {
        if (!t->gameObject()->GetComponent<ui::Canvas>()) continue;
        for (int i = 0; i < t->childCount(); ++i)
            if (startsWithMainGui(t->GetChild(i)->gameObject()->name())) {
                _mainGui = t->GetChild(i)->gameObject();
                return;
            }
        // The search stops at the nearest canvas even when it has no match; canvases further up
        // are not tried.
        break;
    }
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        if (startsWithMainGui(root->name())) {
            _mainGui = root;
            return;
        }
    Debug::LogWarning("[SettingsPanel] Could not auto-find MainGui — wire it manually in Inspector.", this);
}

void SettingsPanel::Start() {
    findMainGui();
    // The page starts hidden, unless SetVisible has already run. Without the flag, a page reopened
    // by RestoreFromPersistedState before Start would be closed again here.
    if (!_setVisibleCalled && _panelRoot) _panelRoot->SetActive(false);
    if (!_btnHeightReset)
        if (Transform* t = transform()->Find("MyModifierHeight/ButtonApply"))
            _btnHeightReset = t->gameObject()->GetComponent<ui::Button>();
    tintTitleButton();

    // These three helpers skip widgets that are not wired, so a menu may leave out any control.
    auto click = [](Ref<ui::Button>& b, std::function<void()> fn) {
        if (b) b->onClick.AddListener(std::move(fn));
    };
    auto slide = [](Ref<ui::Slider>& s, std::function<void(float)> fn) {
        if (s) s->onValueChanged.AddListener(std::move(fn));
    };
    auto flip = [](Ref<MyToggle>& t, std::function<void(bool)> fn) {
        if (t) t->onValueChanged.AddListener(std::move(fn));
    };
    click(_btnSettingsTitle, [this] { ToggleVisible(); });
    click(_btnCloseSettings, [this] { SetVisible(false); });
    slide(_sldSpeed, [this](float v) { OnSpeedChanged(v); });
    click(_btnSpeedReset, [this] { ResetSpeed(); });
    flip(_tglSnapTurn, [this](bool on) { OnSnapTurnChanged(on); });
    slide(_sldHeight, [this](float v) { OnHeightSliderMoved(v); });
    // The slider's change event only moves the label; the height is stored on release, so a drag
    // does not change the visitor's height at each step.
    if (_sldHeight)
        if (auto* rel = _sldHeight->GetComponent<SliderReleaseEvent>())
            rel->onRelease.AddListener([this](float v) { OnHeightReleased(v); });
    click(_btnHeightReset, [this] { ResetHeight(); });
    click(_btnHeightMinus, [this] { OnHeightMinus(); });
    click(_btnHeightPlus, [this] { OnHeightPlus(); });
    click(_btnHeightMinus50, [this] { OnHeightMinus50(); });
    click(_btnHeightPlus50, [this] { OnHeightPlus50(); });
    flip(_tglSeated, [this](bool on) { OnSeatedChanged(on); });
    slide(_sldVolume, [this](float v) { OnVolumeChanged(v); });
    click(_btnVolumeReset, [this] { ResetVolume(); });
    slide(_sldBackLoopVolume, [this](float v) { OnBackLoopVolumeChanged(v); });
    click(_btnBackLoopVolumeReset, [this] { ResetBackLoopVolume(); });
    flip(_tglBackLoopEnabled, [this](bool on) { OnBackLoopEnabledChanged(on); });
    flip(_tglDebug, [this](bool on) { OnDebugWindowChanged(on); });
    flip(_tglForceFlight, [this](bool on) { OnForceFlightChanged(on); });
    flip(_tglVerboseLog, [this](bool on) { OnVerboseLogChanged(on); });
    click(_btnOpenLogReader, [this] { OnOpenLogReader(); });
    click(_btnRecenter, [this] { OnRecenter(); });
    // Fills the widgets from the store, so that they do not keep the values they were built with.
    PullFromSettings();
}

// Keyboard shortcuts for flat mode only. F1 can only close the page, and does nothing here when it
// is closed; F2 switches it either way.
void SettingsPanel::Update() {
    if (xr::XRSettings::enabled()) return;
    Keyboard* kb = Keyboard::current();
    if (!kb) return;
    if (IsOpen() && kb->wasPressedThisFrame(Key::F1)) SetVisible(false);
    else if (kb->wasPressedThisFrame(Key::F2)) ToggleVisible();
}

// The one place where the page's visibility changes; the other open and close calls end here. The
// root is switched before the title button is tinted, because the tint reads IsOpen. Values are
// pulled on each opening, since the store may have changed while the page was hidden.
void SettingsPanel::SetVisible(bool show) {
    _setVisibleCalled = true;
    if (_panelRoot) _panelRoot->SetActive(show);
    setTabContentsVisible(!show);
    s_settingsWasOpen = show;
    if (show) PullFromSettings();
    tintTitleButton();
    Debug::Log(Format("[SettingsPanel] SetVisible({0}) — s_settingsWasOpen={1}", tf(show), tf(s_settingsWasOpen)), this);
}

void SettingsPanel::ToggleVisible() {
    // With no root there is no state to flip, so this settles on closed, which also brings the tab
    // contents back.
    if (!_panelRoot) {
        SetVisible(false);
        return;
    }
    SetVisible(!_panelRoot->activeSelf());
}

// Applies the static flag to this panel. Since a change of the active scene clears the flag, the
// page is restored as open only within the scene where it was opened.
void SettingsPanel::RestoreFromPersistedState() {
    Debug::Log(Format("[SettingsPanel] RestoreFromPersistedState: s_settingsWasOpen={0}", tf(s_settingsWasOpen)), this);
    SetVisible(s_settingsWasOpen);
}

// Hides only "TabPanel/Contents", so that the tab strip stays usable while the settings are open.
// The node is looked up until found and then kept. If it can't be found, the whole main menu
// object is switched instead; with neither, nothing happens.
void SettingsPanel::setTabContentsVisible(bool visible) {
    findMainGui();
    if (!_tabContents && _mainGui) {
        Transform* panel = _mainGui->transform()->Find("TabPanel");
        if (!panel) {
            Debug::LogWarning("[SettingsPanel] No TabPanel under MainGui — cannot scope hide to Contents; Settings will "
                              "fall back to hiding MainGui.",
                              this);
        } else if (Transform* c = panel->Find("Contents")) {
            _tabContents = c->gameObject();
        } else {
            Debug::LogWarning("[SettingsPanel] No Contents under TabPanel — cannot scope hide; falling back to hiding "
                              "MainGui.",
                              this);
        }
    }
    if (_tabContents) {
        _tabContents->SetActive(visible);
        Debug::Log(Format("[SettingsPanel] SetTabContentsVisible({0}) — Contents node toggled; TabList bar remains active",
                          tf(visible)),
                   this);
    } else if (_mainGui) {
        _mainGui->SetActive(visible);
        Debug::LogWarning(Format("[SettingsPanel] Fallback: no Contents node found, hid/showed entire MainGui (legacy "
                                 "behavior). visible={0}",
                                 tf(visible)),
                          this);
    }
}

void SettingsPanel::tintTitleButton() {
    if (_btnSettingsTitle && _btnSettingsTitle->targetGraphic)
        _btnSettingsTitle->targetGraphic->color = IsOpen() ? k_Active : k_Inactive;
}

// The store keeps a seated and a standing height, and the mode decides which one counts. Without a
// store the last height applied here stands in, which starts at 1.7.
float SettingsPanel::heightInForce() const {
    ZELMSettings* s = ZELMSettings::Instance;
    if (!s) return _appliedHeight;
    return s->SeatedMode() ? s->SeatedHeight() : s->StandingHeight();
}

// Copies the store into the widgets. Without a store it returns at once and the widgets keep what
// they show.
void SettingsPanel::PullFromSettings() {
    ZELMSettings* s = ZELMSettings::Instance;
    if (!s) return;
    if (_sldSpeed) _sldSpeed->SetValueWithoutNotify(s->MovementSpeedMultiplier());
    if (_sldVolume) _sldVolume->SetValueWithoutNotify(s->MasterVolume());
    if (_sldBackLoopVolume) _sldBackLoopVolume->SetValueWithoutNotify(s->BackLoopVolume());
    const float h = heightInForce();
    if (_sldHeight) _sldHeight->SetValueWithoutNotify(h);
    // Must be set before refreshHeightButtons and refreshLabels, which read _appliedHeight and not
    // the slider.
    _appliedHeight = h;
    refreshHeightButtons();
    if (_tglSnapTurn) _tglSnapTurn->SetOn(s->SnapTurn(), false);
    if (_tglSeated) _tglSeated->SetOn(s->SeatedMode(), false);
    if (_tglDebug) _tglDebug->SetOn(s->ShowDebugWindow(), false);
    if (_tglForceFlight) _tglForceFlight->SetOn(s->ForceFlight(), false);
    if (_tglBackLoopEnabled) _tglBackLoopEnabled->SetOn(s->BackLoopEnabled(), false);
    // This switch mirrors the logger's threshold, not the store; without a logger it shows off.
    if (_tglVerboseLog)
        _tglVerboseLog->SetOn(Logger::loggerInstance && Logger::loggerInstance->minLogLevel == LogType::Log, false);
    refreshLabels();
}

// The speed and volume labels read their sliders, so the sliders must be set first. The height
// label reads _appliedHeight, since the slider may be showing a height that is not yet committed.
void SettingsPanel::refreshLabels() {
    if (_lblSpeed && _sldSpeed) _lblSpeed->text = SpeedLabel(_sldSpeed->value());
    if (_lblHeight) _lblHeight->text = HeightLabel(_appliedHeight);
    if (_lblVolume && _sldVolume) _lblVolume->text = PercentLabel(_sldVolume->value());
    if (_lblBackLoopVolume && _sldBackLoopVolume) _lblBackLoopVolume->text = PercentLabel(_sldBackLoopVolume->value());
}

// The fine buttons go dead at the ends of the range of 0.2 to 2.8; the margin of 0.0001 absorbs
// float error, so a height of 0.2 disables minus and 0.3 leaves it enabled. The coarse buttons
// stay live, because stepHeight clamps: from 0.4, minus 0.5 lands on 0.2.
void SettingsPanel::refreshHeightButtons() {
    if (_btnHeightMinus) _btnHeightMinus->setInteractable(_appliedHeight > 0.2001f);
    if (_btnHeightPlus) _btnHeightPlus->setInteractable(_appliedHeight < 2.7999f);
    if (_btnHeightMinus50) _btnHeightMinus50->setInteractable(true);
    if (_btnHeightPlus50) _btnHeightPlus50->setInteractable(true);
}

void SettingsPanel::OnSpeedChanged(float v) {
    if (ZELMSettings* s = ZELMSettings::Instance) s->SetMovementSpeedMultiplier(v);
    if (_lblSpeed) _lblSpeed->text = SpeedLabel(v);
}

// Preview only: neither the store nor _appliedHeight changes until the release.
void SettingsPanel::OnHeightSliderMoved(float v) {
    if (_lblHeight) _lblHeight->text = HeightLabel(v);
}

void SettingsPanel::OnHeightReleased(float v) { commitHeight(v); }

// Writes the height of the current mode only, then hands the store the mode it already has, so a
// commit never switches between seated and standing. The value is not clamped here; stepHeight
// does that before calling. The slider is left to the caller.
void SettingsPanel::commitHeight(float v) {
    if (ZELMSettings* s = ZELMSettings::Instance) {
        if (s->SeatedMode()) s->SetSeatedHeight(v);
        else s->SetStandingHeight(v);
        s->SetSeatedMode(s->SeatedMode());
    }
    _appliedHeight = v;
    if (_lblHeight) _lblHeight->text = HeightLabel(v);
    refreshHeightButtons();
}

void SettingsPanel::stepHeight(float step) {
    if (!ZELMSettings::Instance) return;
    // Rounding to whole centimetres keeps float error from piling up over repeated steps. From
    // 1.7, a step of 0.1 gives 180 and so 1.8; from 2.5, a step of 0.5 gives 3.0, which the clamp
    // cuts to 2.8.
    float h = static_cast<float>(RoundHalfEven(static_cast<double>((heightInForce() + step) * 100.0f)) / 100.0);
    h = std::clamp(h, k_HeightMin, k_HeightMax);
    commitHeight(h);
    if (_sldHeight) _sldHeight->SetValueWithoutNotify(h);
}

// Shared by both volumes; `loop` picks the store value and the label. An input of 1.2 is stored as
// 1 and reads "100%".
void SettingsPanel::volumeChanged(ui::Slider* slider, float v, bool loop) {
    const float c = std::clamp(v, 0.0f, 1.0f);
    // Moves the slider only if clamping changed the value, and without notifying, so that this
    // handler is not entered again.
    if (slider && std::abs(slider->value() - c) > 1e-6f) slider->SetValueWithoutNotify(c);
    if (ZELMSettings* s = ZELMSettings::Instance) {
        if (loop) s->SetBackLoopVolume(c);
        else s->SetMasterVolume(c);
    }
    ui::TextBase* label = loop ? _lblBackLoopVolume.get() : _lblVolume.get();
    if (label) label->text = PercentLabel(c);
}

void SettingsPanel::OnVolumeChanged(float v) { volumeChanged(_sldVolume.get(), v, false); }
void SettingsPanel::OnBackLoopVolumeChanged(float v) { volumeChanged(_sldBackLoopVolume.get(), v, true); }

void SettingsPanel::OnBackLoopEnabledChanged(bool on) {
    if (ZELMSettings* s = ZELMSettings::Instance) s->SetBackLoopEnabled(on);
}
void SettingsPanel::OnSnapTurnChanged(bool on) {
    if (ZELMSettings* s = ZELMSettings::Instance) s->SetSnapTurn(on);
}
void SettingsPanel::OnDebugWindowChanged(bool on) {
    if (ZELMSettings* s = ZELMSettings::Instance) s->SetShowDebugWindow(on);
}
void SettingsPanel::OnForceFlightChanged(bool on) {
    if (ZELMSettings* s = ZELMSettings::Instance) s->SetForceFlight(on);
}

// The mode must be stored before heightInForce is read, or the slider and label would show the
// height of the mode just left.
void SettingsPanel::OnSeatedChanged(bool on) {
    ZELMSettings* s = ZELMSettings::Instance;
    if (!s) return;
    s->SetSeatedMode(on);
    const float h = heightInForce();
    if (_sldHeight) _sldHeight->SetValueWithoutNotify(h);
    _appliedHeight = h;
    if (_lblHeight) _lblHeight->text = HeightLabel(h);
    refreshHeightButtons();
}

void SettingsPanel::OnVerboseLogChanged(bool on) {
    // Off still lets warnings through; only plain log messages are dropped.
    if (Logger* l = Logger::loggerInstance) l->minLogLevel = on ? LogType::Log : LogType::Warning;
}

void SettingsPanel::OnOpenLogReader() {
    if (_logReaderPanel) _logReaderPanel->Show();
}

void SettingsPanel::OnRecenter() {
    if (ZELMSettings* s = ZELMSettings::Instance) s->Recenter();
}

void SettingsPanel::ResetSpeed() {
    ZELMSettings* s = ZELMSettings::Instance;
    if (!s) return;
    s->SetMovementSpeedMultiplier(k_DefaultSpeed);
    // Read back from the store rather than taken from the constant, so the slider and label show
    // the value the store holds.
    if (_sldSpeed) _sldSpeed->SetValueWithoutNotify(s->MovementSpeedMultiplier());
    if (_lblSpeed) _lblSpeed->text = SpeedLabel(s->MovementSpeedMultiplier());
}

// Resets the height of the current mode only, to the same 1.7 m whether seated or standing.
void SettingsPanel::ResetHeight() {
    if (!ZELMSettings::Instance) return;
    commitHeight(k_DefaultHeight);
    if (_sldHeight) _sldHeight->SetValueWithoutNotify(k_DefaultHeight);
}

void SettingsPanel::ResetVolume() {
    ZELMSettings* s = ZELMSettings::Instance;
    if (!s) return;
    s->SetMasterVolume(k_DefaultVolume);
    if (_sldVolume) _sldVolume->SetValueWithoutNotify(s->MasterVolume());
    if (_lblVolume) _lblVolume->text = PercentLabel(s->MasterVolume());
}

// Like ResetVolume, writes to the store first and then shows what it holds.
void SettingsPanel::ResetBackLoopVolume() {
    ZELMSettings* s = ZELMSettings::Instance;
    if (!s) return;
    s->SetBackLoopVolume(k_DefaultBackLoopVol);
    if (_sldBackLoopVolume) _sldBackLoopVolume->SetValueWithoutNotify(s->BackLoopVolume());
    if (_lblBackLoopVolume) _lblBackLoopVolume->text = PercentLabel(s->BackLoopVolume());
}

}  // namespace museum
