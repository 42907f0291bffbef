#pragma once
// A ring widget on its own object, built from plain templates: twelve ball templates and a
// grey one (each with a sphere collider), a line template and a ring template, kept under an
// inactive holder.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/widgets/mini_ostrel.hpp"

namespace ostrel_test {

struct OstrelOptions {
    bool start = true;           // build on the first frame
    bool panel = false;          // a 200 x 100 rectangle on the widget's object
    bool templates = true;
    engine::Vector3 position{0, 0, 0};
    std::function<void(Orbifold::MiniOstrel&)> before;  // runs before the first frame
    std::function<void()> extra;                        // more objects in the scene
};

struct Ostrel {
    using Options = OstrelOptions;
    engine::TestLoop loop{1.0f / 60};
    Orbifold::MiniOstrel* w = nullptr;
    engine::GameObject* holder = nullptr;


    explicit Ostrel(Options o = {}) {
        loop.start({{"Ostrel", [this, o](engine::Scene&) { Build(o); }}});
        if (o.start) loop.step();
    }

    void Build(const Options& o) {
        using engine::GameObject;
        engine::EnsurePhysics();
        holder = GameObject::Create("Templates");
        holder->SetActive(false);
        auto ball = [&](const std::string& name) {
            GameObject* b = GameObject::Create(name, holder->transform());
            b->AddComponent<engine::SphereCollider>()->setRadius(0.5f);
            return b;
        };
        GameObject* go = GameObject::Create("MiniOstrel");
        if (o.panel) go->AddComponent<engine::ui::RectTransform>()->setSizeDelta({200, 100});
        go->transform()->setPosition(o.position);
        w = go->AddComponent<Orbifold::MiniOstrel>();
        if (o.templates) {
            for (int i = 0; i < 12; ++i) w->pitchClassPrefabs[i] = ball("PC" + std::to_string(i));
            w->grayBallPrefab = ball("Gray");
            GameObject* line = GameObject::Create("ScaleLine", holder->transform());
            w->linePrefab = line->AddComponent<engine::LineRenderer>();
            w->ringPrefab = GameObject::Create("Ring", holder->transform());
        }
        if (o.before) o.before(*w);
        if (o.extra) o.extra();
    }

    engine::GameObject* Ball(int pc) const { return w->GetColorBall(pc); }
    float BallScale(int pc) const { return Ball(pc)->transform()->localScale().x; }
    bool Shown(const engine::GameObject* go) const { return go && go->activeSelf(); }
};

}  // namespace ostrel_test
