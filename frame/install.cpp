#include "frame/install.hpp"

#include <chrono>
#include <optional>
#include <string>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/data_folder.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/immediate_gui.hpp"
#include "engine/xr/openxr_loader.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/laser/laser_input_module.hpp"
#include "frame/logs/logger.hpp"
#include "frame/mode/gui_scale_manager.hpp"
#include "frame/settings/zelm_settings.hpp"

namespace museum {

void InstallFrame() {
    // Panels tagged this way keep their own scale; the others get the mode's from the first scene on.
    if (!engine::Tags::Exists(GUIScaleManager::k_FixedScaleTag)) engine::Tags::Add(GUIScaleManager::k_FixedScaleTag);
    engine::Engine::instance().addStartupHook(engine::StartupHook::BeforeFirstScene, [] { GUIScaleManager::Bootstrap(); });
    // The rig's input actions stay enabled in every scene from the first one on.
    engine::Engine::instance().addStartupHook(engine::StartupHook::AfterFirstScene,
                                              [] { ZELMInputSystem::XRInputActionsKeeper::AutoBootstrap(); });
}

void InstallRunSystems(bool headless, bool headsetRuntime) {
    using namespace engine;
    Engine& eng = Engine::instance();
    // The log keeper listens, and the settings are in force, from before the first scene,
    // whichever scene that is.
    eng.addStartupHook(StartupHook::BeforeFirstScene, [] {
        Debug::SetStackTraces(true);
        // What interrupted writes left is cleared first; a folder that cannot be written is
        // said once, when the log keeper listens, instead of at every file.
        const std::string dataFolder = Paths::persistentDataPath();
        std::optional<std::string> unwritable = DataFolder::Prepare(dataFolder);
        GameObject::Create("Logger")->AddComponent<Logger>();
        if (unwritable)
            Debug::LogWarning("Cannot write to " + dataFolder + ": " + *unwritable + "; settings and logs are not kept");
        // Its mixer is in place for the first scene's load, which applies every setting.
        auto* store = GameObject::Create("ZELMSettings")->AddComponent<ZELMSettings>();
        store->_mixer = AudioMixer::Main();
    });
    InputDevices::Install();
    ui::Install();
    ui::DevOverlay::SetBackend(ui::CreateImGuiBackend());
    // Panels take their pointer events from the laser module in every scene.
    InstallLaserInput();
    // The headset runtime: OpenXR, brought up by the hub's XR start-up. Each attempt holds
    // the frame for at most 50 ms; a runtime that takes longer answers to a later attempt.
    // A phone edition never starts it: without a loader it is in flat mode at once.
    if (headsetRuntime) {
        auto xrManager = std::make_unique<xr::LoaderManager>();
        xrManager->AddLoader(std::make_unique<xr::OpenXRLoader>(std::chrono::milliseconds(50)));
        xr::GeneralSettings::SetManager(std::move(xrManager));
    }
    // Sound: the sound card in a window run (the null device in real time when there is
    // none); a headless run mixes on the null device by the frame step, so that a
    // seeded run repeats sample for sample.
    AudioSystem::Install(headless ? AudioOutput::NullStepped : AudioOutput::Device);
    EnsurePhysics();
}

}  // namespace museum
