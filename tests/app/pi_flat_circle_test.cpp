// The pi edition's flat circle of twelve dots, on which every note draws a segment from the
// note before.
#include <gtest/gtest.h>

#include <cmath>

#include "editions/pi/apk_pi_flat_ostrel.hpp"
#include "engine/core/application.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using namespace museum;

TEST(PiFlatCircle, SegmentsJoinTheDotsCentreToCentreAndTheFirstPointAfterAResetDrawsNone) {
    TempFolder folder;
    Application::setPersistentDataPath(folder / "data");
    TestLoop loop{1.0f / 60};
    Apk_PiFlatOstrel* circle = nullptr;
    // The scene is built in this callback, which also sets circle; the pointer is used after start
    // has run it.
    loop.start({{"S", [&](Scene&) {
                     GameObject* cv = ui::CreateUIObject("Canvas");
                     cv->AddComponent<ui::Canvas>();
                     GameObject* go = ui::CreateUIObject("FlatOstrel", cv->transform());
                     circle = go->AddComponent<Apk_PiFlatOstrel>();
                     for (int pc = 0; pc < 12; ++pc) {
                         GameObject* dot = ui::CreateUIObject("Dot" + std::to_string(pc), go->transform());
                         // Sine for x and cosine for y put dot 0 at the top and go clockwise on a
                         // radius of 100: dot 3 is at (100, 0), dot 6 at (0, -100), dot 9 at
                         // (-100, 0).
                         const float a = 2 * Mathf::PI * pc / 12;
                         ui::RectTransform::Of(dot)->setAnchoredPosition({100 * std::sin(a), 100 * std::cos(a)});
                         auto* img = dot->AddComponent<ui::Image>();
                         // The low alpha makes the change to full opacity visible in the checks
                         // below.
                         img->color = Color(0.5f, 0.5f, 0.5f, 0.2f);
                         circle->dots[pc] = img;
                     }
                     // Colours for the first ten dots only.
                     for (int pc = 0; pc < 10; ++pc) circle->colors.push_back(Color(pc / 10.0f, 0, 1, 0.3f));
                 }}});
    loop.step();
    // Colour 3 has red 3 / 10 = 0.3; its alpha of 0.3 is raised to 1.
    EXPECT_EQ(circle->dots[3]->color, Color(0.3f, 0, 1, 1)) << "full opacity";
    EXPECT_EQ(circle->dots[11]->color, Color(0.5f, 0.5f, 0.5f, 1)) << "its own colour, full opacity";
    circle->AddPathPoint(0, Color(1, 0, 0, 1));   // (0, 100)
    // One point has no note before it, so there is nothing to join yet.
    EXPECT_EQ(circle->_segCount, 0);
    circle->AddPathPoint(3, Color(0, 1, 0, 0.5f));   // (100, 0)
    ASSERT_EQ(circle->_segCount, 1);
    ui::Image* seg = circle->_segments[0].get();
    EXPECT_EQ(seg->gameObject()->name(), "Seg");
    EXPECT_FALSE(seg->raycastTarget);
    EXPECT_EQ(seg->color, Color(0, 1, 0, 0.5f));
    ui::RectTransform* r = ui::RectTransform::Of(seg);
    // The segment sits at the midpoint of (0, 100) and (100, 0), which is (50, 50), and is as long
    // as their distance, about 141.42.
    EXPECT_NEAR(r->anchoredPosition().x, 50, 1e-3f);
    EXPECT_NEAR(r->anchoredPosition().y, 50, 1e-3f);
    EXPECT_NEAR(r->sizeDelta().x, 100 * std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(r->sizeDelta().y, circle->lineThickness, 1e-6f);
    // The direction is (100, -100), an angle of -45 degrees, read back as 315.
    EXPECT_NEAR(seg->transform()->localEulerAngles().z, 315, 1e-2f);   // atan2(-100, 100)
    Transform* lines = circle->_lines->transform();
    EXPECT_EQ(lines->gameObject()->name(), "Lines");
    // Siblings are drawn in order, so index 0 puts the lines under the dots.
    EXPECT_EQ(lines->GetSiblingIndex(), 0) << "behind the dots";
    // The current dot pulses; the others rest at scale 1.
    loop.runFor(0.3);
    EXPECT_GT(circle->dots[3]->transform()->localScale().x, 1.01f);
    EXPECT_EQ(circle->dots[0]->transform()->localScale().x, 1);
    circle->AddPathPoint(3, Color(0, 0, 1, 1));
    // The same note twice still takes a segment, of zero length.
    EXPECT_EQ(circle->_segCount, 2);
    EXPECT_NEAR(ui::RectTransform::Of(circle->_segments[1].get())->sizeDelta().x, 0, 1e-4f) << "a repeated note";
    // Valid dots are 0 to 11; 12 is ignored and the count stays at 2.
    circle->AddPathPoint(12, Color(1, 1, 1, 1));
    EXPECT_EQ(circle->_segCount, 2);

    // A reset hides the segments but keeps the objects, so seg stays valid and is compared with
    // the reused one below.
    circle->ResetPath();
    EXPECT_EQ(circle->_current, -1);
    EXPECT_FALSE(seg->gameObject()->activeSelf());
    EXPECT_EQ(circle->dots[3]->transform()->localScale().x, 1);
    circle->AddPathPoint(6, Color(1, 1, 1, 1));
    EXPECT_EQ(circle->_segCount, 0) << "the first point after a reset";
    circle->AddPathPoint(9, Color(1, 1, 1, 1));
    EXPECT_EQ(circle->_segCount, 1);
    EXPECT_EQ(circle->_segments[0].get(), seg) << "segments are reused";
    EXPECT_TRUE(seg->gameObject()->activeSelf());
}
