// The panel's scale and chord-type filters.
#include "rooms/orbifold/orbifold_gui.hpp"

namespace museum {

const std::array<const char*, 12> OrbifoldGUI::_rootNames{"C", "C#", "D", "Eb", "E", "F",
                                                          "F#", "G", "Ab", "A", "Bb", "B"};
const std::array<const char*, 12> OrbifoldGUI::_solfegeNames{"do", "do#", "ré", "mib", "mi", "fa",
                                                             "fa#", "sol", "lab", "la", "sib", "si"};

void OrbifoldGUI::SetupScaleFilter() {}
void OrbifoldGUI::OnScaleParamChanged() {}
void OrbifoldGUI::SelectScaleType(ScaleType t) { _currentScaleType = t; }
void OrbifoldGUI::OnScaleTypeSelected(Orbifold::ScaleTypeButton*) {}
void OrbifoldGUI::RefreshScaleTypeButtons() {}
void OrbifoldGUI::OnOstrelBallClicked(int) {}
void OrbifoldGUI::OnCustomScaleClicked() {}
void OrbifoldGUI::ExitCustomMode() { _customMode = false; }
void OrbifoldGUI::SetMode_ChordVsScale(bool) {}
void OrbifoldGUI::SetFilterActive(bool on) { _filterActive = on; }
void OrbifoldGUI::OnFilterItemToggled(Orbifold::ChordFilterItem*, std::optional<bool>) {}
void OrbifoldGUI::ClearChordFilter() {}
void OrbifoldGUI::WriteScaleLogLine() {}
void OrbifoldGUI::WriteFilterListLine() {}
std::string OrbifoldGUI::ScaleSentence(const std::vector<bool>&, int) { return {}; }
engine::Routine OrbifoldGUI::HighlightScaleButtonsNextFrame() { co_return; }
void OrbifoldGUI::SetCustomButtonTint(bool) {}

}  // namespace museum
