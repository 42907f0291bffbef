#pragma once
// The pi room's page of the room menu ("Pi"): the five modes, the song lengths, note names,
// restart, the viewing heights, the recap's buttons, and the rain and wind bars with their
// buttons and the status line; and the recap panel beside the menu: the ring of the twelve
// notes with the melody's path, pi written with the caught digits, the last note, the
// counter, the save status and the replay, fast replay, scale, save and close buttons. Their
// controls are handed to the manager, which wires the rain, wind and replay buttons itself;
// the others call the manager's operations.
#include "frame/panels/room_menu.hpp"

namespace museum {

class GameManagerPI;

void BuildPiPanel(RoomMenu& menu, GameManagerPI& manager);
void BuildRecapPanel(RoomMenu& menu, GameManagerPI& manager);
// Where the controls stand on their page, in canvas units: rows from the top, each a caption and
// its buttons, a row's further buttons (and a caption whose buttons no longer fit) going on below;
// then the rain and wind box. The defaults are the room menu's page.
struct PiControlsLayout {
    float width = 1000;                   // of the page; the box is 10 units in from its sides
    float rowHeight = 44, rowStep = 56;
    float captionWidth = 110, captionSize = 22;
    float buttonWidth = 164, wideButtonWidth = 250, buttonGap = 8, buttonSize = 18;
    float barRowStep = 52, barButtonWidth = 50, barButtonSize = 26, valueWidth = 150;
    float groupTitleSize = 20;
};
// The same controls on a page of the caller's, and the recap panel beside a container of the
// caller's: the pi edition places them on its portrait screen. Gives the height the controls take.
float BuildPiControls(engine::Transform* page, GameManagerPI& manager, const PiControlsLayout& layout = {});
void BuildRecapPanel(engine::Transform* container, GameManagerPI& manager);

}  // namespace museum
