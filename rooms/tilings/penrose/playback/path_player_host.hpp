#pragma once
// What a path player asks of the instruments controller that made it: the current element
// of its tour (so that its tile lights), its follower back when it stops, the voice its
// follower stands for (the trail's colour), a home for the trail it leaves fading, and the
// news that its chain has moved on to the next tour.
#include <string>

#include "rooms/tilings/penrose/playback/tour_key.hpp"

namespace engine {
class GameObject;
}

namespace museum::RizezOvorido {

class RizezOvoridoPathPlayer;
class RizezOvoridoPathTrace;

class IPathPlayerHost {
public:
    virtual ~IPathPlayerHost() = default;
    virtual void SetCurrentElement(RizezOvoridoPathPlayer* player, const TourKey& key, const std::string& elementId) = 0;
    virtual void ClearCurrentElement(RizezOvoridoPathPlayer* player, const TourKey& key) = 0;
    virtual void ReleaseFollower(engine::GameObject* follower) = 0;
    // 1 to 6, 0 for none or an object that is no follower.
    virtual int VoiceOfFollower(const engine::GameObject* follower) const = 0;
    virtual void AdoptDetachedTrail(RizezOvoridoPathTrace* trail, float lifetimeSeconds) = 0;
    virtual void OnChainAdvanced(RizezOvoridoPathPlayer* player, const TourKey& oldKey, const TourKey& newKey) = 0;
};

}  // namespace museum::RizezOvorido
