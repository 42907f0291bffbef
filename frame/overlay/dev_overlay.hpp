#pragma once
// The developer overlay is the engine's (engine/ui/immediate_gui.hpp): boxed areas, labels
// and buttons at pixel positions, drawn with Dear ImGui over the view. The frame's panels
// use it under these names.
#include "engine/ui/immediate_gui.hpp"

namespace museum {

using engine::ui::DevGuiPanel;
using engine::ui::ImmediateGui;
using engine::ui::RecordingGui;
namespace DevOverlay = engine::ui::DevOverlay;

}  // namespace museum
