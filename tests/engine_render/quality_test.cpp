// The quality levels by name, and the renderer's anti-aliasing following the level.
#include "render_fixture.hpp"

#include <set>

#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/system_info.hpp"

using namespace rendertest;

// The levels are static state, not tied to a scene, so the test needs neither a renderer nor a
// frame loop. It expects to begin at Medium and ends at High.
TEST(QualityLevels, ByNameIgnoringCaseAndAnUnknownNameKeepsTheLevel) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(QualitySettings::levelName(), "Medium") << "the museum's level";
    EXPECT_EQ(QualitySettings::antiAliasing(), 0);
    EXPECT_EQ(QualitySettings::IndexOf("high"), 2);
    EXPECT_EQ(QualitySettings::IndexOf("Ultra"), -1);
    LogCapture log;
    EXPECT_FALSE(QualitySettings::SetQualityLevelByName("Ultra"));
    EXPECT_TRUE(log.contains("[QualitySettings] No quality level 'Ultra': level kept."));
    EXPECT_EQ(QualitySettings::qualityLevel(), 1);
    EXPECT_TRUE(QualitySettings::SetQualityLevelByName("HIGH"));
    EXPECT_EQ(QualitySettings::levelName(), "High");
    EXPECT_EQ(QualitySettings::antiAliasing(), 4);
    // Too high an index is clamped, 9 to 2, while an unknown name is refused and changes nothing.
    QualitySettings::setQualityLevel(9);
    EXPECT_EQ(QualitySettings::qualityLevel(), 2) << "clamped to the levels there are";
}

// A slanted white edge on black: without anti-aliasing its pixels are white or black; at
// "High" the edge's pixels take the shades between.
TEST_F(RenderFixture, AtHighTheEdgesAreSmoothedAndTheRenderFactsAreKnown) {
    skyColor({0, 0, 0, 1});
    GameObject* quad = CreatePrimitive(PrimitiveType::Quad);
    quad->GetComponent<MeshRenderer>()->setSharedMaterial(unlit({1, 1, 1, 1}));
    // Tilted, the edges cut through pixels at many different fractions; upright edges could fall
    // between pixels and show no shades at all.
    quad->transform()->setRotation(Euler(0, 0, 17));
    quad->transform()->setLocalScale({3, 3, 1});
    auto shades = [&] {
        const Bitmap img = frame();
        std::set<int> levels;
        // Dividing by 32 sorts red into 8 bins, so tiny differences do not count as shades: 0
        // falls in bin 0, 255 in bin 7 and a half covered pixel, 128, in bin 4.
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) levels.insert(img.at(x, y).r / 32);
        return levels.size();
    };
    // Set before shades(), which steps a frame of its own, so the picture is drawn at this level.
    QualitySettings::setQualityLevel(1);
    const std::size_t plain = shades();
    QualitySettings::setQualityLevel(2);
    const std::size_t smoothed = shades();
    EXPECT_EQ(plain, 2u) << "black and white only";
    EXPECT_GT(smoothed, 2u) << "shades along the edge";
    EXPECT_EQ(SystemInfo::graphicsDeviceType(), "OpenGLCore");
    EXPECT_FALSE(SystemInfo::graphicsDeviceName().empty());
    EXPECT_EQ(SystemInfo::renderPipeline(), "none");
    EXPECT_EQ(SystemInfo::colorSpace(), "Gamma");
    // The level outlives the fixture, so Medium is put back for whatever runs next in the process.
    QualitySettings::setQualityLevel(1);
}
