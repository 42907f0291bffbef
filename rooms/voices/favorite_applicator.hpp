#pragma once
// The cube-dance room's favourite applicator: runs once when its scene starts, sets the
// follower and on-path switches of the pending favourite of its scene, forgets the favourite
// and plays the video. A favourite of another scene stays pending for its own room.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "frame/panels/widgets.hpp"
#include "rooms/voices/hamil_marnet_controller.hpp"
#include "services/favorites/favorites.hpp"

namespace museum {

// Cube-dance video room (scene 5): follower and on-path switches, then the video.
class FavoriteApplicator_TonTrune : public engine::Component, public IFavoriteProvider {
public:
    static constexpr int kSceneIndex = 5;
    engine::Ref<HamilMarnetController> hamilMarnet;
    engine::Ref<MyToggle> followerToggle;
    engine::Ref<MyToggle> onStripToggle;
    void Start() override;
    std::vector<SceneParam> GetFavoriteParams() override { return {}; }

private:
    engine::Routine Apply();
};

}  // namespace museum
