#pragma once
// The tiling edition's scene, "OmbrixRizezOvorido": the sonic tilings room made by the room's
// own scene code, seen by one portrait camera that orbits the tiling instead of the visitor's
// rig, with the view presets and the edition's tab menu on a screen-space canvas at the bottom
// of the screen: Main, Penrose and Hat (the room panel's three pages; the Penrose and Hat tabs
// also show their tiling), Help, and the close cross "ButtonHideMenu". The sky button stands in
// the screen's top corner; then the phone start-up, the bookend star sound, the two skies and
// the session recorder. The edition's small helpers add themselves at run time
// (InstallTilingEdition).
#include <functional>

#include "editions/tiling/ombrix_help_panel.hpp"
#include "engine/core/scene.hpp"

namespace museum {

void BuildOmbrixRizezOvoridoScene(engine::Scene& scene);

// What puts the help tab's buttons on the Help tab as the scene is built (set by the app: the
// compass edition's help tab buttons serve it, and that edition builds on this one).
using OmbrixHelpTabButtons = std::function<void(const OmbrixHelpPanel&)>;
void SetOmbrixHelpTabButtons(OmbrixHelpTabButtons add);

// Registers the run-time bootstrap of the edition's helpers (screen awake, narration guard,
// session hooks, close cross): once after the first scene has loaded.
void InstallTilingEdition();

}  // namespace museum
