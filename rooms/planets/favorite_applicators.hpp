#pragma once
// The rooms' favourite applicators: each runs once when its scene starts, writes the
// pending favourite of its scene into the room's state, forgets the favourite and starts
// its song or video. A favourite of another scene stays pending for its own room.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "frame/panels/widgets.hpp"
#include "rooms/planets/lmd_songs.hpp"
#include "rooms/voices/hamil_marnet_controller.hpp"
#include "services/favorites/favorites.hpp"

namespace museum {

// The pending favourite when it is for this scene index, else none.
FavoriteData* PendingFavoriteFor(int sceneIndex);

// Zazuze-4Z room (scene 4): display switches, mode, then the song on the planets.
class FavoriteApplicator_Planet4D : public engine::Component, public IFavoriteProvider {
public:
    static constexpr int kSceneIndex = 4;
    engine::Ref<LmdPlanetVisualizer> visualizer;
    void Start() override;
    std::vector<SceneParam> GetFavoriteParams() override;

private:
    engine::Routine Apply();
};

// Tonnetz room (scene 2): the four fade distances, then the song on the Tonnetz.
class FavoriteApplicator_Tonnetz : public engine::Component, public IFavoriteProvider {
public:
    static constexpr int kSceneIndex = 2;
    engine::Ref<LmdTonnetzVisualizer> visualizer;
    void Start() override;
    std::vector<SceneParam> GetFavoriteParams() override;

private:
    engine::Routine Apply();
};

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
