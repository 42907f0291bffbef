#pragma once
// The autopilot's rate row of a room panel, one line 40 units high from (x, y) on the page:
// the caption "Rate", the four rate buttons and the rate in force. The button group and the
// label sit on `host`, the panel's own object.
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "services/autopilot/autopilot_buttons.hpp"

namespace museum {

RateButtonGroup* PlaceRateRow(engine::GameObject* host, engine::Transform* page, float x, float y);

}  // namespace museum
