#pragma once
// The ring widget of the room's menu that shows the current chord: twelve pitch-class balls
// with four ring markers on the chord's notes, following the navigator by itself.
#include "engine/core/transform.hpp"
#include "frame/widgets/mini_ostrel.hpp"

namespace museum {

struct RoomMenu;

// Name of the widget's object; the control panel takes it as its current-state ring.
inline constexpr const char* kStateRingName = "MiniOstrelState";

// Makes the widget's templates (balls in the pitch-class colours with sphere colliders, a
// grey ball, the line and the ring marker) under an inactive holder, and the widget itself
// as a square panel "MiniOstrelState" of `size` canvas units on a dark background under
// `parent`; the caller places its rectangle (the ring is centred on its pivot).
Orbifold::MiniOstrel* BuildStateRing(engine::Transform* parent, float size);

// The widget beside the room menu's tab panel, to its right below the title bar.
Orbifold::MiniOstrel* BuildStateRing(RoomMenu& menu);

}  // namespace museum
