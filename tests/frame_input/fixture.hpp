#pragma once
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"

namespace testsupport {

// Runs a function in its per-frame step, as a room component reading input would.
struct EachFrame : engine::Component {
    std::function<void()> fn;
    void Update() override {
        if (fn) fn();
    }
};

inline EachFrame* AddEachFrame(const char* name, std::function<void()> fn) {
    auto* c = engine::GameObject::Create(name)->AddComponent<EachFrame>();
    c->fn = std::move(fn);
    return c;
}

}  // namespace testsupport
