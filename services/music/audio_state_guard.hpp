#pragma once
// Resets the global audio state when the application starts: a listener paused or
// turned down by an earlier run of the frame loop must not silence this one.
namespace museum {

struct AudioStateGuard {
    // Un-pauses the global listener and sets its volume to 1. Run once, before the first scene.
    static void ClearGlobalAudioState();
};

}  // namespace museum
