#pragma once
// The contact rule of the planet rooms: a trigger at the place that faces the visitor reports
// the last note or chord that entered it to the room state (DodovuPilotP4D::collNr, collTag),
// where the chord moves and walks take their start. Every room of the family places one.
// Notes and chords are numbered by the two digits their names end with ("P07" is 7).
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/physics/physics_events.hpp"

namespace museum {

// The number the last two characters of a name form ("P07" 7, "P19" 19, " 7" 7); 0 when they
// are no number or the name is shorter.
int NumberAtEndOfName(std::string_view name);

// Objects tagged "Untagged" are ignored; "Undefined" is stored as ". .. . .. .".
class CollideMain : public engine::Component, public engine::PhysicsEvents {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace museum
