// A scene made for a phone in a landscape picture: drawn in the centred part of the phone's
// proportions between black bars, with its camera and its scaled canvas fitted to that part.
#include "render_fixture.hpp"

#include <filesystem>

#include <unistd.h>

#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

using namespace rendertest;

TEST_F(RenderFixture, APortraitScreenIsDrawnBetweenBarsAndItsCanvasIsLaidOutForIt) {
    ui::Install();
    skyColor({0, 0, 1, 1});
    camera->gameObject()->AddComponent<PortraitScreen>();
    // A canvas 1000 units wide whatever the pixels, with a red strip along its right edge.
    GameObject* cv = ui::CreateUIObject("Canvas");
    cv->AddComponent<ui::Canvas>();
    auto* scaler = cv->AddComponent<ui::CanvasScaler>();
    scaler->referenceResolution = {1000, 2222};
    GameObject* strip = ui::CreateUIObject("Strip", cv->transform());
    auto* r = ui::RectTransform::Of(strip);
    r->setAnchors({1, 0}, {1, 1});
    r->setOffsetMin({-100, 0});
    r->setOffsetMax({0, 0});
    strip->AddComponent<ui::Image>()->color = {1, 0, 0, 1};

    // 0.45 × 180 = 81 pixels wide, (320 − 81) / 2 = 119 from the left.
    const Bitmap screen = frame();
    EXPECT_EQ(Screen::width(), 81);
    EXPECT_EQ(Screen::height(), kH);
    EXPECT_EQ(Screen::viewport(), (Rect{119, 0, 81, kH}));
    EXPECT_FLOAT_EQ(camera->aspect(), 81.0f / kH);
    ASSERT_EQ(screen.width, 81);
    ASSERT_EQ(screen.height, kH);
    EXPECT_EQ(screen.at(40, 90).b, 255) << "the sky";
    EXPECT_EQ(screen.at(78, 90).r, 255) << "the strip at the narrow screen's right edge";
    EXPECT_EQ(screen.at(70, 90).r, 0) << "a tenth of its width";

    // The screenshot is the whole picture: the screen between black bars.
    const auto file = std::filesystem::temp_directory_path() / ("portrait-" + std::to_string(getpid()) + ".png");
    render->requestScreenshot(file.string());
    loop.step();
    const Bitmap shot = Bitmap::LoadFile(file.string());
    std::filesystem::remove(file);
    ASSERT_EQ(shot.width, kW);
    ASSERT_EQ(shot.height, kH);
    for (int x : {0, 118, 200, 319}) EXPECT_EQ(shot.at(x, 90).b + shot.at(x, 90).r, 0) << "bar at " << x;
    EXPECT_EQ(shot.at(119 + 40, 90).b, 255);
    EXPECT_EQ(shot.at(119 + 78, 90).r, 255);

    // Leaving the scene's camera gives the whole picture back.
    camera->GetComponent<PortraitScreen>()->setEnabled(false);
    const Bitmap whole = frame();
    EXPECT_EQ(whole.width, kW);
    EXPECT_EQ(Screen::viewport(), (Rect{0, 0, kW, kH}));
    EXPECT_EQ(whole.at(10, 90).b, 255);
    EXPECT_EQ(whole.at(kW - 3, 90).r, 255) << "the strip follows the wide screen's edge";
}

// Only a window wider than the phone gets bars; the editions' own window is the screen whole.
TEST(PortraitScreen, OnlyAWindowWiderThanThePhoneIsNarrowed) {
    struct Case {
        int w, h;
        Rect screen;
    };
    const Case cases[] = {
        {1280, 720, {478, 0, 324, 720}},
        {1600, 900, {597, 0, 405, 900}},
        {450, 1000, {0, 0, 450, 1000}},
        {364, 810, {0, 0, 364, 810}},
        {300, 1000, {0, 0, 300, 1000}},
    };
    for (const Case& c : cases) {
        Screen::Reset();
        Screen::setMaxAspect(PortraitScreen::kPhoneAspect);
        Screen::setSize(c.w, c.h);
        EXPECT_EQ(Screen::viewport(), c.screen) << c.w << "x" << c.h;
        EXPECT_EQ(Screen::width(), static_cast<int>(c.screen.width));
        EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, c.screen.width, c.screen.height})) << "the safe area follows";
        EXPECT_EQ(Screen::windowWidth(), c.w);
        EXPECT_EQ(Screen::WindowToScreenPoint({c.screen.x + 5, 7}), Vector2(5, 7));
    }
}
