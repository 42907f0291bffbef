/*
 * Checks the ball's height and age each frame and, past either limit, takes it out of play through
 * a single despawn.
 */
#include "frame/doors/ball_kill_floor.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "frame/records/pi_ball_tag.hpp"

namespace museum {

using namespace engine;

void BallKillFloor::Update() {
    _age += Time::deltaTime();
    if (transform()->position().y < killY || (maxLifetime > 0 && _age > maxLifetime)) Despawn();
}

void BallKillFloor::Despawn() {
    // Guards against a second call, which would report the same ball twice.
    if (_despawned) return;
    _despawned = true;
    GameObject* ball = gameObject();
    if (track)
        track->erase(std::remove_if(track->begin(), track->end(),
                                    [ball](const Ref<GameObject>& r) { return r.get() == ball; }),
                     track->end());
    // A ball without a tag counts as not captured.
    if (onDespawn) onDespawn(piTag && piTag->captured);
    Destroy(ball);
}

}  // namespace museum
