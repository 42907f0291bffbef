// The chord pointer bridge in flat mode: the mouse ray through the camera finds a chord's
// node, the right button presses it, and the interaction manager pins and selects.
#include <gtest/gtest.h>

#include "engine/core/tags.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "room_fixture.hpp"
#include "rooms/orbifold/chord_interaction_manager.hpp"
#include "rooms/orbifold/orbifold_raycast_bridge.hpp"

using engine::Vector3;
using namespace museum;
namespace si = engine::ScriptedInput;

namespace {

struct Pointer {
    OrbifoldRaycastBridge* bridge = nullptr;
    ChordInteractionManager* manager = nullptr;
    engine::Camera* cam = nullptr;
    orbifold_test::Room room;  // after the pointers its builder sets
    int target = -1;

    Pointer()
        : room({.navigator = false, .player = false, .extra = [this](orbifold_test::Room&) {
                    engine::InputDevices::Install();
                    manager = engine::GameObject::Create("ChordInteraction")->AddComponent<ChordInteractionManager>();
                    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
                    cam = eye->AddComponent<engine::Camera>();
                    bridge = eye->AddComponent<OrbifoldRaycastBridge>();
                    bridge->chordLayer = 1 << engine::LayerMask::Register("ChordNodes");
                    bridge->maxDistance = 3;
                }}) {
        EXPECT_TRUE(room.loop.runUntil([this] { return room.renderer->IsBuilt(); }, 600));
        // The chord farthest out along x, seen from outside the cloud.
        float best = -1e9f;
        for (const OrbifoldState& s : room.db->States())
            if (engine::GameObject* n = room.renderer->NodeObject(s.id); n && n->transform()->position().x > best) {
                best = n->transform()->position().x;
                target = s.id;
            }
        const Vector3 p = room.renderer->NodeObject(target)->transform()->position();
        cam->transform()->setPositionAndRotation(p + Vector3(2, 0, 0), engine::LookRotation({-1, 0, 0}));
    }
    void AimAtTarget() { Aim({engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f}); }
    void AimAtNothing() { Aim({1, 1}); }
    void Aim(engine::Vector2 at) {
        si::MouseMove(at);
        room.loop.step();
    }
    void Right(bool down) {
        if (down)
            si::MouseDown(engine::MouseButton::Right);
        else
            si::MouseUp(engine::MouseButton::Right);
        room.loop.step();
    }
};

}  // namespace

TEST(OrbifoldRaycastBridge, ARightClickOnAChordPinsAndSelectsIt) {
    Pointer p;
    ASSERT_GE(p.target, 0);
    p.AimAtTarget();
    EXPECT_EQ(p.bridge->LastHitChordId(), p.target);
    EXPECT_TRUE(p.manager->IsHovered(p.target));
    p.Right(true);
    p.Right(false);
    EXPECT_TRUE(p.manager->IsPinned(p.target));
    EXPECT_TRUE(p.manager->IsSelected(p.target));

    // Going down over empty space and then onto the chord starts the press there.
    p.Right(true);
    p.AimAtNothing();
    EXPECT_EQ(p.bridge->LastHitChordId(), -1);
    EXPECT_FALSE(p.manager->IsHovered(p.target) && p.manager->HoveredChordId() == p.target);
    p.AimAtTarget();
    EXPECT_EQ(p.manager->PressedChordId(), p.target);
    // Let go over empty space: the press is dropped, so no long press fires later.
    p.AimAtNothing();
    p.Right(false);
    EXPECT_EQ(p.manager->PressedChordId(), -1);
    p.room.loop.runFor(1.0);
    EXPECT_TRUE(p.manager->IsPinned(p.target));
    EXPECT_TRUE(p.manager->IsSelected(p.target));

    // Held on the pinned chord: unpinned while still held.
    p.AimAtTarget();
    p.Right(true);
    p.room.loop.runFor(0.6);
    EXPECT_FALSE(p.manager->IsPinned(p.target));
    p.Right(false);
    EXPECT_FALSE(p.manager->IsPinned(p.target));
    EXPECT_FALSE(p.manager->IsSelected(p.target));
}
