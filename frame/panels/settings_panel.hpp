#pragma once
// The settings page of the main menu: the settings store's values on sliders, labels and
// switches, every change written back through the store, a recentre button, the
// verbose-log switch and the button that opens the log reader. Open, it takes the place of
// the tab contents while the tab strip stays; whether it was open is kept for the scene.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "frame/logs/log_reader_panel.hpp"
#include "frame/panels/widgets.hpp"

namespace museum {

class SettingsPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> _panelRoot;
    engine::Ref<engine::GameObject> _mainGui;
    engine::Ref<engine::GameObject> _tabContents;
    engine::Ref<engine::ui::Button> _btnSettingsTitle;
    engine::Ref<engine::ui::Button> _btnCloseSettings;
    static constexpr engine::Color k_Active{0.3f, 0.7f, 1, 1};
    static constexpr engine::Color k_Inactive{0.5f, 0.5f, 0.5f, 1};

    engine::Ref<engine::ui::Slider> _sldSpeed;
    engine::Ref<engine::ui::TextBase> _lblSpeed;
    engine::Ref<engine::ui::Button> _btnSpeedReset;
    engine::Ref<MyToggle> _tglSnapTurn;
    engine::Ref<engine::ui::Slider> _sldHeight;
    engine::Ref<engine::ui::TextBase> _lblHeight;
    engine::Ref<engine::ui::Button> _btnHeightReset;
    engine::Ref<engine::ui::Button> _btnHeightMinus, _btnHeightPlus, _btnHeightMinus50, _btnHeightPlus50;
    engine::Ref<MyToggle> _tglSeated;
    engine::Ref<engine::ui::Slider> _sldVolume;
    engine::Ref<engine::ui::TextBase> _lblVolume;
    engine::Ref<engine::ui::Button> _btnVolumeReset;
    engine::Ref<engine::ui::Slider> _sldBackLoopVolume;
    engine::Ref<engine::ui::TextBase> _lblBackLoopVolume;
    engine::Ref<engine::ui::Button> _btnBackLoopVolumeReset;
    engine::Ref<MyToggle> _tglBackLoopEnabled;
    engine::Ref<MyToggle> _tglDebug, _tglForceFlight, _tglVerboseLog;
    engine::Ref<engine::ui::Button> _btnOpenLogReader;
    engine::Ref<LogReaderPanel> _logReaderPanel;
    engine::Ref<engine::ui::Button> _btnRecenter;

    static constexpr float k_DefaultSpeed = 1, k_DefaultHeight = 1.7f, k_DefaultVolume = 0.8f,
                           k_DefaultBackLoopVol = 0.5f, k_HeightStep = 0.1f, k_HeightStepCoarse = 0.5f,
                           k_HeightMin = 0.2f, k_HeightMax = 2.8f;

    static inline bool s_settingsWasOpen = false;

    void SetVisible(bool show);
    void ToggleVisible();
    void RestoreFromPersistedState();
    void PullFromSettings();
    bool IsOpen() const { return _panelRoot && _panelRoot->activeSelf(); }

    void OnSpeedChanged(float v);
    void OnHeightSliderMoved(float v);
    void OnHeightReleased(float v);
    void OnHeightMinus() { stepHeight(-k_HeightStep); }
    void OnHeightPlus() { stepHeight(k_HeightStep); }
    void OnHeightMinus50() { stepHeight(-k_HeightStepCoarse); }
    void OnHeightPlus50() { stepHeight(k_HeightStepCoarse); }
    void OnVolumeChanged(float v);
    void OnBackLoopVolumeChanged(float v);
    void OnBackLoopEnabledChanged(bool on);
    void OnSnapTurnChanged(bool on);
    void OnSeatedChanged(bool on);
    void OnDebugWindowChanged(bool on);
    void OnForceFlightChanged(bool on);
    void OnVerboseLogChanged(bool on);
    void OnOpenLogReader();
    void OnRecenter();
    void ResetSpeed();
    void ResetHeight();
    void ResetVolume();
    void ResetBackLoopVolume();

    // The volume label's text: the value in whole percent, halves to the even neighbour.
    static std::string PercentLabel(float v);
    static std::string HeightLabel(float v);
    static std::string SpeedLabel(float v);
    // Once per run: the flag cleared, and cleared again at every change of the active scene.
    static void InitializeStatics();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void findMainGui();
    void setTabContentsVisible(bool visible);
    void tintTitleButton();
    float heightInForce() const;
    void commitHeight(float v);
    void stepHeight(float step);
    void refreshHeightButtons();
    void refreshLabels();
    void volumeChanged(engine::ui::Slider* slider, float v, bool loop);

    float _appliedHeight = k_DefaultHeight;
    bool _setVisibleCalled = false;
};

}  // namespace museum
