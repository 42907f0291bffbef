// Pictures of the room drawn off-screen: a locked interval system with its arrows and
// interval labels, and a well-formed generator chain under its glowing step word.
#include <gtest/gtest.h>

#include <cstdlib>

#include "compass_fixture.hpp"

using namespace museum;
using namespace compass_test;

namespace {

// Pixels near a colour in a box around a world point (rows of the picture from the top).
int Near(const engine::Bitmap& b, const engine::Vector3& world, int half, engine::Color32 want, int tol = 60) {
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
    const int cx = static_cast<int>(p.x), cy = b.height - static_cast<int>(p.y);
    int n = 0;
    for (int y = std::max(0, cy - half); y < std::min(b.height, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(b.width, cx + half); ++x) {
            const engine::Color32 c = b.at(x, y);
            n += std::abs(c.r - want.r) < tol && std::abs(c.g - want.g) < tol && std::abs(c.b - want.b) < tol;
        }
    return n;
}

void Keep(const engine::Bitmap& b, const char* name) {
    if (const char* keep = std::getenv("ZELM_KEEP_RENDERS"); keep && *keep) b.WritePNG(name);
}

}  // namespace

TEST(CompassPictures, ALockedIntervalSystemShowsItsArrowsAndLabels) {
    Room room(engine::AudioOutput::NullStepped, true);
    if (!room.render) GTEST_SKIP() << "no off-screen OpenGL";
    for (int pc : {0, 4, 7}) room.quark(pc)->OnRaycastClick();
    room.loop.step(30);
    const engine::Bitmap b = room.render->captureScreen();
    Keep(b, "compass-gis-locked.png");
    CompassArrowManager* m = CompassArrowManager::Instance();
    ASSERT_TRUE(m->ArrowAB() && m->ArrowBC() && m->ArrowAC());
    EXPECT_EQ(m->ArrowAB()->intervalLabel->text(), "+4");
    EXPECT_EQ(m->ArrowBC()->intervalLabel->text(), "+3");
    EXPECT_EQ(m->ArrowAC()->intervalLabel->text(), "-5");
    // The composition arrow is orange half-way between a and c; the labels are drawn there.
    const engine::Vector3 a = room.quark(0)->transform()->position(), c = room.quark(7)->transform()->position();
    const engine::Vector3 e = room.quark(4)->transform()->position();
    EXPECT_GT(Near(b, (a + c) * 0.5f + (a - c) * 0.2f, 12, {255, 153, 0}), 20);
    EXPECT_GT(Near(b, (a + e) * 0.5f, 30, {255, 255, 255}), 40);
}

TEST(CompassPictures, AGeneratorChainGlowsUnderAWellFormedWord) {
    Room room(engine::AudioOutput::NullStepped, true);
    if (!room.render) GTEST_SKIP() << "no off-screen OpenGL";
    room.controller()->SetActivePilot(CompassController::PilotMode::WellFormed);
    room.quark(0)->OnRaycastClick();
    room.quark(7)->OnRaycastClick();
    WellFormedSelector* wf = WellFormedSelector::Instance();
    for (int i = 0; i < 4; ++i) wf->AddStack();   // six notes: aabaac, three step sizes
    room.loop.step(60);
    EXPECT_FALSE(engine::FindObjectOfType<ChristoffelWordDisplay>()->Highlighted());
    wf->AddStack();   // seven notes: the word glows again as it turns well formed
    room.loop.step(8);
    const engine::Bitmap b = room.render->captureScreen();
    Keep(b, "compass-wf-chain.png");
    ChristoffelWordDisplay* word = engine::FindObjectOfType<ChristoffelWordDisplay>();
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->wordText->text(), "aaabaab");
    EXPECT_TRUE(word->Highlighted());
    EXPECT_GT(word->GlowRemaining(), 0);
    EXPECT_EQ(CompassArrowManager::Instance()->GeneratorArrows().size(), 6u);
    // The word glows yellow above the circle; the newest generator arrow (6 to 11) is green.
    EXPECT_GT(Near(b, word->transform()->position(), 60, {255, 235, 60}, 70), 40);
    const engine::Vector3 six = room.quark(6)->transform()->position(), eleven = room.quark(11)->transform()->position();
    EXPECT_GT(Near(b, six + (eleven - six) * 0.3f, 10, {102, 255, 128}), 15);
}
