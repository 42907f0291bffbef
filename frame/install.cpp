#include "frame/install.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/tags.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/mode/gui_scale_manager.hpp"

namespace museum {

void InstallFrame() {
    // Panels tagged this way keep their own scale; the others get the mode's from the first scene on.
    if (!engine::Tags::Exists(GUIScaleManager::k_FixedScaleTag)) engine::Tags::Add(GUIScaleManager::k_FixedScaleTag);
    engine::Engine::instance().addStartupHook(engine::StartupHook::BeforeFirstScene, [] { GUIScaleManager::Bootstrap(); });
    // The rig's input actions stay enabled in every scene from the first one on.
    engine::Engine::instance().addStartupHook(engine::StartupHook::AfterFirstScene,
                                              [] { ZELMInputSystem::XRInputActionsKeeper::AutoBootstrap(); });
}

}  // namespace museum
