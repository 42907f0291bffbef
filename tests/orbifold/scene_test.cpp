// The room's scene as the museum builds it.
#include <gtest/gtest.h>

#include <filesystem>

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
    auto dir = std::filesystem::temp_directory_path() / "zelm-orbifold-scene-test";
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
