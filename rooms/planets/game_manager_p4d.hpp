#pragma once
// The Zazuze-4Z room's manager, as far as the developer forcing switch relies on it: a
// forced song start stops the random walk and counts as a press of the song play control.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "rooms/planets/song_manager.hpp"

namespace museum {

class GameManagerP4D : public engine::Component {
public:
    engine::Ref<SongManager> songManager;
    bool randomWalk = false;

    // The room's song play control.
    void PlaySongClicked();

    void Update() override;
};

}  // namespace museum
