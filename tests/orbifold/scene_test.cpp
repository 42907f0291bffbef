// The room's scene as the museum builds it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include <filesystem>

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
    EXPECT_TRUE(r.has("[RingRadialLayout] Ready. Period P=24, R=10, shapeScale=1, h3Weight=0.")) << r.output;
}

// At 1280 x 720 the visitor first sees every chord, right of the menu in the bottom-left
// corner, the current chord's label large enough to read, and the lines to its neighbours.
TEST(OrbifoldScene, TheStartViewShowsTheWholeCloudBesideTheMenuWithReadableLabels) {
    engine::Screen::setSize(1280, 720);
    engine::TestLoop loop;
    roomtest::InstallRoom(1, "1Orbifold", museum::BuildOrbifoldScene);
    loop.start(1);
    loop.step(5);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(cam && OrbifoldRenderer::Instance && OrbifoldRenderer::Instance->IsBuilt());
    int nodes = 0;
    for (int id = 0; id < 1365; ++id) {
        engine::GameObject* go = OrbifoldRenderer::Instance->NodeObject(id);
        if (!go) continue;
        ++nodes;
        const engine::Vector3 v = cam->WorldToViewportPoint(go->transform()->position());
        EXPECT_TRUE(v.z > 0 && v.x > 0.42f && v.x < 0.99f && v.y > 0.01f && v.y < 0.99f)
            << "chord " << id << " at (" << v.x << ", " << v.y << ")";
    }
    EXPECT_EQ(nodes, 1365);

    // The current chord's label: at least 12 pixels to the em.
    const int current = OrbifoldNavigator::Instance->CurrentStateId;
    engine::GameObject* label = engine::GameObject::Find("Label_" + std::to_string(current));
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->activeInHierarchy());
    auto* text = label->GetComponent<engine::TextMesh>();
    const engine::Vector3 at = label->transform()->position();
    const float em = text->fontSize * text->characterSize * 0.1f;   // a text mesh's em in world units
    const float px = cam->WorldToScreenPoint(at + cam->transform()->up() * em).y - cam->WorldToScreenPoint(at).y;
    EXPECT_GE(px, 12.0f);
    // The eight lines to the one-voice neighbours are at least a pixel wide there.
    EXPECT_GE(OrbifoldRenderer::Instance->edgeWidth * px / em, 1.0f);
}
