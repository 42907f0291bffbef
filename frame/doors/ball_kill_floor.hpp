#pragma once
// Removes a spawned ball once it falls below a height or outlives its lifetime: it leaves
// its spawner's list, tells the spawner whether it was captured, and is destroyed.
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"

namespace museum {

class PiBallTag;

class BallKillFloor : public engine::Component {
public:
    float killY = -300;        // "World Y below which the ball self-destroys."
    float maxLifetime = 0;     // seconds, 0 = no limit
    std::vector<engine::Ref<engine::GameObject>>* track = nullptr;   // the spawner's list
    engine::Ref<PiBallTag> piTag;
    std::function<void(bool)> onDespawn;   // told whether the ball was captured
    float _age = 0;
    bool _despawned = false;

    void Update() override;
    void Despawn();
};

}  // namespace museum
