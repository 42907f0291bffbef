#pragma once
// The planet rooms' favourite applicators: each runs once when its scene starts, writes the
// pending favourite of its scene into the room's state, forgets the favourite and starts
// its song. A favourite of another scene stays pending for its own room.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "rooms/planets/lmd_songs.hpp"
#include "rooms/planets/lmd_tonnetz_visualizer.hpp"
#include "services/favorites/favorites.hpp"

namespace museum {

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

// Tonnetz room (scene 2): the four fade distances, then the song on the Tonnetz, once the
// MIDI player's SoundFont is ready (waiting at most kSoundFontWaitSeconds of real time, as
// the SoundFont loads on a worker).
class FavoriteApplicator_Tonnetz : public engine::Component, public IFavoriteProvider {
public:
    static constexpr int kSceneIndex = 2;
    static constexpr float kSoundFontWaitSeconds = 10;
    engine::Ref<LmdTonnetzVisualizer> visualizer;
    void Start() override;
    std::vector<SceneParam> GetFavoriteParams() override;

private:
    engine::Routine Apply();
};

}  // namespace museum
