/*
 * Drives the engine by hand with a fixed delta; the constructor switches it to the deterministic
 * clock, and the destructor shuts it down unless shutdown has already run.
 */
#include "engine/core/test_loop.hpp"

#include "engine/core/time.hpp"

namespace engine {

TestLoop::TestLoop(float delta) : delta_(delta) { Engine::instance().setDeterministicClock(true); }
TestLoop::~TestLoop() { shutdown(); }

void TestLoop::start(std::vector<SceneEntry> scenes, int first) {
    SceneManager::SetBuildList(std::move(scenes));
    start(first);
}
void TestLoop::start(int first) { Engine::instance().start(first); }

void TestLoop::step(int frames) {
    for (int i = 0; i < frames; ++i) Engine::instance().step(delta_);
}
void TestLoop::runFor(double seconds) {
    // The slack of 1e-9 keeps rounding in the summed time from costing one extra step.
    double end = Time::timeAsDouble() + seconds - 1e-9;
    while (Time::timeAsDouble() < end) Engine::instance().step(delta_);
}
bool TestLoop::runUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Engine::instance().step(delta_);
    }
    // Looks once more after the last step, so a maxFrames of 0 still tests the predicate once.
    return pred();
}
void TestLoop::shutdown() {
    if (shut_) return;
    shut_ = true;
    if (Engine::instance().started()) Engine::instance().shutdown();
}

}  // namespace engine
