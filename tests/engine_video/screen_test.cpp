// The video's texture drawn by the OpenGL renderer, off-screen: on a screen quad and on
// the sky.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderers.hpp"
#include "engine/video/video_player.hpp"
#include "video_fixture.hpp"

using namespace engine;
using namespace videotest;

namespace {

// Renders a paused video into an off-screen 320 by 180 picture and compares that with the video's
// own texture read back from the GPU. SetUp hands a renderer to the engine and places the camera.
// A test then brings the player to a time with showAt, hangs the player's target texture on a
// material, and calls screen, which draws one frame and captures it. The seek counter links the
// player's callback to showAt, so no picture is taken before the seek has finished.
class VideoScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderSettings::Reset();
        auto rs = RenderSystem::CreateOffscreen(320, 180);
        // The raw pointer has to be taken before the move below, which leaves rs empty; from then
        // on the engine owns the renderer.
        render = rs.get();
        ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
        Engine::instance().addSystem(std::move(rs));
        loop.start({{"S", nullptr}});
        auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->gameObject()->setTag("MainCamera");
        cam->transform()->setPosition({0, 0, -5});
    }
    // A paused player showing the picture at `seconds`.
    VideoPlayer* showAt(const std::string& file, int w, int h, double seconds) {
        // Only the first call in a test builds a player; later calls ignore file, w and h and just
        // seek.
        if (!player) {
            player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
            player->targetTexture = std::make_shared<RenderTexture>(w, h, 0);
            player->setUrl(file);
            player->Prepare();
            player->seekCompleted.add([this](VideoPlayer*) { seeks++; });
            EXPECT_TRUE(loop.runUntil([&] { return player->isPrepared(); }, 200));
        }
        // Taken before setTime, so an earlier seek cannot satisfy the wait and one that completes
        // at once still counts.
        int before = seeks;
        player->setTime(seconds);
        EXPECT_TRUE(loop.runUntil([&] { return seeks > before; }, 200));
        return player;
    }
    Bitmap screen() {
        loop.step();
        return render->captureScreen();
    }
    static void keep(const Bitmap& img, const std::string& name) {
        if (std::getenv("ZELM_KEEP_RENDERS")) img.WritePNG(name + ".png");
    }
    // The colour that covers most of the picture (to 1/8 of each channel).
    static Color32 commonColor(const Bitmap& img) {
        std::map<int, int> counts;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                Color32 c = img.at(x, y);
                // Three bits per channel make a 9-bit key: (200, 100, 40) gives 6, 3 and 1, so 384
                // + 24 + 1 = 409.
                counts[(c.r >> 5) << 6 | (c.g >> 5) << 3 | (c.b >> 5)]++;
            }
        int best = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        // Setting bit 16 returns the middle of each 32-wide step: key 409 becomes (208, 112, 48).
        return Color32{static_cast<std::uint8_t>((best >> 6) << 5 | 16), static_cast<std::uint8_t>(((best >> 3) & 7) << 5 | 16),
                       static_cast<std::uint8_t>((best & 7) << 5 | 16), 255};
    }
    static bool near(Color32 a, Color32 b, int tol) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    TestLoop loop;
    RenderSystem* render = nullptr;
    VideoPlayer* player = nullptr;
    int seeks = 0;
};

}  // namespace

TEST_F(VideoScreenTest, PictureOnAScreenQuad) {
    VideoPlayer* vp = showAt(FlatClip(), 320, 240, 1.0);
    auto mat = std::make_shared<Material>("Video/Screen");
    mat->setMainTexture(vp->targetTexture);
    auto* quad = CreatePrimitive(PrimitiveType::Quad);
    quad->GetComponent<MeshRenderer>()->setSharedMaterial(mat);
    quad->transform()->setLocalScale({8, 6, 1});
    Bitmap img = screen();
    keep(img, "video_quad");
    // The texture, read back from the GPU, holds frame 25; the screen shows its middle.
    Bitmap texture = vp->targetTexture->ReadPixels();
    ASSERT_EQ(texture.width, 320);
    EXPECT_EQ(FrameNumber(texture), 25);
    // Both points are picture centres: 320 by 180 on screen, 320 by 240 in the texture.
    EXPECT_TRUE(near(img.at(160, 90), texture.at(160, 120), 12));
    // Neighbouring colour steps lie 32 apart, so 40 forgives a shade that falls just across a
    // border.
    EXPECT_TRUE(near(commonColor(img), commonColor(texture), 40));
}

TEST_F(VideoScreenTest, PictureOnTheSky) {
    auto sky = std::make_shared<Material>("Skybox/Panoramic");
    RenderSettings::setSkybox(sky);
    VideoPlayer* vp = showAt(Clip360(), 640, 320, 0.0);
    // Set once: the second showAt reuses the player and so this same texture.
    sky->setMainTexture(vp->targetTexture);
    Bitmap first = screen();
    // Must be read before the next seek, which draws over the same texture.
    Color32 firstTexture = commonColor(vp->targetTexture->ReadPixels());
    vp = showAt(Clip360(), 640, 320, 2.0);
    Bitmap later = screen();
    keep(later, "video_sky");
    Color32 laterTexture = commonColor(vp->targetTexture->ReadPixels());
    // Without this, a sky stuck on its first picture could pass the checks below.
    ASSERT_FALSE(near(firstTexture, laterTexture, 40));  // the clip's colour moves on
    EXPECT_TRUE(near(commonColor(first), firstTexture, 40));
    EXPECT_TRUE(near(commonColor(later), laterTexture, 40));
}
