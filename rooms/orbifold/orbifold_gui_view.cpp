// The panel's view rotation, layout switching and neighbour-count sliders.
#include "rooms/orbifold/orbifold_gui.hpp"

namespace museum {

void OrbifoldGUI::Update() {}
void OrbifoldGUI::OnAngleSliderChanged(int, float) {}
void OrbifoldGUI::OnProjectionFactorChanged(float) {}
void OrbifoldGUI::OnResetProjectionFactor() {}
void OrbifoldGUI::OnNCNTetraChanged(float) {}
void OrbifoldGUI::OnNCNPyraChanged(float) {}
void OrbifoldGUI::OnRotXWPlus() {}
void OrbifoldGUI::OnRotXWMinus() {}
void OrbifoldGUI::OnRotYWPlus() {}
void OrbifoldGUI::OnRotYWMinus() {}
void OrbifoldGUI::OnRotZWPlus() {}
void OrbifoldGUI::OnRotZWMinus() {}
void OrbifoldGUI::OnRotPause() {}
void OrbifoldGUI::OnLayoutToggleClicked() {}
void OrbifoldGUI::OnLayoutCubeClicked() {}
void OrbifoldGUI::OnLayoutRingClicked() {}
void OrbifoldGUI::OnLayoutChangedSliderSync() {}
void OrbifoldGUI::RefreshLayoutModeButtons() {}
void OrbifoldGUI::OnLayoutChangedAnglesSync() {}
void OrbifoldGUI::RefreshLayoutToggleLabel() {}
void OrbifoldGUI::HandleLayoutKey() {}
void OrbifoldGUI::UpdateLayoutToggleDimming() {}
void OrbifoldGUI::UpdateAutoRotation(float) {}
bool OrbifoldGUI::IsRingActive() const { return false; }

}  // namespace museum
