#include "editions/compass/quastel_compass_gui.hpp"

#include <algorithm>

#include "engine/audio/audio_clip.hpp"
#include "engine/base/resources.hpp"
#include "engine/base/format.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/markdown.hpp"
#include "frame/phone/phone_buttons.hpp"
#include "rooms/compass/compass_audio.hpp"
#include "rooms/compass/gis_selector.hpp"
#include "rooms/compass/well_formed_selector.hpp"
#include "services/manual/manual_reader.hpp"

namespace museum {

using namespace engine;
using LabelMode = CompassController::LabelMode;
using PilotMode = CompassController::PilotMode;
using ZelM::Manual::ManualReader;

const char* const QuastelCompassGUI::CreditLine =
    "Quorvin's Compass, a room of the Kessamic Virtual Museum: its circle, interval systems, "
    "well-formed scales, sounds, sky and narration are made by the museum's own programs.";

namespace {

// The tint of a button is its own image's colour.
void Tint(ui::Button* b, const Color& c) {
    if (!b) return;
    if (auto* img = b->GetComponent<ui::Image>()) img->color = c;
}

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void SetText(ui::TextBase* t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

}  // namespace

void QuastelCompassGUI::Start() {
    if (!controller) controller = FindObjectOfType<CompassController>();
    if (!gisSelector) gisSelector = FindObjectOfType<GISSelector>();
    if (!wfSelector) wfSelector = FindObjectOfType<WellFormedSelector>();
    if (!compassAudio) compassAudio = FindObjectOfType<CompassAudio>();

    _reader = gameObject()->AddComponent<ManualReader>();
    _reader->LoadFromResourcePath(ManualResource);

    if (ui::TextBase* credit = infoCreditText.get()) credit->text = CreditLine;
    if (ui::TextBase* help = helpPanelText.get())
        help->text = Resources::LoadText(HelpResource).value_or("(help not loaded)");

    LoadNarration();
    BindButtons();

    SwitchTab(0);
    ShowSection(0);
    OnSelectGIS();
    // The letter names show as chosen; the controller keeps its own mode at start.
    UpdateLabelHighlight();
}

void QuastelCompassGUI::LoadNarration() {
    GameObject* go = GameObject::Create("[QuastelNarration]");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    _narration = source;
    if (auto clip = AudioClip::LoadResource(NarrationClip)) {
        source->clip = clip;
        Debug::Log(Format("[QuastelGUI] Narration loaded: {0} ({1:F1}s)", clip->name(), clip->length()), this);
    } else {
        Debug::LogWarning(std::string("[QuastelGUI] Narration clip not found: ") + NarrationClip, this);
        if (ui::Button* b = narrationButton.get()) b->setInteractable(false);
    }
    phone::BindClick(this, narrationButton.get(), &QuastelCompassGUI::OnNarrationToggle);
    UpdateNarrationLabel();
}

void QuastelCompassGUI::BindButtons() {
    using G = QuastelCompassGUI;
    if (tabButtons.size() > 2)
        phone::BindClicks<G>(this, {{&tabButtons[0], &G::OnTabInfo},
                                    {&tabButtons[1], &G::OnTabPilot},
                                    {&tabButtons[2], &G::OnTabHelp}});
    if (infoSectionButtons.size() > 2)
        phone::BindClicks<G>(this, {{&infoSectionButtons[0], &G::OnSectionEnjoy},
                                    {&infoSectionButtons[1], &G::OnSectionUnderstand},
                                    {&infoSectionButtons[2], &G::OnSectionDeepen}});
    phone::BindClicks<G>(this, {{&symbol012Button, &G::OnSymbol012},
                                {&symbolAbcButton, &G::OnSymbolAbc},
                                {&symbolDoremiButton, &G::OnSymbolDoremi},
                                {&modeGISButton, &G::OnSelectGIS},
                                {&modeWFButton, &G::OnSelectWF},
                                {&gisResetButton, &G::OnGISReset},
                                {&gisReplayButton, &G::OnGISReplay},
                                {&gisReverseButton, &G::OnGISReverse},
                                {&wfAddButton, &G::OnWFAdd},
                                {&wfRemoveButton, &G::OnWFRemove},
                                {&wfReverseButton, &G::OnWFReverse},
                                {&wfResetButton, &G::OnWFReset}});
    const std::size_t presets = std::min(wfPresetButtons.size(), WF_PRESET_NOTE_COUNTS.size());
    for (std::size_t i = 0; i < presets; ++i)
        if (ui::Button* b = wfPresetButtons[i].get())
            b->onClick.AddListener([self = Ref<G>(this), n = WF_PRESET_NOTE_COUNTS[i]] {
                if (G* g = self.get()) g->SetWFNoteCount(n);
            });
}

void QuastelCompassGUI::SwitchTab(int index) {
    for (std::size_t k = 0; k < tabPanels.size(); ++k) Show(tabPanels[k].get(), static_cast<int>(k) == index);
    for (std::size_t k = 0; k < tabButtons.size(); ++k)
        Tint(tabButtons[k].get(), static_cast<int>(k) == index ? tabActiveColor : tabInactiveColor);
}

void QuastelCompassGUI::ShowSection(int index) {
    _currentSection = index;
    for (std::size_t k = 0; k < infoSectionButtons.size(); ++k)
        Tint(infoSectionButtons[k].get(), static_cast<int>(k) == index ? tabActiveColor : tabInactiveColor);
    ui::TextBase* content = infoContentText.get();
    if (!content) return;
    ManualReader* reader = _reader.get();
    if (!reader || !reader->IsLoaded()) {
        content->text = "(manual not loaded)";
        return;
    }
    const std::string key = index >= 0 && index < static_cast<int>(SECTION_KEYS.size())
                                ? SECTION_KEYS[static_cast<std::size_t>(index)]
                                : std::to_string(index);
    const std::optional<std::string> section = reader->GetSection(key);
    if (!section || Str::Trim(*section).empty()) {
        content->text = "(section '" + key + "' not found)";
        return;
    }
    content->text = ui::MarkdownToRichText(*section).text;
}

void QuastelCompassGUI::SetLabel(LabelMode mode) {
    _currentLabel = mode;
    if (CompassController* c = controller.get()) c->SetLabelMode(mode);
    UpdateLabelHighlight();
}

void QuastelCompassGUI::UpdateLabelHighlight() {
    const std::pair<ui::Button*, LabelMode> kButtons[] = {{symbol012Button.get(), LabelMode::Numeric},
                                                          {symbolAbcButton.get(), LabelMode::English},
                                                          {symbolDoremiButton.get(), LabelMode::Latin}};
    for (auto [b, mode] : kButtons) Tint(b, mode == _currentLabel ? symbolActiveColor : symbolInactiveColor);
}

// Either pilot starts from nothing: both selectors are reset, even when the mode stays.
void QuastelCompassGUI::SelectPilot(PilotMode mode) {
    _currentMode = mode;
    if (CompassController* c = controller.get()) c->SetActivePilot(mode);
    if (GISSelector* g = gisSelector.get()) g->Reset();
    if (WellFormedSelector* w = wfSelector.get()) w->Reset();
    const bool gis = mode == PilotMode::GIS;
    Show(gisPanel.get(), gis);
    Show(wfPanel.get(), !gis);
    Tint(modeGISButton.get(), gis ? modeActiveColor : modeInactiveColor);
    Tint(modeWFButton.get(), gis ? modeInactiveColor : modeActiveColor);
}

void QuastelCompassGUI::OnGISReset() {
    if (GISSelector* g = gisSelector.get()) g->Reset();
}

void QuastelCompassGUI::OnGISReplay() {
    if (CompassAudio* a = compassAudio.get()) a->GISReplay();
}

void QuastelCompassGUI::OnGISReverse() {
    if (GISSelector* g = gisSelector.get()) g->Reverse();
    if (CompassAudio* a = compassAudio.get()) a->GISReverse();
}

void QuastelCompassGUI::OnWFAdd() {
    if (WellFormedSelector* w = wfSelector.get()) w->AddStack();
}

void QuastelCompassGUI::OnWFRemove() {
    if (WellFormedSelector* w = wfSelector.get()) w->RemoveStack();
}

void QuastelCompassGUI::OnWFReverse() {
    if (WellFormedSelector* w = wfSelector.get()) w->ToggleDirection();
}

void QuastelCompassGUI::OnWFReset() {
    if (WellFormedSelector* w = wfSelector.get()) w->Reset();
}

void QuastelCompassGUI::SetWFNoteCount(int notes) {
    if (WellFormedSelector* w = wfSelector.get()) w->SetStackCount(std::max(1, notes - 1));
}

void QuastelCompassGUI::Update() {
    const GISSelector* g = gisSelector.get();
    SetText(gisReverseLabel.get(), g && g->isReversed() ? "pilF" : "Flip");
    const WellFormedSelector* w = wfSelector.get();
    SetText(wfReverseLabel.get(), !w || w->DirectionUp() ? "Flip" : "pilF");
    if (w) {
        if (ui::Button* b = wfAddButton.get()) b->setInteractable(w->CanAdd());
        if (ui::Button* b = wfRemoveButton.get()) b->setInteractable(w->CanRemove());
    }

    // A natural end: the clip ran out while nobody paused it. The engine reads the position as
    // 0 once a clip has ended, so a run that stopped by itself counts as well as a position at
    // the clip's end.
    AudioSource* s = _narration.get();
    if (s && s->clip && !s->isPlaying() && !_narrationPaused && !_narrationEndedNaturally) {
        const float t = s->time();
        if (_narrationRunning || (t >= s->clip->length() - 0.05f && t > 0)) {
            _narrationEndedNaturally = true;
            _narrationRunning = false;
            UpdateNarrationLabel();
        }
    }
}

void QuastelCompassGUI::OnNarrationToggle() {
    AudioSource* s = _narration.get();
    if (!s || !s->clip) return;
    if (s->isPlaying()) {
        s->Pause();
        _narrationPaused = true;
        _narrationRunning = false;
    } else if (_narrationPaused) {
        s->UnPause();
        _narrationPaused = false;
        _narrationRunning = true;
    } else {
        if (_narrationEndedNaturally) {
            s->setTime(0);
            _narrationEndedNaturally = false;
        }
        s->Play();
        _narrationRunning = true;
    }
    UpdateNarrationLabel();
}

void QuastelCompassGUI::UpdateNarrationLabel() {
    const AudioSource* s = _narration.get();
    SetText(narrationLabel.get(), s && s->isPlaying() ? PauseGlyph : PlayGlyph);
}

}  // namespace museum
