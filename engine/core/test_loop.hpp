#pragma once
// A deterministic frame loop for tests and headless runs: fixed deltas, real time
// advancing with them, everything shut down when the loop ends.
#include <functional>
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {

class TestLoop {
public:
    explicit TestLoop(float delta = 1.0f / 60.0f);
    ~TestLoop();
    TestLoop(const TestLoop&) = delete;
    TestLoop& operator=(const TestLoop&) = delete;

    // Starts with the given scenes as the build list (or the one already set).
    void start(std::vector<SceneEntry> scenes, int first = 0);
    void start(int first = 0);
    void step(int frames = 1);
    // Steps until `seconds` of game time have passed.
    void runFor(double seconds);
    // Steps until the predicate holds; false when it did not within maxFrames.
    bool runUntil(const std::function<bool()>& pred, int maxFrames = 100000);
    void shutdown();
    float delta() const { return delta_; }

private:
    float delta_;
    bool shut_ = false;
};

}  // namespace engine
