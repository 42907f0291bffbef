#pragma once
// The physics system in the frame loop: each fixed step it brings colliders and bodies to
// their transforms, advances the simulation, writes the bodies' poses back and reports
// contacts and triggers; at the start of each frame it sends mouse events. Components
// register with it by themselves; EnsurePhysics (physics.hpp) installs it.
#include <memory>

#include "engine/core/engine.hpp"

namespace engine {

namespace physics_detail { struct World; }

class PhysicsSystem final : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    const char* systemName() const override { return "Physics"; }
    int order() const override { return 100; }   // after the input devices
    void onFrameStart() override;
    void onFixedStep(float dt) override;
    void onShutdown() override;

    // Number of colliders and bodies taking part (for diagnostics and tests).
    int colliderCount() const;
    int bodyCount() const;

    physics_detail::World& world() { return *world_; }

private:
    std::unique_ptr<physics_detail::World> world_;
};

}  // namespace engine
