/*
 * Ties the scene builders to the engine and sets the start-up hooks. Install hands the list to
 * SceneManager, then installs the services and the editions; RunApplication calls it before it
 * checks the scene index. No scene is built here, as the list holds only names and functions.
 */
#include "app/build_list.hpp"

#include "editions/compass/ombrix_help_tab.hpp"
#include "editions/compass/quastel_scene.hpp"
#include "editions/pi/apk_pi_event_system_fix.hpp"
#include "editions/pi/pelvo_scene.hpp"
#include "editions/tiling/ombrix_scene.hpp"
#include "rooms/chordgraph/chordgraph_scene.hpp"
#include "rooms/compass/compass_scene.hpp"
#include "rooms/empty/empty_scene.hpp"
#include "rooms/hub/hub_scene.hpp"
#include "rooms/orbifold/orbifold_scene.hpp"
#include "rooms/others/moebius/moebius_scene.hpp"
#include "rooms/others/ent/ent_scene.hpp"
#include "rooms/others/pi/pi_scene.hpp"
#include "rooms/others/rubik/rubik_scene.hpp"
#include "rooms/planets/phases4d_scene.hpp"
#include "rooms/planets/planet4d_scene.hpp"
#include "rooms/planets/planet_draw_scene.hpp"
#include "rooms/planets/planet_show_scene.hpp"
#include "rooms/planets/tonnetz_scene.hpp"
#include "rooms/theater/theater_scene.hpp"
#include "rooms/voices/cube_dance_scene.hpp"
#include "rooms/voices/voices_scene.hpp"
#include "rooms/tilings/tilings_scene.hpp"
#include "services/install.hpp"

namespace museum {

// The index is the position in this list, whatever number the name carries: "QuastelCompass" is 16
// and "PELVOPi" is 18. The table in FindEdition repeats the indexes 16, 18 and 19, so an entry put
// in before them shifts those; one added at the end does not.
std::vector<engine::SceneEntry> BuildList() {
    return {
        {"0Main", BuildHubScene},
        {"1Orbifold", BuildOrbifoldScene},
        {"2Tonnetz", BuildTonnetzScene},
        {"3ChordGraph", BuildChordGraphScene},
        {"4Planet4D", BuildPlanet4DScene},
        {"5CubeDance", BuildCubeDanceScene},
        {"6.Theater", BuildTheaterScene},
        {"7PlanetDraw", BuildPlanetDrawScene},
        {"8Moebius", BuildMoebiusScene},
        {"9PlanetShow", BuildPlanetShowScene},
        {"10Voices", BuildVoicesScene},
        {"11Phases4D", BuildPhases4DScene},
        {"12Ent", BuildEntScene},
        {"13Pi", BuildPiScene},
        {"14Rubik", BuildRubikScene},
        {"15Compass", BuildCompassScene},
        {"QuastelCompass", BuildQuastelCompassScene},
        {"17RizezOvorido", BuildRizezOvoridoScene},
        {"PELVOPi", BuildPelvoPiScene},
        {"OmbrixRizezOvorido", BuildOmbrixRizezOvoridoScene},
    };
}

void Install() {
    engine::SceneManager::SetBuildList(BuildList());
    InstallServices();
    InstallEditions();
}

// Set for every program, since the museum can open the editions' scenes by index too.
void InstallEditions() {
    // Only acts when the first scene is the pi edition's.
    Apk_PiEventSystemFix::Install();
    // Only acts in the tiling edition's scene.
    InstallTilingEdition();
    // Hands over a function, not buttons, as no scene has started yet; the panel arrives as its
    // argument.
    SetOmbrixHelpTabButtons([](const OmbrixHelpPanel& help) { AddOmbrixHelpTabButtons(help); });
}

}  // namespace museum
