#pragma once
// The Voices room's manager and control panel. Every frame it shows the panel's sections and
// buttons that fit the room's family and voice count and refreshes the labels and sliders from
// the room's record; its handlers, bound to the panel's controls, forward each press to the
// record's dispatchers or fields. It holds the redundancy limit that the room's autopilot and
// the shared redundancy buttons use, and the two buttons of the autopilot's selection mode.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/tab_strip.hpp"
#include "services/autopilot/redundancy_target.hpp"

namespace museum {

class GameManagerVoices : public engine::Component, public IRedundancyTarget {
public:
    static inline const engine::Color k_Active{1, 0.85f, 0.2f, 1};
    static inline const engine::Color k_Inactive{0.5f, 0.5f, 0.5f, 1};

    engine::Ref<engine::GameObject> modelRoot, panelCommandsOstrel;
    engine::Ref<engine::GameObject> panel2D, panel3D, panel4D, panelAllD, panelScale;
    engine::Ref<engine::GameObject> button2V, button3V, button4V;
    engine::Ref<engine::GameObject> tipi1D, tipi2D, tipi3D, tipi4D;
    engine::Ref<engine::ui::TextBase> hoverText;
    engine::Ref<ListSelectionHelper> theGUI;
    std::string onGuiTab = "ItemInfo";
    engine::Ref<engine::GameObject> tipiGui, probeGui, filtersGui;
    engine::Ref<engine::ui::TextBase> textScale, textOverlap, textPoly, textOrder, textModel;
    engine::Ref<engine::ui::Button> btnSelectionRandom, btnSelectionAlternate;
    engine::Ref<engine::ui::TextBase> txtSelectionMode;
    engine::Ref<engine::ui::Slider> VolLSlider, VolTSlider;

    // The redundancy target.
    int RedundancyMax() const override { return _redundancyMax; }
    void SetRedundancyMax(int n) override;
    engine::Event<>& OnRedundancyChanged() override { return _onRedundancyChanged; }

    // Handlers of the panel's controls.
    void ButtonOverlap();
    void ButtonPoly();
    void ButtonAutoOrder();
    void ButtonOrder();
    void SetNbVoicesOstrel(int n);
    void SetGeo1D(int n);
    void SetGeo2D(int n);
    void SetGeo3D(int n);
    void SetScale(int n);
    void ShowScaleUI(bool show);
    void SetBackLoop(int n);
    void SetSound(int n);
    void VRButtonClicked();
    void ButtonVoiceHover(const std::string& ss);
    void ResetHover();
    void UIBeginDrag();
    void UIDrag();
    void UIEndDrag();
    void TestDrag() {}
    void ShowPiano();
    void ShowHotKeys();
    void AutoPilotClicked();
    // Click handlers: one name each to the click dispatcher.
    void MRotReset() { Click("X"); }
    void ScP() { Click("E"); }
    void VAP() { Click("R"); }
    void V1P() { Click("T"); }
    void V2P() { Click("Y"); }
    void V3P() { Click("U"); }
    void V4P() { Click("I"); }
    void Order() { Click("O"); }
    void ScM() { Click("S"); }
    void VAM() { Click("D"); }
    void V1M() { Click("F"); }
    void V2M() { Click("G"); }
    void V3M() { Click("H"); }
    void V4M() { Click("J"); }
    void MRotXP() { Click("C"); }
    void MRotXM() { Click("V"); }
    void MRotStop() { Click("Space"); }
    void MRotYP() { Click("B"); }
    void MRotYM() { Click("N"); }
    void PlaSReset() { Click("PlaSReset"); }
    void ModSReset() { Click("ModSReset"); }
    void ProbSReset() { Click("ProbSReset"); }
    // The tipi turn: only the drag dispatcher acts on these names.
    void TRotStop() { Drag("TRot0"); }
    void TRotP() { Drag("TRot+"); }
    void TRotM() { Drag("TRot-"); }
    // Drag handlers: one name each to the drag dispatcher.
    void PlaSP() { Drag("PlaS+"); }
    void PlaSM() { Drag("PlaS-"); }
    void ModSP() { Drag("ModS+"); }
    void ModSM() { Drag("ModS-"); }
    void ProbSP() { Drag("ProbS+"); }
    void ProbSM() { Drag("ProbS-"); }
    void VolLP() { Drag("VolL+"); }
    void VolLM() { Drag("VolL-"); }
    void VolTP() { Drag("VolT+"); }
    void VolTM() { Drag("VolT-"); }
    // The sliders' own changes.
    void SetBackLoopVolume(float v);
    void SetTracksVolume(float v);

    // The names of the panel's references the start found missing ("" when none).
    const std::string& MissingReferences() const { return _missing; }
    void RefreshSelectionButtons();

    void Start() override;
    void Update() override;

private:
    static void Click(const std::string& name);
    static void Drag(const std::string& name);
    void CheckReferences();
    void SelectMode(bool alternate);
    static void Tint(engine::ui::Button* b, bool active);
    std::string SelectedName() const;

    int _redundancyMax = 2;
    engine::Event<> _onRedundancyChanged;
    std::string _missing;
};

}  // namespace museum
