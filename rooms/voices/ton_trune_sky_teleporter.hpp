#pragma once
// Lifts the visitor to the cube-dance room's observation point in the sky once each time the
// video takes over the room's animation (the shared music state's video flag rising), turning
// the view to the point's heading and pitch.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "frame/records/music_state.hpp"

namespace museum {

class TonTruneSkyTeleporter : public engine::Component {
public:
    engine::Ref<MusicState> musicState;
    engine::Ref<engine::Transform> skyPos;   // the observation point
    engine::Ref<engine::Transform> loco;     // the visitor's rig root
    bool _prevDriving = false;

    void Update() override;
};

}  // namespace museum
