// What the visitor sees of the menu on a desktop: the attached menu drawn in the bottom-left
// corner, with the room's title in light letters on the dark panel.
#include <cstdlib>

#include "engine/render/render_system.hpp"
#include "support/menu_fixture.hpp"

namespace paneltest {
namespace {

int brightness(Color32 c) { return (c.r + c.g + c.b) / 3; }

TEST_F(MenuTest, OffScreenPictureShowsTheAttachedMenuWithItsTitle) {
    auto rs = RenderSystem::CreateOffscreen(1280, 720);
    RenderSystem* render = rs.get();
    ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
    Engine::instance().addSystem(std::move(rs));
    Start();
    loop.step(2);
    Bitmap img = render->captureScreen();
    ASSERT_EQ(img.width, 1280);
    if (const char* keep = std::getenv("ZELM_KEEP_RENDERS")) img.WritePNG(std::string(keep) + "/menu.png");

    // Rows of the picture count from the top.
    auto box = [&](GameObject* go) {
        auto c = ui::RectTransform::Of(go)->GetWorldCorners();
        Vector3 a = Camera::main()->WorldToScreenPoint(c[0]), b = Camera::main()->WorldToScreenPoint(c[2]);
        return std::array<int, 4>{int(a.x), int(720 - b.y), int(b.x), int(720 - a.y)};
    };
    auto count = [&](std::array<int, 4> r, auto pred) {
        int n = 0;
        for (int y = std::max(r[1], 0); y < std::min(r[3], img.height); ++y)
            for (int x = std::max(r[0], 0); x < std::min(r[2], img.width); ++x) n += pred(img.at(x, y)) ? 1 : 0;
        return n;
    };
    const auto panel = box(menu.mainGui->transform()->Find("TabPanel")->gameObject());
    EXPECT_LT(panel[0], 30);
    EXPECT_GT(panel[3], 700) << "down to the bottom of the screen";
    const int area = (panel[2] - panel[0]) * (panel[3] - panel[1]);
    EXPECT_GT(count(panel, [](Color32 c) { return brightness(c) < 50; }), area / 2) << "the dark panel";

    const auto title = box(Page("IntroTab")->transform()->Find("TitleText")->gameObject());
    EXPECT_GT(count(title, [](Color32 c) { return brightness(c) > 170; }), 100) << "the title's letters";
    const auto highlight = box(menu.introTab->highlight.get());
    EXPECT_GT(count(highlight, [](Color32 c) { return c.b > 200 && c.r < 120; }), 50) << "the selected tab's line";
}

}  // namespace
}  // namespace paneltest
