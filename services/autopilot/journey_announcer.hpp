#pragma once
// What a room's autopilot offers to the room's navigator: the announcement of a coming
// move (target state, travel time in seconds), raised a beat before the move itself.
#include "engine/core/event.hpp"

namespace museum {

class IJourneyAnnouncer {
public:
    virtual ~IJourneyAnnouncer() = default;
    virtual engine::Event<int, float>& JourneyAnnouncement() = 0;
};

}  // namespace museum
