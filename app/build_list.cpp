#include "frame/build_list.hpp"

#include "engine/core/engine.hpp"
#include "frame/hub/hub_scene.hpp"
#include "engine/core/tags.hpp"
#include "frame/mode/gui_scale_manager.hpp"
#include "frame/hub/room_to_come.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/locomotion/loco_theater.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/orbifold/orbifold_scene.hpp"
#include "services/music/audio_state_guard.hpp"
#include "services/music/music_carrier.hpp"
#include "services/theater/theater_scene.hpp"

namespace museum {

void BuildEmptyScene(engine::Scene& scene) {
    PlaceMusicClock();
    PlaceRoomToCome(scene.name());
    PlaceRoomLocomotion(scene, CreatePlayerRig());
    BuildRoomMenu();
}

void PlaceRoomLocomotion(engine::Scene& scene, const PlayerRig& rig) {
    // The theater walks flat at one speed; the other rooms walk their floor with gravity.
    if (scene.buildIndex() == 6) {
        rig.root->AddComponent<ZELM::Locomotion::LocoTheaterV4>();
        return;
    }
    auto* loco = rig.root->AddComponent<LocoPlanetAll_v3>();
    loco->respawnPosition = rig.root->transform()->position();
}

std::vector<engine::SceneEntry> BuildList() {
    return {
        {"0Main", BuildHubScene},
        {"1Orbifold", BuildOrbifoldScene},
        {"2Tonnetz", BuildEmptyScene},
        {"3ChordGraph", BuildEmptyScene},
        {"4Planet4D", BuildEmptyScene},
        {"5CubeDance", BuildEmptyScene},
        {"6.Theater", BuildTheaterScene},
        {"7PlanetDraw", BuildEmptyScene},
        {"8Moebius", BuildEmptyScene},
        {"9PlanetShow", BuildEmptyScene},
        {"10Voices", BuildEmptyScene},
        {"11Phases4D", BuildEmptyScene},
        {"12Ent", BuildEmptyScene},
        {"13Pi", BuildEmptyScene},
        {"14Rubik", BuildEmptyScene},
        {"15Compass", BuildEmptyScene},
        {"QuastelCompass", BuildEmptyScene},
        {"17RizezOvorido", BuildEmptyScene},
        {"PELVOPi", BuildEmptyScene},
        {"OmbrixRizezOvorido", BuildEmptyScene},
    };
}

void Install() {
    engine::SceneManager::SetBuildList(BuildList());
    engine::Engine::instance().addStartupHook(engine::StartupHook::BeforeFirstScene,
                                              [] { AudioStateGuard::ClearGlobalAudioState(); });
    // Panels tagged this way keep their own scale; the others get the mode's from the first scene on.
    if (!engine::Tags::Exists(GUIScaleManager::k_FixedScaleTag)) engine::Tags::Add(GUIScaleManager::k_FixedScaleTag);
    engine::Engine::instance().addStartupHook(engine::StartupHook::BeforeFirstScene, [] { GUIScaleManager::Bootstrap(); });
    // The rig's input actions stay enabled in every scene from the first one on.
    engine::Engine::instance().addStartupHook(engine::StartupHook::AfterFirstScene,
                                              [] { ZELMInputSystem::XRInputActionsKeeper::AutoBootstrap(); });
}

}  // namespace museum
