#pragma once
// The frame's start-up hooks, which every run of the museum (and every test of a whole room)
// installs before its first scene, and the engine's systems of a run.

namespace museum {

// Panels tagged "FixedScaleGui" keep their scale and the others get the display mode's from
// the first scene on; the rig's input actions stay enabled in every scene after the first.
void InstallFrame();

// Every system of the engine that a run has, but the window, its input and the drawing:
// input devices, the interface and the laser's input, the headset runtime (unless
// `headsetRuntime` is off, as in a phone edition), sound (the stepped null device when
// headless) and physics, and the log keeper and the settings from the first scene on. The
// app installs these for every run, the room benchmarks for their rooms.
void InstallRunSystems(bool headless, bool headsetRuntime = true);

}  // namespace museum
