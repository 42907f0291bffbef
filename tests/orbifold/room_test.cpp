// The room as the museum builds it: figures for every chord, a move that glides and
// sounds, and what the camera sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/audio/audio_system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "frame/build_list.hpp"
#include "room_fixture.hpp"
#include "support/run_zelm.hpp"

using namespace museum;

TEST(OrbifoldRoom, AHeadlessRunOfRoomOneBuildsEveryNode) {
    auto dir = std::filesystem::temp_directory_path() / "zelm-orbifold-room-test";
    auto r = testsupport::RunZelm("--headless --scene 1 --frames 5 --seed 1 --data " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output;
    auto loaded = r.output.find("[OrbifoldDatabase] Loaded 1365 states.");
    auto built = r.output.find("[OrbifoldRenderer] Built 1365 nodes.");
    ASSERT_NE(built, std::string::npos) << r.output;
    EXPECT_LT(loaded, built);
    EXPECT_FALSE(r.has("is null")) << r.output;
}

TEST(OrbifoldRoom, AMoveGlidesTheFollowerForMoveDurationAndSounds) {
    engine::AudioSystem& audio = engine::AudioSystem::Install(engine::AudioOutput::Offline);
    engine::TestLoop loop(1.0f / 60);
    museum::Install();
    loop.start(1);
    loop.step(2);
    OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(nav->Follower(), nullptr);
    ASSERT_NE(ShepardTonePlayer::Instance.get(), nullptr);
    ASSERT_NE(engine::Camera::main(), nullptr);
    ASSERT_TRUE(OrbifoldRenderer::Instance && OrbifoldRenderer::Instance->IsBuilt());

    auto peak = [&] {
        std::vector<float> block = audio.Render(800);
        float m = 0;
        for (float s : block) m = std::max(m, std::abs(s));
        return m;
    };
    EXPECT_EQ(peak(), 0.0f);  // start-up is silent

    const engine::Vector3 from = nav->Follower()->transform()->position();
    nav->TryMove(0, -1);
    ASSERT_TRUE(nav->IsMoving);
    int frames = 0;
    std::set<float> xs;
    while (nav->IsMoving && frames < 200) {
        loop.step();
        peak();
        xs.insert(nav->Follower()->transform()->position().x);
        ++frames;
    }
    EXPECT_NEAR(frames * loop.delta(), nav->moveDuration, 2 * loop.delta());
    EXPECT_GT(xs.size(), 30u);  // a glide, not a jump
    const OrbifoldState* target = OrbifoldDatabase::Instance->GetState(nav->CurrentStateId);
    EXPECT_EQ(target->notes, (std::vector<int>{4, 7, 11, 11}));
    EXPECT_NE(nav->Follower()->transform()->position(), from);
    EXPECT_EQ(nav->Follower()->transform()->position(), LayoutManager::Instance->GetPosition(target));
    loop.step();
    EXPECT_GT(peak(), 0.01f);
}

TEST(OrbifoldRoom, AnOffScreenPictureShowsTheColouredFigures) {
    auto rs = engine::RenderSystem::CreateOffscreen(640, 360);
    engine::RenderSystem* render = rs.get();
    ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
    engine::Engine::instance().addSystem(std::move(rs));
    engine::TestLoop loop;
    museum::Install();
    loop.start(1);
    loop.step(3);
    engine::Bitmap img = render->captureScreen();
    ASSERT_EQ(img.width, 640);
    if (std::getenv("ZELM_KEEP_RENDERS")) img.WritePNG("orbifold_room.png");

    // Saturated pixels of the sphere colours, sorted into the twelve hues.
    std::set<int> hues;
    int coloured = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            engine::Color32 p = img.at(x, y);
            engine::Color c(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f);
            float h, s, v;
            engine::Color::RGBToHSV(c, h, s, v);
            if (s < 0.5f || v < 0.35f) continue;
            ++coloured;
            hues.insert(static_cast<int>(std::lround(h * 12)) % 12);
        }
    EXPECT_GT(coloured, 2000);
    EXPECT_EQ(hues.size(), 12u);
}
