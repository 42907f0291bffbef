/*
 * Builds a running scene around the hat for the tests and offers short look-ups into its pieces.
 * The constructor starts the loop with a callback that creates the objects and fills the plain
 * pointers, then activates the root and runs one step, so a test begins with the pieces of its
 * level in place. The look-ups search the lists held by the hat's controller, and the pointers
 * they return give the caller no ownership.
 */
#pragma once
// The hat tiling alone, as the room's builder makes it: a camera, the tiling settings on an
// object of their own, and the hat's root with its controller and the pieces of its five
// levels, activated (as the tiling selector will) once the scene is built.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_tiling_builder.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace hattest {

using namespace museum::RizezOvorido;

inline void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct HatScene {
    engine::TestLoop loop{1.0f / 60};
    TilingFactor* settings = nullptr;
    HatFactor* hat = nullptr;
    engine::GameObject* root = nullptr;
    engine::Camera* camera = nullptr;
    HatTilingCounts counts;

    // configure runs before the hat is built, so a projection mode set there already shapes the
    // first meshes; configureHat runs after the build but before the root is activated.
    struct Options {
        bool withSettings = true;
        const char* sceneName = "Tiling";
        std::function<void(TilingFactor&)> configure;
        std::function<void(HatFactor&)> configureHat;
    };

    HatScene() : HatScene(Options{}) {}
    explicit HatScene(Options o) {
        // The callback holds its own copy of the options but reaches the members through this, so
        // a HatScene must not be moved while its loop lives.
        loop.start({{o.sceneName, [&, o](engine::Scene&) {
                         engine::GameObject* cam = engine::GameObject::Create("Main Camera");
                         cam->setTag("MainCamera");
                         camera = cam->AddComponent<engine::Camera>();
                         cam->transform()->setPosition({0, 0, -10});
                         // Without settings the pointer stays null, the builder receives that
                         // null, and configure is not called.
                         if (o.withSettings) {
                             settings = engine::GameObject::Create("Settings")->AddComponent<TilingFactor>();
                             if (o.configure) o.configure(*settings);
                         }
                         root = BuildHatTiling(settings, &counts);
                         hat = root->GetComponent<HatFactor>();
                         if (o.configureHat) o.configureHat(*hat);
                     }}});
        root->SetActive(true);
        loop.step();
    }

    // Levels count from 1 and the groups from 0; the level is not range-checked.
    engine::GameObject* Group(int level) const { return hat->levelGroups[static_cast<std::size_t>(level - 1)]->gameObject(); }
    HatKite* Kite(int level, int i) const {
        int seen = 0;
        // The counter advances only on pieces of the wanted level, because && stops at the first
        // false test; i is therefore zero-based within that level.
        for (const auto& k : hat->Kites())
            if (k->level == level && seen++ == i) return k.get();
        return nullptr;
    }
    // Unlike the index of Kite and Label, order is the side's own number, which starts at 1 in the
    // tables.
    HatSegment* Side(int level, int order) const {
        for (const auto& s : hat->Segments())
            if (s->level == level && s->order == order) return s.get();
        return nullptr;
    }
    HatLabel* Label(int level, HatLabel::Kind kind, int index = 0) const {
        int seen = 0;
        for (const auto& l : hat->Labels())
            if (l->level == level && l->kind == kind && seen++ == index) return l.get();
        return nullptr;
    }
};

}  // namespace hattest
