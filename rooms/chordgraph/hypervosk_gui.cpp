/*
 * Connects the chord graph's panel and keyboard to the navigator, the projector, the two
 * renderers, the autopilot and the tone player. Start attaches the listeners, sets the first
 * values and waits for the navigator, whose node-changed event then drives RefreshAll. Buttons,
 * sliders and keys call into those objects, while labels and tints are redrawn to match. The label
 * mode, the visible tesseracts, the level flags and the spin speeds are kept here and pushed out
 * or applied from here. Update reads the keys and advances the spin once a frame.
 */
#include "rooms/chordgraph/hypervosk_gui.hpp"

#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/panels/guarded.hpp"
#include "rooms/chordgraph/edge_face_renderer.hpp"
#include "rooms/chordgraph/hypervosk_autopilot.hpp"
#include "rooms/chordgraph/hypervosk_navigator.hpp"
#include "rooms/chordgraph/tetraquark_database.hpp"
#include "rooms/chordgraph/tetraquark_projector.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "services/music/shepard_tone_player.hpp"

namespace museum {

using engine::Color;
using engine::ui::Button;
using engine::ui::Slider;
using engine::ui::TextBase;

namespace {

// Plus and minus of an axis stand next to each other: the voice buttons use entries 2v and 2v + 1,
// so v = 1 gets Y+ and Y-. The button arrays in WireButtons and RefreshAll follow this same order
// and have to change with it.
constexpr std::array<const char*, 8> kDirections{"X+", "X-", "Y+", "Y-", "Z+", "Z-", "W+", "W-"};
// The arrays of switch and view buttons below are indexed in step with these names.
constexpr std::array<const char*, 3> kTesseracts{"T1", "T2", "T3"};

void SetText(const engine::Ref<TextBase>& t, const std::string& s) {
    if (TextBase* text = t.get()) text->text = s;
}

void Tint(Button* b, const Color& c) {
    if (!b) return;
    if (auto* img = b->GetComponent<engine::ui::Image>()) img->color = c;
}

void SetSlider(const engine::Ref<Slider>& s, float v) {
    if (Slider* sld = s.get()) sld->setValue(v);
}

void InitSlider(const engine::Ref<Slider>& s, float lo, float hi, float v) {
    Slider* sld = s.get();
    if (!sld) return;
    // The range goes in before the value, so that the value is set against the new limits and not
    // the old ones.
    sld->setMinValue(lo);
    sld->setMaxValue(hi);
    sld->setValue(v);
}

// A set iterates in sorted order, so T3 and T1 come out as "T1,T3"; an empty set gives an empty
// string.
std::string Joined(const std::set<std::string>& s) {
    std::string out;
    for (const std::string& t : s) out += (out.empty() ? "" : ",") + t;
    return out;
}

const char* OkOrNull(const void* p) { return p ? "OK" : "NULL"; }

// Any index other than 0 and 2 falls to the middle choice. SubdivisionLabel has to keep the same
// mapping, or the text would differ from what the player is given.
int IndexToSubdivision(int index) { return index == 0 ? 8 : index == 2 ? 32 : 16; }
const char* SubdivisionLabel(int index) { return index == 0 ? "1/8" : index == 2 ? "1/32" : "1/16"; }

}  // namespace

// ---- start in nine steps ----------------------------------------------------------------------

void HyperVoskGUI::Start() {
    // Listeners are attached before InitSliders sets the values, so a change reported by a slider
    // during that step already reaches its target and its label.
    WireButtons();
    WireSliders();
    InitSliders();
    // Set before RefreshArpeggioButtons, which reads the mode back from the player.
    if (ShepardTonePlayer* player = ShepardTonePlayer::Instance.get())
        player->SetArpeggioMode(ShepardTonePlayer::ArpeggioPlayMode::Once);
    RefreshArpeggioButtons();
    WireToggles();
    if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->SetRotationMode(TetraquarkRenderer::RotationMode::SlowRotation);
    WireLevelButtons();
    ResetLevelVisibility();
    const std::set<std::string> t1{"T1"};
    if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->SetVisibleTesseracts(t1);
    if (EdgeFaceRenderer* e = edgeFaceRenderer.get()) e->SetVisibleTesseracts(t1);
    UpdateViewButtons();
    AutopilotManager* settings = AutopilotManager::Instance();
    // Kept so that the listener below, the rate check and OnDestroy use the same manager this
    // panel subscribed to, and can test whether it is still there.
    _settings = settings;
    if (settings) {
        const bool alternate = settings->ActiveSelectionMode() == AutopilotManager::SelectionMode::Alternate;
        // The toggle takes over the manager's mode without notifying, and its listener is added
        // only afterwards, so showing the setting does not write it back.
        if (engine::ui::Toggle* t = tglSelectionMode.get()) t->SetIsOnWithoutNotify(alternate);
        SetText(txtSelectionMode, alternate ? "Alternate" : "Random");
        if (engine::ui::Toggle* t = tglSelectionMode.get())
            t->onValueChanged.AddListener(Guarded(this, [this](bool on) {
                if (AutopilotManager* m = _settings.get())
                    m->SetSelectionMode(on ? AutopilotManager::SelectionMode::Alternate : AutopilotManager::SelectionMode::Random);
                SetText(txtSelectionMode, on ? "Alternate" : "Random");
            }));
        settings->OnRateChanged.add(this, &HyperVoskGUI::OnRateChanged);
    }
    // Runs after the sliders have their listeners and ranges, because the preset reaches the
    // projector through them.
    ApplyTopSet();
    // The navigator may not exist yet at this point, so subscribing is left to a routine that
    // looks for it once a frame.
    StartRoutine(AttachToNavigator());
}

engine::Routine HyperVoskGUI::AttachToNavigator() {
    while (!HyperVoskNavigator::Instance) co_await engine::NextFrame();
    HyperVoskNavigator::Instance->OnNodeChanged.add(this, &HyperVoskGUI::RefreshAll);
    // Set only once the handler is added, so OnDestroy does not try to remove one that was never
    // registered.
    _subscribedToNavigator = true;
}

// Takes this panel's handlers off both events, so that neither calls into a destroyed object. The
// navigator or the manager may be gone first, hence the null checks.
void HyperVoskGUI::OnDestroy() {
    if (_subscribedToNavigator)
        if (HyperVoskNavigator* nav = HyperVoskNavigator::Instance) nav->OnNodeChanged.remove(this, &HyperVoskGUI::RefreshAll);
    if (AutopilotManager* m = _settings.get()) m->OnRateChanged.removeTarget(this);
}

void HyperVoskGUI::WireButtons() {
    auto click = [this](const Btn& b, auto f) {
        // A button that is not assigned is passed over, so the panel works with some of them left
        // out.
        if (Button* btn = b.get()) btn->onClick.AddListener(Guarded(this, f));
    };
    click(btnLabelFull, [this] { SetLabelMode(LabelMode::Full); });
    click(btnLabelSimple, [this] { SetLabelMode(LabelMode::Simple); });
    click(btnLabelChordName, [this] { SetLabelMode(LabelMode::ChordName); });
    click(btnLabelNone, [this] { SetLabelMode(LabelMode::None); });
    const std::array<const Btn*, 8> moves{&btnXPlus, &btnXMinus, &btnYPlus, &btnYMinus,
                                          &btnZPlus, &btnZMinus, &btnWPlus, &btnWMinus};
    // d is captured by value, since each listener needs its own direction after the loop ends. The
    // navigator is looked up at the click, because it may appear later than this wiring.
    for (int d = 0; d < 8; ++d)
        click(*moves[d], [d] {
            if (HyperVoskNavigator* nav = HyperVoskNavigator::Instance) nav->TryMove(kDirections[d]);
        });
    const std::array<const Btn*, 3> switches{&btnT1, &btnT2, &btnT3};
    for (int t = 0; t < 3; ++t)
        click(*switches[t], [t] {
            if (HyperVoskNavigator* nav = HyperVoskNavigator::Instance) nav->TesseractSwitch(kTesseracts[t]);
        });
    engine::Debug::Log(std::string("[HyperVoskGUI.Wire] btnViewT1=") + OkOrNull(btnViewT1.get()) +
                       " btnViewT2=" + OkOrNull(btnViewT2.get()) + " btnViewT3=" + OkOrNull(btnViewT3.get()));
    const std::array<const Btn*, 3> views{&btnViewT1, &btnViewT2, &btnViewT3};
    for (int t = 0; t < 3; ++t) click(*views[t], [this, t] { ToggleViewTesseract(kTesseracts[t]); });
    const std::array<const Btn*, 4> voices{&btnV1, &btnV2, &btnV3, &btnV4};
    for (int v = 0; v < 4; ++v)
        click(*voices[v], [this, v] { VoiceButtonNavigate(kDirections[2 * v], kDirections[2 * v + 1]); });
    click(btnArpOff, [this] {
        if (ShepardTonePlayer* p = ShepardTonePlayer::Instance.get()) p->SetArpeggioMode(ShepardTonePlayer::ArpeggioPlayMode::Off);
        RefreshArpeggioButtons();
    });
    click(btnArpOnce, [this] {
        if (ShepardTonePlayer* p = ShepardTonePlayer::Instance.get()) p->SetArpeggioMode(ShepardTonePlayer::ArpeggioPlayMode::Once);
        RefreshArpeggioButtons();
    });
    click(btnTopSet, [this] { ApplyTopSet(); });
    click(btnDefaultView, [this] { ApplyDefaultView(); });
    const std::array<std::pair<const Btn*, const Sld*>, 6> angleResets{{{&btnResetAngleXW, &sldAngleXW},
                                                                        {&btnResetAngleYW, &sldAngleYW},
                                                                        {&btnResetAngleZW, &sldAngleZW},
                                                                        {&btnResetAngleXY, &sldAngleXY},
                                                                        {&btnResetAngleXZ, &sldAngleXZ},
                                                                        {&btnResetAngleYZ, &sldAngleYZ}}};
    // s is a pointer to the member slider, copied out of the local array. The array is gone when
    // the click comes, but the member lives as long as the panel.
    for (const auto& [b, s] : angleResets) click(*b, [s = s] { SetSlider(*s, 0); });
    // The reset values from here on repeat the starting values in InitSliders; a new default has
    // to be entered in both places.
    click(btnResetProjectionFactor, [this] { SetSlider(sldProjectionFactor, 3); });
    click(btnResetWorldScale, [this] { SetSlider(sldWorldScale, 2); });
    click(btnResetStretch, [this] { SetSlider(sldStretch, 1); });
    click(btnResetLabelDist, [this] { SetSlider(sldLabelDist, 1.25f); });
    click(btnResetLevelAlpha, [this] { SetSlider(sldLevelAlpha, 0.4f); });
    click(btnResetFollowerSize, [this] { SetSlider(sldFollowerSize, 0.5f); });
    click(btnResetArpeggioSpeed, [this] { SetSlider(sldArpeggioSpeed, 1); });
}

void HyperVoskGUI::WireSliders() {
    auto slide = [this](const Sld& s, auto f) {
        // As with the buttons, a missing slider gets no listener.
        if (Slider* sld = s.get()) sld->onValueChanged.AddListener(Guarded(this, f));
    };
    // The projection sliders write into the projector's instance when there is one.
    auto angle = [this, &slide](const Sld& s, const Text& label, float TetraquarkProjector::*field) {
        // The pointer to member selects the projector's field, so one lambda serves all six
        // angles. Label and field are captured by copy, because the listener outlives this call.
        // The text follows the slider even when there is no projector; 28 reads as "28°".
        slide(s, [label, field](float v) {
            if (TetraquarkProjector* p = TetraquarkProjector::Instance) p->*field = v;
            SetText(label, engine::Format("{0:F0}°", v));
        });
    };
    angle(sldAngleXW, txtAngleXW, &TetraquarkProjector::angleXW);
    angle(sldAngleYW, txtAngleYW, &TetraquarkProjector::angleYW);
    angle(sldAngleZW, txtAngleZW, &TetraquarkProjector::angleZW);
    angle(sldAngleXY, txtAngleXY, &TetraquarkProjector::angleXY);
    angle(sldAngleXZ, txtAngleXZ, &TetraquarkProjector::angleXZ);
    angle(sldAngleYZ, txtAngleYZ, &TetraquarkProjector::angleYZ);
    // Works like the angle helper, but shows two decimals and no degree sign, so 3 reads as
    // "3.00".
    auto value = [&slide](const Sld& s, const Text& label, float TetraquarkProjector::*field) {
        slide(s, [label, field](float v) {
            if (TetraquarkProjector* p = TetraquarkProjector::Instance) p->*field = v;
            SetText(label, engine::Format("{0:F2}", v));
        });
    };
    value(sldProjectionFactor, txtProjectionFactor, &TetraquarkProjector::projectionFactor);
    value(sldWorldScale, txtWorldScale, &TetraquarkProjector::worldScale);
    value(sldStretch, txtStretch, &TetraquarkProjector::stretch);
    slide(sldEdgeThickness, [this](float v) {
        if (EdgeFaceRenderer* e = edgeFaceRenderer.get()) e->SetEdgeThickness(v);
        SetText(txtEdgeThickness, engine::Format("{0:F2}", v));
    });
    slide(sldFaceAlpha, [this](float v) {
        if (EdgeFaceRenderer* e = edgeFaceRenderer.get()) e->SetFaceAlpha(v);
        SetText(txtFaceAlpha, engine::Format("{0:F2}", v));
    });
    slide(sldLevelAlpha, [this](float v) {
        if (EdgeFaceRenderer* e = edgeFaceRenderer.get()) e->SetLevelFaceAlpha(v);
        SetText(txtLevelAlpha, engine::Format("{0:F2}", v));
    });
    slide(sldSphereRadius, [this](float v) {
        if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->SetSphereRadius(v);
        SetText(txtSphereRadius, engine::Format("{0:F2}", v));
    });
    slide(sldTetraRadius, [this](float v) {
        if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->SetTetraRadius(v);
        SetText(txtTetraRadius, engine::Format("{0:F2}", v));
    });
    slide(sldRotationSpeed, [this](float v) {
        if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->slowRotationSpeed = v;
        SetText(txtRotationSpeed, engine::Format("{0:F0}°/s", v));
    });
    slide(sldTextSize, [this](float v) {
        if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->SetLabelSize(v);
        SetText(txtTextSize, engine::Format("{0:F1}", v));
    });
    slide(sldLabelDist, [this](float v) {
        if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->SetLabelDistance(v);
        SetText(txtLabelDist, engine::Format("{0:F2}", v));
    });
    slide(sldFollowerSize, [this](float v) {
        if (HyperVoskNavigator* nav = HyperVoskNavigator::Instance) nav->SetFollowerSize(v);
        SetText(txtFollowerSize, engine::Format("{0:F2}", v));
    });
    // This slider's value is an index and not a quantity: it has to be translated into a
    // subdivision and checked against the autopilot's rate, which OnArpeggioSpeed does.
    slide(sldArpeggioSpeed, [this](float v) { OnArpeggioSpeed(v); });
}

void HyperVoskGUI::InitSliders() {
    // The six angles share the range of -180 to 180 degrees, the same span into which AdvanceSpin
    // wraps its angles.
    for (const Sld* s : {&sldAngleXW, &sldAngleYW, &sldAngleZW, &sldAngleXY, &sldAngleXZ, &sldAngleYZ})
        InitSlider(*s, -180, 180, 0);
    InitSlider(sldProjectionFactor, 1.5f, 10, 3);
    InitSlider(sldWorldScale, 0.5f, 20, 2);
    InitSlider(sldStretch, 0.5f, 2, 1);
    // The starting values of edge thickness, face alpha and level alpha equal the defaults of the
    // fields in EdgeFaceRenderer, so sliders and lattice agree from the start.
    InitSlider(sldEdgeThickness, 0, 0.25f, 0.06f);
    InitSlider(sldFaceAlpha, 0, 0.2f, 0.02f);
    InitSlider(sldLevelAlpha, 0, 1, 0.4f);
    InitSlider(sldSphereRadius, 0.01f, 1, 0.4f);
    InitSlider(sldTetraRadius, 0.01f, 1, 0.25f);
    InitSlider(sldRotationSpeed, 0, 120, 12);
    InitSlider(sldTextSize, 0.1f, 2, 0.3f);
    InitSlider(sldLabelDist, 0, 2, 1.25f);
    InitSlider(sldFollowerSize, 0, 3.14f, 0.5f);
    InitSlider(sldArpeggioSpeed, 0, 2, 1);
    // Leaves the positions 0, 1 and 2, one for each subdivision.
    if (Slider* s = sldArpeggioSpeed.get()) s->setWholeNumbers(true);
    // The text for position 1 is written directly, so that it does not depend on the slider
    // reporting a change.
    SetText(txtArpeggioSpeed, "1/16");
}

void HyperVoskGUI::WireToggles() {
    if (engine::ui::Toggle* t = tglShowTetraquarks.get())
        t->onValueChanged.AddListener(Guarded(this, [this](bool on) {
            if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->gameObject()->SetActive(on);
        }));
    if (engine::ui::Toggle* t = tglShowEdges.get())
        t->onValueChanged.AddListener(Guarded(this, [this](bool on) {
            if (EdgeFaceRenderer* e = edgeFaceRenderer.get()) e->SetEdgesVisible(on);
        }));
    if (engine::ui::Toggle* t = tglViewActiveOnly.get())
        t->onValueChanged.AddListener(Guarded(this, [this](bool on) {
            // On shows the current tesseract alone, or T1 while the navigator is missing or has
            // none yet; RefreshAll then keeps the set following the navigator. Off shows all
            // three, replacing any selection made before with the view buttons.
            if (on) {
                const HyperVoskNavigator* nav = HyperVoskNavigator::Instance;
                _visibleTesseracts = {nav && !nav->CurrentTesseract.empty() ? nav->CurrentTesseract : "T1"};
            } else {
                _visibleTesseracts = {"T1", "T2", "T3"};
            }
            ApplyVisibility();
        }));
    if (MyToggle* t = tglAutopilot.get())
        t->onValueChanged.AddListener(Guarded(this, [this](bool on) {
            if (HyperVoskAutopilot* a = autopilot.get()) a->SetActive(on);
        }));
}

// ---- refresh ------------------------------------------------------------------------------------

bool HyperVoskGUI::DirectionAvailable(const std::string& direction) const {
    const HyperVoskNavigator* nav = HyperVoskNavigator::Instance;
    if (!nav) return false;
    // In label mode None every preview is empty: there the neighbour's existence decides.
    if (_labelMode == LabelMode::None) return nav->HasNeighbor(direction);
    // In the other modes an empty preview means that the direction leads nowhere, the test the
    // autopilot also applies to its Simple previews.
    return !nav->GetDestinationPreview(direction, _labelMode).empty();
}

// Redraws the panel for the navigator's current chord. It runs on the navigator's node-changed
// event and after a change of label mode. Without a navigator, a current node, a loaded database
// or a record for that node it returns early and leaves the panel as it was, so SetLabelMode may
// call it before the data is there.
void HyperVoskGUI::RefreshAll() {
    HyperVoskNavigator* nav = HyperVoskNavigator::Instance;
    const TetraquarkDatabase* db = TetraquarkDatabase::Instance;
    if (!nav || nav->CurrentNodeId.empty() || !db || !db->IsLoaded()) return;
    const TetraquarkNode* node = db->GetNode(nav->CurrentNodeId);
    if (!node) return;
    SetText(txtCurrentChord, TetraquarkRenderer::LabelText(*node, _labelMode));
    SetText(txtCurrentTesseract, nav->CurrentTesseract);

    const std::array<std::pair<const Btn*, const Text*>, 8> moves{{{&btnXPlus, &lblXPlus},
                                                                   {&btnXMinus, &lblXMinus},
                                                                   {&btnYPlus, &lblYPlus},
                                                                   {&btnYMinus, &lblYMinus},
                                                                   {&btnZPlus, &lblZPlus},
                                                                   {&btnZMinus, &lblZMinus},
                                                                   {&btnWPlus, &lblWPlus},
                                                                   {&btnWMinus, &lblWMinus}}};
    for (int d = 0; d < 8; ++d) {
        const std::string preview = nav->GetDestinationPreview(kDirections[d], _labelMode);
        // Asked separately from the preview: in label mode None the preview is empty although the
        // direction can be taken, and the button then stays usable with an empty label.
        const bool available = DirectionAvailable(kDirections[d]);
        if (Button* b = moves[d].first->get()) {
            b->setInteractable(available);
            Tint(b, available ? colorNavActive : colorNavInactive);
            if (TextBase* inner = b->GetComponentInChildren<TextBase>(true)) inner->setEnabled(available);
        }
        SetText(*moves[d].second, available ? preview : "");
    }
    const std::array<const Btn*, 3> switches{&btnT1, &btnT2, &btnT3};
    bool canSwitch = false;
    for (int t = 0; t < 3; ++t) {
        const bool current = nav->CurrentTesseract == kTesseracts[t];
        const bool selectable = nav->CanSwitchToTesseract(kTesseracts[t]);
        // The current tesseract is left out, so the indicator is lit only when there is another
        // one to go to.
        canSwitch = canSwitch || (!current && selectable);
        // Current is tested before selectable, so the tesseract in use keeps its own colour
        // whatever CanSwitchToTesseract says of it.
        Tint(switches[t]->get(), current ? colorTActive : selectable ? colorTSelectable : colorTHidden);
    }
    if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->SetCurrentTesseract(nav->CurrentTesseract);
    // While only the active tesseract is to be seen, the set has to follow the navigator;
    // otherwise a switch would leave the old one on display.
    if (engine::ui::Toggle* t = tglViewActiveOnly.get(); t && t->isOn()) {
        _visibleTesseracts = {nav->CurrentTesseract};
        ApplyVisibility();
    }
    if (engine::GameObject* g = switchIndicatorObject.get()) g->SetActive(canSwitch);
    const std::array<const Btn*, 4> voices{&btnV1, &btnV2, &btnV3, &btnV4};
    for (int v = 0; v < 4; ++v) {
        Button* b = voices[v]->get();
        // A chord with fewer pitch classes than buttons leaves the remaining buttons where they
        // were.
        if (!b || v >= static_cast<int>(node->pitchClasses.size())) continue;
        const int pc = node->pitchClasses[v];
        // The range test comes first, so that a pitch class outside 0 to 11 does not index the
        // table; such a value counts as not white.
        const bool white = pc >= 0 && pc < 12 && isWhiteNote[pc];
        // Lays the voice button over a keyboard with 20 units to the semitone: pitch class 7 goes
        // to x = 140, at y = -20 when the table marks it white and at y = 5 otherwise.
        engine::ui::RectTransform::Of(b->gameObject())->setAnchoredPosition({20.0f * pc, white ? -20.0f : 5.0f});
    }
    UpdateViewButtons();
}

void HyperVoskGUI::SetLabelMode(LabelMode mode) {
    // Stored before the refresh, which builds the chord text, the previews and the availability of
    // each direction from it.
    _labelMode = mode;
    if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->SetLabelMode(mode);
    RefreshAll();
}

// ---- moves ----------------------------------------------------------------------------------------

bool HyperVoskGUI::VoiceButtonNavigate(const std::string& plus, const std::string& minus) {
    HyperVoskNavigator* nav = HyperVoskNavigator::Instance;
    // Plus comes first and minus is tried only when plus is not available, so one button or key
    // serves both senses of an axis. True means that a move was requested from the navigator; with
    // no navigator, or neither sense open, the error click sounds and the result is false.
    if (nav && DirectionAvailable(plus)) {
        nav->TryMove(plus);
        return true;
    }
    if (nav && DirectionAvailable(minus)) {
        nav->TryMove(minus);
        return true;
    }
    PlayErrorClick();
    return false;
}

bool HyperVoskGUI::CycleTesseractSwitch() {
    HyperVoskNavigator* nav = HyperVoskNavigator::Instance;
    if (!nav) return false;
    // Stays -1 when the current name is none of the three; the search below then begins at T1.
    int k = -1;
    for (int i = 0; i < 3; ++i)
        if (nav->CurrentTesseract == kTesseracts[i]) k = i;
    // Goes round the three in order and comes to the current one last. From T3, k is 2 and the
    // candidates are (2 + 1) % 3 = 0, then 1, then 2: T1, T2, T3. The first that can be switched
    // to is taken.
    for (int i = 1; i <= 3; ++i) {
        const std::string candidate = kTesseracts[((k + i) % 3 + 3) % 3];
        if (nav->CanSwitchToTesseract(candidate)) {
            nav->TesseractSwitch(candidate);
            return true;
        }
    }
    // No sound here: the caller decides what a failed switch means, and ReadKeys answers it with
    // the error click.
    return false;
}

void HyperVoskGUI::PlayErrorClick() {
    // Counted before the clip is looked at, so refusals add up even when no sound is assigned.
    ++_errorClicks;
    if (!errorClickClip) return;
    const engine::Camera* cam = engine::Camera::main();
    // Played at the main camera's position, or at the world origin when there is no camera.
    engine::AudioSource::PlayClipAtPoint(errorClickClip, cam ? cam->transform()->position() : engine::Vector3(0));
}

// ---- tesseracts drawn ---------------------------------------------------------------------------------

void HyperVoskGUI::ToggleViewTesseract(const std::string& t) {
    // erase returns how many entries it removed; 0 means that the tesseract was hidden, so it is
    // put in instead. The last one can be taken out too, and the lattice then hides everything.
    if (!_visibleTesseracts.erase(t)) _visibleTesseracts.insert(t);
    engine::Debug::Log("[ViewToggle] " + t + " clicked → visible=" + Joined(_visibleTesseracts) +
                       " | nodeRenderer=" + OkOrNull(tetraquarkRenderer.get()) +
                       " | edgeRenderer=" + OkOrNull(edgeFaceRenderer.get()));
    // The renderers keep copies: the set is sent again after every edit.
    if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->SetVisibleTesseracts(_visibleTesseracts);
    if (EdgeFaceRenderer* e = edgeFaceRenderer.get()) e->SetVisibleTesseracts(_visibleTesseracts);
    UpdateViewButtons();
}

// Sends the set kept here to everything that depends on it. Callers change _visibleTesseracts
// first and then call this.
void HyperVoskGUI::ApplyVisibility() {
    if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->SetVisibleTesseracts(_visibleTesseracts);
    if (EdgeFaceRenderer* e = edgeFaceRenderer.get()) e->SetVisibleTesseracts(_visibleTesseracts);
    // Displacement is on only while two or more tesseracts are shown; a single one is drawn
    // without it.
    if (TetraquarkProjector* p = tetraquarkProjector.get()) p->useDisplacement = _visibleTesseracts.size() > 1;
    UpdateViewButtons();
}

void HyperVoskGUI::UpdateViewButtons() {
    const std::array<const Btn*, 3> views{&btnViewT1, &btnViewT2, &btnViewT3};
    for (int t = 0; t < 3; ++t) {
        Button* b = views[t]->get();
        if (!b) continue;
        // Judged by the set kept here and not by asking the renderers, so the set has to be up to
        // date before this runs.
        const bool shown = _visibleTesseracts.count(kTesseracts[t]) > 0;
        Tint(b, shown ? colorViewActual : colorViewHidden);
        if (TextBase* inner = b->GetComponentInChildren<TextBase>(true)) {
            // The text stays enabled in both states and only changes colour, so the button of a
            // hidden tesseract keeps its caption.
            inner->setEnabled(true);
            inner->color = shown ? colorViewTextVisible : colorViewTextHidden;
        }
    }
}

// ---- levels -------------------------------------------------------------------------------------------

void HyperVoskGUI::WireLevelButtons() {
    auto click = [this](const Btn& b, auto f) {
        if (Button* btn = b.get()) btn->onClick.AddListener(Guarded(this, f));
    };
    click(btnLowerTetra, [this] {
        // Each of the three surface buttons flips a flag of its own, so they can be shown in any
        // combination. Flag, renderer and tint change together, and the alpha slider is checked
        // last because it depends on all three flags.
        _showLowerTetra = !_showLowerTetra;
        if (EdgeFaceRenderer* e = edgeFaceRenderer.get()) e->SetLowerTetraVisible(_showLowerTetra);
        Tint(btnLowerTetra.get(), _showLowerTetra ? colorNavActive : colorNavInactive);
        UpdateLevelAlphaInteractable();
    });
    click(btnOcta, [this] {
        _showOcta = !_showOcta;
        if (EdgeFaceRenderer* e = edgeFaceRenderer.get()) e->SetOctaVisible(_showOcta);
        Tint(btnOcta.get(), _showOcta ? colorNavActive : colorNavInactive);
        UpdateLevelAlphaInteractable();
    });
    click(btnUpperTetra, [this] {
        _showUpperTetra = !_showUpperTetra;
        if (EdgeFaceRenderer* e = edgeFaceRenderer.get()) e->SetUpperTetraVisible(_showUpperTetra);
        Tint(btnUpperTetra.get(), _showUpperTetra ? colorNavActive : colorNavInactive);
        UpdateLevelAlphaInteractable();
    });
    const std::array<const Btn*, 5> quarks{&btnQuarksBottom, &btnQuarksLowerTetra, &btnQuarksOcta, &btnQuarksUpperTetra,
                                           &btnQuarksTop};
    for (int level = 0; level < 5; ++level)
        click(*quarks[level], [this, level, b = quarks[level]] {
            _quarkLevels[level] = !_quarkLevels[level];
            if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->SetLevelQuarkVisible(level, _quarkLevels[level]);
            Tint(b->get(), _quarkLevels[level] ? colorNavActive : colorNavInactive);
        });
}

// Returns the level display to its starting state, with the five quark levels on and the three
// surfaces off. Flags, renderers and tints are set in one go, so that the next click flips what is
// really shown. Start and both presets call it.
void HyperVoskGUI::ResetLevelVisibility() {
    const std::array<const Btn*, 5> quarks{&btnQuarksBottom, &btnQuarksLowerTetra, &btnQuarksOcta, &btnQuarksUpperTetra,
                                           &btnQuarksTop};
    for (int level = 0; level < 5; ++level) {
        _quarkLevels[level] = true;
        if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->SetLevelQuarkVisible(level, true);
        Tint(quarks[level]->get(), colorNavActive);
    }
    _showLowerTetra = _showOcta = _showUpperTetra = false;
    if (EdgeFaceRenderer* e = edgeFaceRenderer.get()) {
        e->SetLowerTetraVisible(false);
        e->SetOctaVisible(false);
        e->SetUpperTetraVisible(false);
    }
    for (const Btn* b : {&btnLowerTetra, &btnOcta, &btnUpperTetra}) Tint(b->get(), colorNavInactive);
    UpdateLevelAlphaInteractable();
}

void HyperVoskGUI::UpdateLevelAlphaInteractable() {
    // The slider acts on the surfaces alone, so it is usable only while at least one of them is
    // switched on.
    if (Slider* s = sldLevelAlpha.get()) s->setInteractable(_showLowerTetra || _showOcta || _showUpperTetra);
}

// ---- presets and spin ---------------------------------------------------------------------------------

void HyperVoskGUI::ApplyTopSet() {
    SetSlider(sldAngleXW, 28);
    SetSlider(sldAngleYW, 142);
    SetSlider(sldAngleZW, 22);
    SetSlider(sldAngleXY, -112);
    SetSlider(sldAngleXZ, 125);
    SetSlider(sldAngleYZ, 90);
    SetSlider(sldProjectionFactor, 10);
    SetSlider(sldWorldScale, 2);
    SetSlider(sldStretch, 1);
    SetSlider(sldRotationSpeed, 12);
    ResetLevelVisibility();
    StopCubeRotation();
}

// The plain view, with all angles at 0 and the starting projection. Unlike ApplyTopSet it leaves
// the rotation speed as it is.
void HyperVoskGUI::ApplyDefaultView() {
    for (const Sld* s : {&sldAngleXW, &sldAngleYW, &sldAngleZW, &sldAngleXY, &sldAngleXZ, &sldAngleYZ}) SetSlider(*s, 0);
    SetSlider(sldProjectionFactor, 3);
    SetSlider(sldWorldScale, 2);
    SetSlider(sldStretch, 1);
    ResetLevelVisibility();
    StopCubeRotation();
}

// Clears the spin speeds but not the angles, so the angles a preset has just set remain. It ends
// the autopilot as well, so choosing a preset also stops automatic moves.
void HyperVoskGUI::StopCubeRotation() {
    _autoRotPaused = false;
    _autoRotXSpeed = _autoRotYSpeed = 0;
    StopAutopilot();
}

void HyperVoskGUI::StopAutopilot() {
    if (HyperVoskAutopilot* a = autopilot.get()) a->SetActive(false);
    // The toggle goes off together with the autopilot, so that it does not go on showing a run
    // that has ended.
    if (MyToggle* t = tglAutopilot.get()) t->SetOn(false, false);
}

void HyperVoskGUI::Spin(float& speed, float d) {
    _autoRotPaused = false;
    // Starting from rest or against the current sense sets 10 degrees a second; a repeat in the
    // same sense adds a fifth, up to 15. With d = 1 the presses give 10, 12, 14.4 and 15, and then
    // d = -1 goes straight to -10.
    speed = speed * d <= 0 ? 10 * d : d * std::min(std::fabs(speed) * 1.2f, 15.0f);
}

TetraquarkProjector* HyperVoskGUI::SpinProjector() const {
    // The projector assigned to the panel comes first, the shared instance second. The result is
    // null when there is neither, so callers have to check it.
    if (TetraquarkProjector* p = tetraquarkProjector.get()) return p;
    return TetraquarkProjector::Instance;
}

void HyperVoskGUI::ResetRotAngles() {
    _autoRotXSpeed = _autoRotYSpeed = 0;
    if (TetraquarkProjector* p = SpinProjector()) {
        // Written directly as well as through the sliders: the spin turns the projector without
        // moving its sliders, so a slider already at 0 might report no change and leave the angle
        // turned.
        p->angleXW = 0;
        p->angleYW = 0;
    }
    SetSlider(sldAngleXW, 0);
    SetSlider(sldAngleYW, 0);
}

// The first press stops the spin and sets both spun angles back to 0. The second only lifts the
// pause: the speeds were cleared too, so nothing turns until Spin sets one again. Spin lifts the
// pause by itself.
void HyperVoskGUI::ModPause() {
    if (!_autoRotPaused) {
        _autoRotPaused = true;
        ResetRotAngles();
    } else {
        _autoRotPaused = false;
    }
}

void HyperVoskGUI::AdvanceSpin() {
    // Returns before touching the projector when paused or when both speeds are practically zero,
    // so an idle panel does not overwrite angles set by the sliders.
    if (_autoRotPaused || (engine::Mathf::Approximately(_autoRotXSpeed, 0) && engine::Mathf::Approximately(_autoRotYSpeed, 0)))
        return;
    TetraquarkProjector* p = SpinProjector();
    if (!p) return;
    auto turn = [](float angle, float speed) {
        // Shifting by 180 before the wrap and back after it keeps the angle from -180 up to, but
        // not including, 180. At 179 with a step of 2, x is 361, and 361 - 360 - 180 gives -179.
        // floor makes this work for negative angles too.
        const float x = angle + engine::Time::deltaTime() * speed + 180;
        return x - 360 * std::floor(x / 360) - 180;
    };
    if (_autoRotXSpeed != 0) {
        // Only the projector and the text follow the spin; the slider stays where it was last put.
        p->angleXW = turn(p->angleXW, _autoRotXSpeed);
        SetText(txtAngleXW, engine::Format("{0:F1}", p->angleXW));
    }
    if (_autoRotYSpeed != 0) {
        p->angleYW = turn(p->angleYW, _autoRotYSpeed);
        SetText(txtAngleYW, engine::Format("{0:F1}", p->angleYW));
    }
}

// ---- arpeggio -----------------------------------------------------------------------------------------

void HyperVoskGUI::RefreshArpeggioButtons() {
    const ShepardTonePlayer* p = ShepardTonePlayer::Instance.get();
    // Without a player this is false, so the panel shows "Off".
    const bool once = p && p->arpeggioPlayMode == ShepardTonePlayer::ArpeggioPlayMode::Once;
    Tint(btnArpOff.get(), once ? colorNavInactive : colorNavActive);
    Tint(btnArpOnce.get(), once ? colorNavActive : colorNavInactive);
    SetText(txtArpMode, once ? "Once" : "Off");
}

void HyperVoskGUI::OnArpeggioSpeed(float v) {
    const int index = static_cast<int>(std::nearbyint(v));  // halves to the even neighbour
    // The text and the rate check go by the slider alone, so they also work while there is no
    // player.
    if (ShepardTonePlayer* p = ShepardTonePlayer::Instance.get())
        p->arpeggioSubdivision = static_cast<ShepardTonePlayer::ArpeggioSubdivision>(IndexToSubdivision(index));
    SetText(txtArpeggioSpeed, SubdivisionLabel(index));
    CheckArpeggioConstraint();
}

void HyperVoskGUI::CheckArpeggioConstraint() {
    AutopilotManager* m = _settings.get();
    // Without the manager there is no rate to check, and without the text there is nowhere to show
    // the result.
    if (!m || !txtConstraintFeedback) return;
    const Slider* s = sldArpeggioSpeed.get();
    const int index = s ? static_cast<int>(std::nearbyint(s->value())) : 1;
    // With the slider missing, index is 1, the middle subdivision. The quotient passed on below is
    // 16, 32 or 64 for 1/8, 1/16 and 1/32, and each division is exact.
    const int stepsPerNote = index == 0 ? 12 : index == 2 ? 3 : 6;
    if (AutopilotManager::ValidateArpeggioConstraint(m->ActiveRate(), 192 / stepsPerNote)) return;
    ShowConstraintFeedback("Rate too fast for arpeggio");
}

void HyperVoskGUI::ShowConstraintFeedback(const std::string& message) {
    // The earlier toast is stopped first; otherwise its fade would go on recolouring the shared
    // text and then blank the new message.
    StopRoutine(_toast);
    _toast = StartRoutine(ConstraintToast(message));
}

// Shows the message in red for two seconds, fades it for one, then clears it. The message is taken
// by value because the routine goes on after its caller's string may be gone.
engine::Routine HyperVoskGUI::ConstraintToast(std::string message) {
    TextBase* t = txtConstraintFeedback.get();
    if (!t) co_return;
    t->text = message;
    t->color = Color(1, 0, 0, 1);
    co_await engine::WaitForSeconds(2);
    const Color from = t->color;
    float elapsed = 0;
    while (elapsed < 1) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        // The text is looked up again after the wait, as it may have gone meanwhile. Halfway
        // through, red has become (0.5, 0, 0, 0.5); the cap at 1 keeps a long last frame from
        // running past the end colour.
        if (TextBase* now = txtConstraintFeedback.get()) now->color = Color::Lerp(from, Color(0, 0, 0, 0), std::min(elapsed, 1.0f));
    }
    if (TextBase* now = txtConstraintFeedback.get()) {
        now->text = "";
        // Back to opaque white, because the fade leaves the text fully transparent.
        now->color = Color(1, 1, 1, 1);
    }
}

// ---- every frame --------------------------------------------------------------------------------------

void HyperVoskGUI::ReadKeys() {
    engine::Keyboard* kb = engine::Keyboard::current();
    // Without a keyboard the panel still works through its buttons.
    if (!kb) return;
    using engine::Key;
    if (kb->wasPressedThisFrame(Key::C)) MRotXWP();
    if (kb->wasPressedThisFrame(Key::V)) MRotXWM();
    if (kb->wasPressedThisFrame(Key::B)) MRotYWP();
    if (kb->wasPressedThisFrame(Key::N)) MRotYWM();
    if (kb->wasPressedThisFrame(Key::X)) ResetRotAngles();
    if (kb->wasPressedThisFrame(Key::Space)) ModPause();
    // D, F, G and H do the same as the four voice buttons, error click included.
    if (kb->wasPressedThisFrame(Key::D)) VoiceButtonNavigate("X+", "X-");
    if (kb->wasPressedThisFrame(Key::F)) VoiceButtonNavigate("Y+", "Y-");
    if (kb->wasPressedThisFrame(Key::G)) VoiceButtonNavigate("Z+", "Z-");
    if (kb->wasPressedThisFrame(Key::H)) VoiceButtonNavigate("W+", "W-");
    // The switch is tried only when T was pressed, since the right side of && is evaluated last;
    // the click follows when no tesseract could be switched to.
    if (kb->wasPressedThisFrame(Key::T) && !CycleTesseractSwitch()) PlayErrorClick();
}

void HyperVoskGUI::Update() {
    // Brings the autopilot panel back in the next frame whenever something has switched it off.
    if (engine::GameObject* p = panelAutopilot.get(); p && !p->activeSelf()) p->SetActive(true);
    // Keys are read before the spin advances, so a changed speed or a pause takes effect in the
    // same frame.
    ReadKeys();
    AdvanceSpin();
}

}  // namespace museum
