#pragma once
// The chord graph room's control panel: the current chord and tesseract, the eight directions
// with the chord each leads to, the voice buttons over a keyboard picture, the tesseract
// switch, which tesseracts are drawn, the level solids and the five quark levels, the
// projection and its spin, the drawing sizes, the arpeggio, and the autopilot. It owns no graph
// data: every control calls the navigator, the projector, the renderers, the autopilot or the
// chord engine. Presets and resets act by setting slider values, so a slider's listener is the
// one way to its target. Every control is optional.
#include <array>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/widgets.hpp"
#include "rooms/chordgraph/tetraquark_renderer.hpp"
#include "services/autopilot/autopilot_manager.hpp"

namespace museum {

class EdgeFaceRenderer;
class HyperVoskAutopilot;
class TetraquarkProjector;

class HyperVoskGUI : public engine::Component {
public:
    using LabelMode = TetraquarkRenderer::LabelMode;
    using Text = engine::Ref<engine::ui::TextBase>;
    using Btn = engine::Ref<engine::ui::Button>;
    using Sld = engine::Ref<engine::ui::Slider>;
    using Tgl = engine::Ref<engine::ui::Toggle>;

    engine::Color colorNavActive{1, 1, 1, 1};
    engine::Color colorNavInactive{0.4f, 0.4f, 0.4f, 1};
    engine::Color colorTActive{0.6f, 0.9f, 1, 1};
    engine::Color colorTSelectable{0.2f, 0.5f, 1, 1};
    engine::Color colorTHidden{0.4f, 0.4f, 0.4f, 1};
    engine::Color colorViewActual{0.2f, 0.85f, 0.2f, 1};
    engine::Color colorViewHidden{0.4f, 0.4f, 0.4f, 1};
    engine::Color colorViewTextVisible{0.2f, 0.85f, 0.2f, 1};
    engine::Color colorViewTextHidden{0.4f, 0.4f, 0.4f, 1};

    Btn btnLabelFull, btnLabelSimple, btnLabelChordName, btnLabelNone;
    Btn btnXPlus, btnXMinus, btnYPlus, btnYMinus, btnZPlus, btnZMinus, btnWPlus, btnWMinus;
    Text lblXPlus, lblXMinus, lblYPlus, lblYMinus, lblZPlus, lblZMinus, lblWPlus, lblWMinus;
    Btn btnT1, btnT2, btnT3;
    Btn btnViewT1, btnViewT2, btnViewT3;
    Btn btnV1, btnV2, btnV3, btnV4;
    Btn btnArpOff, btnArpOnce;
    Text txtArpMode;
    Btn btnLowerTetra, btnOcta, btnUpperTetra;
    Btn btnQuarksBottom, btnQuarksLowerTetra, btnQuarksOcta, btnQuarksUpperTetra, btnQuarksTop;
    Btn btnTopSet, btnDefaultView;
    Btn btnResetAngleXW, btnResetAngleYW, btnResetAngleZW, btnResetAngleXY, btnResetAngleXZ, btnResetAngleYZ;
    Btn btnResetProjectionFactor, btnResetWorldScale, btnResetStretch, btnResetLabelDist, btnResetLevelAlpha,
        btnResetFollowerSize, btnResetArpeggioSpeed;
    // Declared for the scene; the panel gives them no behaviour.
    Btn btnResetEdgeThickness, btnResetFaceAlpha, btnResetRotationSpeed;
    Tgl tglShowFaces, tglSlowRotation;
    Sld sldAngleXW, sldAngleYW, sldAngleZW, sldAngleXY, sldAngleXZ, sldAngleYZ;
    Text txtAngleXW, txtAngleYW, txtAngleZW, txtAngleXY, txtAngleXZ, txtAngleYZ;
    Sld sldProjectionFactor, sldWorldScale, sldStretch, sldEdgeThickness, sldFaceAlpha, sldLevelAlpha, sldSphereRadius,
        sldTetraRadius, sldRotationSpeed, sldTextSize, sldLabelDist, sldFollowerSize, sldArpeggioSpeed;
    Text txtProjectionFactor, txtWorldScale, txtStretch, txtEdgeThickness, txtFaceAlpha, txtLevelAlpha, txtSphereRadius,
        txtTetraRadius, txtRotationSpeed, txtTextSize, txtLabelDist, txtFollowerSize, txtArpeggioSpeed;
    Tgl tglShowTetraquarks, tglShowEdges, tglViewActiveOnly;
    engine::Ref<MyToggle> tglAutopilot;
    Tgl tglSelectionMode;
    Text txtSelectionMode;
    Text txtCurrentChord, txtCurrentTesseract, txtConstraintFeedback;

    engine::Ref<HyperVoskAutopilot> autopilot;
    engine::Ref<TetraquarkRenderer> tetraquarkRenderer;
    engine::Ref<EdgeFaceRenderer> edgeFaceRenderer;
    engine::Ref<TetraquarkProjector> tetraquarkProjector;
    std::shared_ptr<engine::AudioClip> errorClickClip;
    engine::Ref<engine::GameObject> switchIndicatorObject;
    engine::Ref<engine::GameObject> panelAutopilot;

    static constexpr std::array<bool, 12> isWhiteNote{true, false, true, false, true, true,
                                                      false, true, false, true, false, true};

    void ApplyTopSet();
    void ApplyDefaultView();
    void StopAutopilot();
    void MRotXWP() { Spin(_autoRotXSpeed, +1); }
    void MRotXWM() { Spin(_autoRotXSpeed, -1); }
    void MRotYWP() { Spin(_autoRotYSpeed, +1); }
    void MRotYWM() { Spin(_autoRotYSpeed, -1); }
    void ModPause();
    void RefreshAll();

    // Open to tests and to the room's demonstration.
    void SetLabelMode(LabelMode mode);
    void ToggleViewTesseract(const std::string& tesseract);
    bool VoiceButtonNavigate(const std::string& plus, const std::string& minus);
    bool CycleTesseractSwitch();
    void ResetRotAngles();
    void CheckArpeggioConstraint();
    // The constraint message: red for 2 s, then fading out over 1 s; a new one restarts it.
    void ShowConstraintFeedback(const std::string& message);
    bool DirectionAvailable(const std::string& direction) const;
    const std::set<std::string>& VisibleTesseracts() const { return _visibleTesseracts; }
    float AutoRotXSpeed() const { return _autoRotXSpeed; }
    float AutoRotYSpeed() const { return _autoRotYSpeed; }
    bool AutoRotPaused() const { return _autoRotPaused; }
    int ErrorClicks() const { return _errorClicks; }

    HyperVoskGUI() = default;
    HyperVoskGUI(const HyperVoskGUI&) = delete;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void WireButtons();
    void WireSliders();
    void InitSliders();
    void WireToggles();
    void WireLevelButtons();
    void ResetLevelVisibility();
    void ApplyVisibility();
    void UpdateViewButtons();
    void UpdateLevelAlphaInteractable();
    void StopCubeRotation();
    void Spin(float& speed, float direction);
    void ReadKeys();
    void AdvanceSpin();
    void PlayErrorClick();
    void RefreshArpeggioButtons();
    void OnArpeggioSpeed(float v);
    void OnRateChanged(AutopilotManager::AutopilotRate) { CheckArpeggioConstraint(); }
    engine::Routine ConstraintToast(std::string message);
    engine::Routine AttachToNavigator();
    TetraquarkProjector* SpinProjector() const;

    LabelMode _labelMode = LabelMode::Simple;
    std::set<std::string> _visibleTesseracts{"T1"};
    float _autoRotXSpeed = 0, _autoRotYSpeed = 0;
    bool _autoRotPaused = false;
    bool _showLowerTetra = false, _showOcta = false, _showUpperTetra = false;
    std::array<bool, 5> _quarkLevels{true, true, true, true, true};
    engine::RoutineHandle _toast;
    engine::Ref<AutopilotManager> _settings;
    bool _subscribedToNavigator = false;
    int _errorClicks = 0;
};

}  // namespace museum
