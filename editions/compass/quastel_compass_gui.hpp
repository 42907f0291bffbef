#pragma once
// The compass edition's panel, in three tabs: Info (the room's manual by section, with its
// spoken narration and the credit line), Pilot (the label names, the choice of interval
// systems or well-formed scales and their controls, with seven scale presets) and Help (the
// edition's help text and the help tab's buttons). It drives the compass room through its
// controller, selectors and sequence audio, found in the scene when not set.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "rooms/compass/compass_audio.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/gis_selector.hpp"
#include "rooms/compass/well_formed_selector.hpp"
#include "services/manual/manual_reader.hpp"

namespace museum {

class QuastelCompassGUI : public engine::Component {
public:
    using Button = engine::Ref<engine::ui::Button>;
    using Label = engine::Ref<engine::ui::TextBase>;

    static constexpr std::array<const char*, 3> SECTION_KEYS{"ENJOY", "UNDERSTAND", "DEEPEN"};
    static constexpr std::array<int, 7> WF_PRESET_NOTE_COUNTS{2, 3, 4, 5, 6, 7, 12};
    static constexpr const char* ManualResource = "Texts/Scene15";
    static constexpr const char* HelpResource = "Texts/QuastelHelp";
    static constexpr const char* NarrationClip = "Audio/Help/Level15.1_En";
    static constexpr const char* PlayGlyph = "▶";
    static constexpr const char* PauseGlyph = "‖";
    static const char* const CreditLine;

    std::vector<engine::Ref<engine::GameObject>> tabPanels;   // Info, Pilot, Help
    std::vector<Button> tabButtons;
    engine::Color tabActiveColor{1, 0.6f, 0.1f, 1}, tabInactiveColor{1, 1, 1, 1};
    std::vector<Button> infoSectionButtons;   // ENJOY, UNDERSTAND, DEEPEN
    Label infoContentText;
    Label infoCreditText;
    Button symbol012Button, symbolAbcButton, symbolDoremiButton;
    engine::Color symbolActiveColor{0.3f, 0.8f, 1, 1}, symbolInactiveColor{1, 1, 1, 1};
    Button modeGISButton, modeWFButton;
    engine::Color modeActiveColor{1, 0.6f, 0.1f, 1}, modeInactiveColor{1, 1, 1, 1};
    engine::Ref<engine::GameObject> gisPanel;
    Button gisResetButton, gisReplayButton, gisReverseButton;
    Label gisReverseLabel;
    engine::Ref<engine::GameObject> wfPanel;
    Button wfAddButton, wfRemoveButton;
    std::vector<Button> wfPresetButtons;   // 2, 3, 4, 5, 6, 7 and 12 notes
    Button wfReverseButton, wfResetButton;
    Label wfReverseLabel;
    Label helpPanelText;
    Button narrationButton;
    Label narrationLabel;
    engine::Ref<CompassController> controller;
    engine::Ref<GISSelector> gisSelector;
    engine::Ref<WellFormedSelector> wfSelector;
    engine::Ref<CompassAudio> compassAudio;

    void OnTabInfo() { SwitchTab(0); }
    void OnTabPilot() { SwitchTab(1); }
    void OnTabHelp() { SwitchTab(2); }
    void OnSectionEnjoy() { ShowSection(0); }
    void OnSectionUnderstand() { ShowSection(1); }
    void OnSectionDeepen() { ShowSection(2); }
    void OnSymbol012() { SetLabel(CompassController::LabelMode::Numeric); }
    void OnSymbolAbc() { SetLabel(CompassController::LabelMode::English); }
    void OnSymbolDoremi() { SetLabel(CompassController::LabelMode::Latin); }
    void OnSelectGIS() { SelectPilot(CompassController::PilotMode::GIS); }
    void OnSelectWF() { SelectPilot(CompassController::PilotMode::WellFormed); }
    void OnGISReset();
    void OnGISReplay();
    void OnGISReverse();
    void OnWFAdd();
    void OnWFRemove();
    void OnWFReverse();
    void OnWFReset();
    void OnWFPreset2() { SetWFNoteCount(2); }
    void OnWFPreset3() { SetWFNoteCount(3); }
    void OnWFPreset4() { SetWFNoteCount(4); }
    void OnWFPreset5() { SetWFNoteCount(5); }
    void OnWFPreset6() { SetWFNoteCount(6); }
    void OnWFPreset7() { SetWFNoteCount(7); }
    void OnWFPreset12() { SetWFNoteCount(12); }
    void OnNarrationToggle();

    void SwitchTab(int index);
    void ShowSection(int index);
    // A scale of n notes is n - 1 generators stacked on the root; the selector keeps its limits.
    void SetWFNoteCount(int notes);

    int currentSection() const { return _currentSection; }
    CompassController::PilotMode currentMode() const { return _currentMode; }
    CompassController::LabelMode currentLabel() const { return _currentLabel; }
    engine::AudioSource* narration() const { return _narration.get(); }
    bool narrationEndedNaturally() const { return _narrationEndedNaturally; }

    void Start() override;
    void Update() override;

private:
    void SetLabel(CompassController::LabelMode mode);
    void SelectPilot(CompassController::PilotMode mode);
    void UpdateLabelHighlight();
    void UpdateNarrationLabel();
    void LoadNarration();
    void BindButtons();

    engine::Ref<ZelM::Manual::ManualReader> _reader;
    int _currentSection = 0;
    CompassController::PilotMode _currentMode = CompassController::PilotMode::GIS;
    CompassController::LabelMode _currentLabel = CompassController::LabelMode::English;
    engine::Ref<engine::AudioSource> _narration;
    bool _narrationEndedNaturally = false;
    // The engine's Play starts a clip over, so a pause is resumed by UnPause.
    bool _narrationPaused = false;
    bool _narrationRunning = false;   // started or resumed, and neither paused nor ended since
};

}  // namespace museum
