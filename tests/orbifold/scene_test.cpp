// The room's scene as the museum builds it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include <filesystem>

#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/orbifold/orbifold_navigator.hpp"
#include "rooms/orbifold/orbifold_renderer.hpp"
#include "rooms/orbifold/orbifold_scene.hpp"
#include "support/room_scenes.hpp"
#include "orbifold_fixture.hpp"
#include "rooms/orbifold/layout_manager.hpp"
#include "rooms/orbifold/orbifold_projector.hpp"
#include "support/run_zelm.hpp"
#include "support/visitor_room.hpp"
#include "support/world_labels.hpp"

using namespace museum;

TEST(OrbifoldScene, HoldsTheDatabaseProjectorAndBothLayoutsAndNoChordReachesTheFloor) {
    engine::TestLoop loop;
    roomtest::InstallRoom(1, "1Orbifold", museum::BuildOrbifoldScene);
    loop.start(1);
    loop.step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "1Orbifold");
    ASSERT_NE(OrbifoldDatabase::Instance, nullptr);
    ASSERT_TRUE(OrbifoldDatabase::Instance->IsLoaded());
    ASSERT_NE(OrbifoldProjector::Instance, nullptr);
    OrbifoldProjector& p = *OrbifoldProjector::Instance;
    EXPECT_EQ(p.projectionFactor, 10);
    LayoutManager* m = LayoutManager::Instance;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(LayoutManager::GetOrCreate(), m);
    EXPECT_EQ(LayoutManager::LayoutNameOf(m->Active()), "Cube");
    EXPECT_EQ(LayoutManager::LayoutNameOf(m->ringLayout.get()), "RingRadial");

    // The floor is at d = 0.1 * factor: no chord's w comes near it at the scene's factor.
    for (const OrbifoldState& s : OrbifoldDatabase::Instance->States()) {
        ASSERT_LT(s.coord4D[3], 0.9f * p.projectionFactor);
        engine::Vector3 at = m->GetPosition(&s);
        float k = p.projectionFactor / (p.projectionFactor - s.coord4D[3]);
        ASSERT_NEAR(at.x, p.worldScale * k * s.coord4D[0], 1e-3f);
    }
}

TEST(OrbifoldScene, AHeadlessRunOfRoomOneLogsTheLoad) {
    auto dir = std::filesystem::temp_directory_path() / ("zelm-orbifold-scene-test-" + std::to_string(getpid()));
    auto r = testsupport::RunZelm("--headless --scene 1 --frames 5 --seed 1 --data " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(r.has("[zelm] Started in scene 1 \"1Orbifold\"")) << r.output;
    auto counts = r.output.find("[OrbifoldDatabase] Chord type counts: PureNotes=12 ");
    auto loaded = r.output.find("[OrbifoldDatabase] Loaded 1365 states.");
    EXPECT_NE(counts, std::string::npos) << r.output;
    EXPECT_NE(loaded, std::string::npos) << r.output;
    EXPECT_LT(counts, loaded);
    EXPECT_TRUE(r.has("[RingRadialLayout] Ready. Period P=24, R=10, shapeScale=2, h3Weight=0.")) << r.output;
}

// The start viewpoint, below the cloud, is no fall: the visitor flies off from it.
TEST(OrbifoldScene, TheVisitorFliesOffFromTheStartViewpoint) {
    roomtest::VisitorRoom visit(1, "1Orbifold", museum::BuildOrbifoldScene);
    visit.loop.step(5);
    const engine::Vector3 start = engine::Camera::main()->transform()->position();
    engine::ScriptedInput::KeyDown(engine::Key::UpArrow);
    visit.loop.runFor(0.5);
    engine::ScriptedInput::KeyUp(engine::Key::UpArrow);
    visit.loop.step();
    EXPECT_GT(glm::length(engine::Camera::main()->transform()->position() - start), 0.5f);
}

// The names of the current chord and its eleven nearest neighbours as the visitor's camera
// shows them: each drawn over the figures, on the screen beside the menu and readable; the
// number of them that lie clear of all the others.
int ClearAutoLabels(const engine::Camera& cam) {
    const std::vector<testsupport::ScreenBox> menu = testsupport::MenuParts(cam);
    EXPECT_FALSE(menu.empty());
    std::vector<testsupport::ScreenBox> boxes;
    for (int id = 0; id < 1365; ++id) {
        engine::TextMesh* label = OrbifoldRenderer::Instance->Label(id);
        if (!label || !label->gameObject()->activeInHierarchy()) continue;
        const testsupport::ScreenBox box = testsupport::GlyphBox(cam, *label);
        EXPECT_TRUE(label->overScene) << label->text();
        EXPECT_TRUE(box.inside(1280, 720)) << label->text();
        for (const testsupport::ScreenBox& part : menu) EXPECT_EQ(box.overlap(part), 0) << label->text() << " behind the menu";
        EXPECT_GE(testsupport::EmPixels(cam, *label), 11) << label->text();
        boxes.push_back(box);
    }
    EXPECT_EQ(boxes.size(), 12u);
    int clear = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        bool alone = true;
        for (std::size_t k = 0; k < boxes.size(); ++k) alone = alone && (k == i || boxes[i].overlap(boxes[k]) == 0);
        clear += alone;
    }
    return clear;
}

// At 1280 x 720 the visitor first stands near the current chord: it and its neighbours are
// named where they stand, most names apart (neighbours less than a name's width apart in the
// room share a place), and the lines to its one-voice neighbours can be seen; after L the ring
// shows the same names over the chords in front of them.
TEST(OrbifoldScene, TheCurrentChordAndItsNeighboursAreNamedReadablyInBothLayouts) {
    roomtest::VisitorRoom visit(1, "1Orbifold", museum::BuildOrbifoldScene);
    visit.loop.step(5);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(cam && OrbifoldRenderer::Instance && OrbifoldRenderer::Instance->IsBuilt());
    EXPECT_GE(ClearAutoLabels(*cam), 9) << "cube";

    // The eight lines to the one-voice neighbours are at least a pixel wide at the current chord.
    const int current = OrbifoldNavigator::Instance->CurrentStateId;
    const engine::Vector3 at = OrbifoldRenderer::Instance->NodeObject(current)->transform()->position();
    const float px = cam->WorldToScreenPoint(at + cam->transform()->up()).y - cam->WorldToScreenPoint(at).y;
    EXPECT_GE(OrbifoldRenderer::Instance->edgeWidth * px, 1.0f);

    LayoutManager::Instance->ToggleLayout();
    visit.loop.step(150);
    ASSERT_TRUE(LayoutManager::Instance->IsRing() && !LayoutManager::Instance->IsTransitioning());
    EXPECT_GE(ClearAutoLabels(*cam), 8) << "ring";
}
