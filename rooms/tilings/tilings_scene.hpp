#pragma once
#include "engine/core/scene.hpp"

namespace engine {
class GameObject;
class Light;
}  // namespace engine

namespace museum {

namespace RizezOvorido {
class TilingFactor;
class RizezOvoridoInstrumentsController;
class RizezOvoridoWorkPlayer;
}  // namespace RizezOvorido

// What the room's scene holds before a viewer and a menu are added to it: the room's clock,
// sky and light (the user's light, which the viewer's camera carries), the Penrose tiling with
// its controllers and the recorded work's player, and the hat tiling's root (inactive).
struct RizezOvoridoRoomContent {
    RizezOvorido::TilingFactor* settings = nullptr;
    RizezOvorido::RizezOvoridoInstrumentsController* instruments = nullptr;
    RizezOvorido::RizezOvoridoWorkPlayer* work = nullptr;
    engine::GameObject* hatRoot = nullptr;
    engine::Light* userLight = nullptr;
};
RizezOvoridoRoomContent BuildRizezOvoridoRoomContent();

// Builds "17RizezOvorido": the Penrose tiling's root ("PenroseTilesRoot") with its settings
// and tiles controller, its tiles, click targets, back faces and fill light made from the
// generated crop, its instruments controller and the recorded work's player (slot 1 with
// the generated recording); the hat tiling's root ("HatRoot", inactive) with its controller, its
// instruments' samples, its player and the pieces of its five levels; the tiling selector with
// a sky for each tiling; the room's clock and light; the visitor's flying rig, placed by the
// settings at the default viewpoint of the projection mode, with the tiles' and the hat's
// raycast bridges on its camera; the view presets; and the room menu with the room's "Tilings" page. A missing or unreadable crop leaves the room without tiles, with one error line.
void BuildRizezOvoridoScene(engine::Scene& scene);

}  // namespace museum
