#pragma once
// The pi room's manager, as far as the frame needs it: the balls it spawns, each with the
// rule that removes it once it falls or grows old, and, in the phone edition, the count of
// digit balls played and missed.
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/text_mesh.hpp"

namespace museum {

class GameManagerPI : public engine::Component {
public:
    bool phoneEdition = false;   // the edition's scene: balls live ballLifetime seconds
    float ballLifetime = 12;     // seconds
    std::vector<engine::Ref<engine::GameObject>> spawnedBalls;
    int playedCount = 0;
    int missedCount = 0;
    int waitingCount = 0;        // digit balls in the air, not yet played or missed
    engine::Ref<engine::TextMesh> statusText;

    // A ball for `digit` at `position`; a digit ball carries its tag in the phone edition.
    engine::GameObject* SpawnBall(char digit, const engine::Vector3& position, bool digitBall = true);
    // A digit ball left: played when it was captured, else missed.
    void OnDigitBallDespawned(bool wasPlayed);
    void RefreshStatus();
};

}  // namespace museum
