#pragma once
// The frame's start-up hooks, which every run of the museum (and every test of a whole room)
// installs before its first scene.

namespace museum {

// Panels tagged "FixedScaleGui" keep their scale and the others get the display mode's from
// the first scene on; the rig's input actions stay enabled in every scene after the first.
void InstallFrame();

}  // namespace museum
