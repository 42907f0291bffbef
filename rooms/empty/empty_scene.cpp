#include "rooms/empty/empty_scene.hpp"

#include "frame/locomotion/loco_planet.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/empty/room_to_come.hpp"
#include "services/music/music_carrier.hpp"

namespace museum {

void BuildEmptyScene(engine::Scene& scene) {
    PlaceMusicClock();
    PlaceRoomToCome(scene.name());
    // The visitor walks the floor with gravity and is put back where the rig starts.
    PlaceRoomLocomotion(CreatePlayerRig().root);
    BuildRoomMenu();
}

}  // namespace museum
