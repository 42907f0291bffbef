#pragma once
// The scene "12Ent": the Ent room's two grids of planets with their looping tones, the line and
// ball templates of the drawing, the recorded track, the score video on its sheet, the contact
// probe at the place that faces the visitor, the visitor on a small platform before the drawing,
// and the room's menu with the manager's controls.
#include "engine/base/math.hpp"
#include "engine/core/scene.hpp"

namespace museum {

class DrawEnt;
class GameManagerEnt;
struct RoomMenu;

// The centre of the drawing and the visitor's feet; the visitor faces -x, toward the planet at
// angles (0, 0), 10 m along +x from the centre, and hears the planets of the near half.
inline constexpr engine::Vector3 kEntCentre{0, 1.6f, 0};
inline constexpr engine::Vector3 kEntStand{18, 0, 0};

void BuildEntScene(engine::Scene& scene);
// The room's tabs: "ItemMoves" (steps, P, L, R, demonstrations, the song), "ItemShow" (spheres,
// rings, lines) and "ItemGTime" (the move duration with its speed cube and indicator).
void BuildEntPanel(RoomMenu& menu, GameManagerEnt& gm);

}  // namespace museum
