#pragma once
// The catching sphere of the pi room: a digit ball that enters its trigger is caught once,
// the sphere's node of the ball's pitch class flashes in the ball's colour and fades back,
// and, unless the room is replaying its recap, the note sounds on the piano and the room
// records it. A ball of an earlier run (still falling after a restart) sounds but is not
// recorded. Trigger reports come in the physics step, before the frame's updates.
#include <array>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/physics_events.hpp"
#include "engine/render/renderers.hpp"

namespace museum {

class GameManagerPI;

class OstrelSphereTrigger : public engine::Component, public engine::PhysicsEvents {
public:
    std::array<engine::Ref<engine::Transform>, 12> nodes{};   // by pitch class, each with a renderer below it
    float flashDuration = 0.4f;
    engine::Ref<GameManagerPI> gameManager;                   // found in the scene when not set
    std::array<engine::Ref<engine::Renderer>, 12> _nodeRenderers{};
    std::array<engine::Color, 12> _baseColor{};
    std::array<engine::Color, 12> _flashColor{};
    std::array<float, 12> _flashT{};

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace museum
