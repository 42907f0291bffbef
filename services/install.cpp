/*
 * Registers the audio state reset for the engine to run later, before the first scene, while the
 * other two installers are called at once.
 */
#include "services/install.hpp"

#include "engine/core/engine.hpp"
#include "frame/install.hpp"
#include "services/manual/manual_tab.hpp"
#include "services/music/audio_state_guard.hpp"

namespace museum {

void InstallServices() {
    engine::Engine::instance().addStartupHook(engine::StartupHook::BeforeFirstScene,
                                              [] { AudioStateGuard::ClearGlobalAudioState(); });
    InstallFrame();
    InstallManualTab();
}

}  // namespace museum
