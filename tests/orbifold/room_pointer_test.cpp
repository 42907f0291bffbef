// The room as the museum builds it, pointed at with the mouse in flat mode: a right click
// on a chord pins and selects it, and the picture shows its enlarged label.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "engine/core/tags.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/canvas.hpp"
#include "rooms/orbifold/orbifold_scene.hpp"
#include "support/room_scenes.hpp"
#include "room_fixture.hpp"
#include "rooms/orbifold/chord_interaction_manager.hpp"
#include "rooms/orbifold/orbifold_raycast_bridge.hpp"
#include "rooms/orbifold/state_ring.hpp"

using namespace museum;
namespace si = engine::ScriptedInput;

namespace {

// Near-white pixels (label text) within `half` pixels of a screen point.
int WhitePixelsAround(const engine::Bitmap& img, engine::Vector2 at, int half) {
    // Reads `at` as a picture position with rows counted from the top, so callers must flip screen
    // points first. The square is clipped to the picture: with half = 60 it covers up to 120 x 120
    // pixels, and fewer near an edge.
    int n = 0;
    for (int y = std::max(0, int(at.y) - half); y < std::min(img.height, int(at.y) + half); ++y)
        for (int x = std::max(0, int(at.x) - half); x < std::min(img.width, int(at.x) + half); ++x) {
            const engine::Color32 p = img.at(x, y);
            n += p.r > 200 && p.g > 200 && p.b > 200;
        }
    return n;
}

}  // namespace

// Takes a picture, picks a chord that has no visible label, right-clicks it with scripted mouse
// events and takes a second picture. The state of the manager and the label is checked first, then
// the pixels around the label in both pictures.
TEST(OrbifoldRoomPointer, ARightClickAtAChordPinsAndSelectsItAndEnlargesItsLabel) {
    auto rs = engine::RenderSystem::CreateOffscreen(960, 540);
    // The engine takes ownership of the system below; this plain pointer remains for the captures.
    engine::RenderSystem* render = rs.get();
    ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
    engine::Engine::instance().addSystem(std::move(rs));
    engine::TestLoop loop(1.0f / 60);
    engine::InputDevices::Install();
    roomtest::InstallRoom(1, "1Orbifold", museum::BuildOrbifoldScene);
    loop.start(1);
    loop.step(3);
    OrbifoldRenderer* r = OrbifoldRenderer::Instance;
    ChordInteractionManager* m = ChordInteractionManager::Instance;
    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(r && r->IsBuilt() && m && cam);
    ASSERT_EQ(r->interaction.get(), m);

    // The pointer is parked in a corner for one second, so that the first picture is not taken
    // with the mouse over the middle of the room. It returns to the same spot before the second
    // one.
    si::MouseMove({20, 20});
    loop.step(60);
    const engine::Bitmap before = render->captureScreen();

    // The chord nearest the camera among those on the screen, away from the edges.
    const int current = OrbifoldNavigator::Instance->CurrentStateId;
    // Stays -1 if no chord qualifies, which the assertion after the search catches before the id
    // is used.
    int target = -1;
    float nearest = std::numeric_limits<float>::max();
    engine::Vector2 at;
    for (const OrbifoldState& s : OrbifoldDatabase::Instance->States()) {
        engine::GameObject* n = r->NodeObject(s.id);
        // The current chord and chords whose label already shows are passed over, because the test
        // has to see the label appear through the click. The null check on the node comes before
        // the label is read.
        if (s.id == current || !n || r->Label(s.id)->gameObject()->activeSelf()) continue;
        const engine::Vector3 p = cam->WorldToScreenPoint(n->transform()->position());
        // A depth of 0 or less lies behind the camera. The 100-pixel margin keeps the chord well
        // inside the 960 x 540 picture. Taking the smallest depth makes it less likely that
        // another chord hides the target.
        if (p.z <= 0 || p.x < 100 || p.y < 100 || p.x > engine::Screen::width() - 100 ||
            p.y > engine::Screen::height() - 100 || p.z >= nearest)
            continue;
        nearest = p.z;
        target = s.id;
        at = {p.x, p.y};
    }
    ASSERT_GE(target, 0);

    si::MouseMove(at);
    // One frame for the bridge to cast its ray at the new mouse position; the hit is checked
    // before the click, so a covered target fails here and not later.
    loop.step();
    auto* bridge = cam->gameObject()->GetComponent<OrbifoldRaycastBridge>();
    ASSERT_NE(bridge, nullptr);
    ASSERT_EQ(bridge->LastHitChordId(), target);
    // The right button also turns the view, which must not jump at the press.
    const engine::Vector3 look = cam->transform()->forward();
    si::MouseDown(engine::MouseButton::Right);
    // Press and release fall in separate frames, so the room sees the button held for one frame.
    loop.step();
    EXPECT_LT(glm::length(cam->transform()->forward() - look), 1e-4f);
    si::MouseUp(engine::MouseButton::Right);
    loop.step();
    si::MouseMove({20, 20});
    loop.step(70);  // past the hover's linger: the label stays enlarged by the selection

    EXPECT_TRUE(m->IsPinned(target));
    EXPECT_TRUE(m->IsSelected(target));
    engine::TextMesh* label = r->Label(target);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->transform()->localScale(), engine::Vector3(2));

    const engine::Bitmap after = render->captureScreen();
    if (std::getenv("ZELM_KEEP_RENDERS")) {
        before.WritePNG("orbifold_pointer_before.png");
        after.WritePNG("orbifold_pointer_after.png");
    }
    // The picture's rows run from the top; screen points from the bottom.
    const engine::Vector3 l = cam->WorldToScreenPoint(label->transform()->position());
    // With a height of 540, a screen point at y = 400 lies in row 140.
    const engine::Vector2 px{l.x, float(after.height) - l.y};
    // Both pictures are measured at the same place, so white that was there before the click
    // cancels out and the 40 extra pixels must come from the change.
    EXPECT_GT(WhitePixelsAround(after, px, 60), WhitePixelsAround(before, px, 60) + 40);
}

// The positions are checked through the objects alone, so a missing off-screen OpenGL does not
// stop this test; only the optional picture at the end needs it.
TEST(OrbifoldRoomPointer, TheMenusStateRingFollowsTheMoves) {
    auto rs = engine::RenderSystem::CreateOffscreen(960, 540);
    engine::RenderSystem* render = rs.get();
    engine::Engine::instance().addSystem(std::move(rs));
    engine::TestLoop loop(1.0f / 60);
    engine::ui::Install();
    roomtest::InstallRoom(1, "1Orbifold", museum::BuildOrbifoldScene);
    loop.start(1);
    loop.step(3);
    engine::GameObject* go = engine::GameObject::Find(kStateRingName);
    ASSERT_NE(go, nullptr);
    auto* w = go->GetComponent<Orbifold::MiniOstrel>();
    ASSERT_TRUE(w && w->IsBuilt());
    for (int pc = 0; pc < 12; ++pc) {
        engine::GameObject* ball = w->GetColorBall(pc);
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->layer(), engine::LayerMask::NameToLayer("OstrelBalls"));
        EXPECT_NE(ball->GetComponent<engine::SphereCollider>(), nullptr);
    }

    OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    // The first round calls TryMove(0, -1) and the second TryMove(1, 1), so the markers are
    // checked after steps of either sign.
    for (int move = 0; move < 2; ++move) {
        const int from = nav->CurrentStateId;
        nav->TryMove(move, move ? 1 : -1);
        loop.runUntil([&] { return !nav->IsMoving; }, 200);
        // Guards the checks below: if the move had been refused, the markers would still fit the
        // old chord and the test would prove nothing.
        ASSERT_NE(nav->CurrentStateId, from);
        const std::vector<int>& notes = OrbifoldDatabase::Instance->GetState(nav->CurrentStateId)->notes;
        for (int k = 0; k < 4; ++k) {
            engine::GameObject* ring = w->Ring(k);
            ASSERT_TRUE(ring && ring->activeSelf()) << k;
            // The double remainder brings negative notes into 0 to 11 too: -1 gives 11, and 14
            // gives 2.
            const engine::Vector3 ball = w->Position(((notes[k] % 12) + 12) % 12);
            // The marker shares x and y with the ball of its note but has its own depth, half a
            // unit below contentDepth.
            EXPECT_EQ(ring->transform()->localPosition(), engine::Vector3(ball.x, ball.y, w->contentDepth - 0.5f));
        }
    }
    // The picture is written only on request and only where drawing works.
    if (std::getenv("ZELM_KEEP_RENDERS") && !render->isNull()) render->captureScreen().WritePNG("orbifold_state_ring.png");
}
