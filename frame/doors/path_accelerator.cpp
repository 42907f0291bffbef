/*
 * Eases a speed factor from 1 to a goal once the player enters a trigger, and writes it, scaled by
 * the shared factor noted at entry, to `Vodavi::pathAccelerator`. The trigger only arms the ease;
 * the per-frame update does the writing and disarms itself at the goal. Start puts the shared
 * factor back to 1.
 */
#include "frame/doors/path_accelerator.hpp"

#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "frame/records/vodavi.hpp"

namespace museum {

using namespace engine;

void PathAccelerator::Start() {
    lastAccelerator = 1;
    Vodavi::pathAccelerator = 1;
}

void PathAccelerator::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    Transform* parent = transform()->parent();
    Debug::Log("Path Acc Coll : Parent" + (parent ? parent->name() : std::string()) + " Vodavi " +
               ToString(Vodavi::pathAccelerator) + " Goal * " + ToString(goalSpeed));
    onSpeedTime = 0;
    processingSpeed = true;
    lastAccelerator = Vodavi::pathAccelerator;
}

void PathAccelerator::Update() {
    if (!processingSpeed) {
        onSpeedTime = 0;
        return;
    }
    const float t = timeToGoalSpeed > 0 ? onSpeedTime / timeToGoalSpeed : 1.0f;
    // The squared cosine falls from 1 to 0: with a goal of 3, halfway gives 3 - 2 * 0.5 = 2.
    const float c = std::cos(Mathf::PI * 0.5f * t);
    pathAccelerator = goalSpeed + (1 - goalSpeed) * c * c;
    if (t >= 1) {
        processingSpeed = false;
        pathAccelerator = goalSpeed;
    }
    onSpeedTime += Time::deltaTime();
    Vodavi::pathAccelerator = pathAccelerator * lastAccelerator;
}

}  // namespace museum
