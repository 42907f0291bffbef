#include "render_fixture.hpp"

#include "engine/render/text_mesh.hpp"

using namespace engine;
using namespace rendertest;

using RenderAcceptance = RenderFixture;

TEST_F(RenderAcceptance, RedUnlitCubeInFrontOfBlueSky) {
    skyColor(Color::blue());
    auto* cube = CreatePrimitive(PrimitiveType::Cube);
    cube->GetComponent<MeshRenderer>()->setSharedMaterial(unlit(Color::red()));
    cube->transform()->setEulerAngles({20, 30, 0});
    Bitmap img = frame();
    keep(img, "red_cube");
    EXPECT_TRUE(PixelIs(img, kW / 2, kH / 2, {255, 0, 0}));
    for (auto [x, y] : {std::pair{1, 1}, {kW - 2, 1}, {1, kH - 2}, {kW - 2, kH - 2}})
        EXPECT_TRUE(PixelIs(img, x, y, {0, 0, 255}));
}

namespace {
// Pixels darker than `level` in a rectangle of the picture.
int DarkPixels(const Bitmap& img, int x0, int y0, int x1, int y1, int level = 100) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color32 c = img.at(x, y);
            if (c.r < level && c.g < level && c.b < level) ++n;
        }
    return n;
}
}  // namespace

TEST_F(RenderAcceptance, TextMeshDrawsItsGlyphsDark) {
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Vector4(1, 1, 1, 1);
    auto* text = GameObject::Create("Label")->AddComponent<TextMesh>();
    text->setText("C♯");
    text->fontSize = 30;
    text->characterSize = 1;
    text->color = Color::black();
    text->anchor = TextAnchor::MiddleCenter;
    Bitmap img = frame();
    keep(img, "text_c_sharp");
    // The text spans about 3.4 units of a 5.8-unit-high view; its middle is centred.
    Vector2 size = text->textSize();
    ASSERT_GT(size.x, 1.0f);
    int halfW = static_cast<int>(size.x / 2 / (2 * 5 * std::tan(30 * Mathf::Deg2Rad)) * kH);
    int cx = kW / 2, cy = kH / 2;
    // Both glyphs leave dark pixels: "C" on the left half, "♯" on the right half.
    EXPECT_GT(DarkPixels(img, cx - halfW, cy - 30, cx, cy + 30), 100);
    EXPECT_GT(DarkPixels(img, cx, cy - 30, cx + halfW, cy + 30), 100);
    // Nothing is drawn away from the text.
    EXPECT_EQ(DarkPixels(img, 0, 0, kW, 20), 0);
    EXPECT_EQ(DarkPixels(img, 0, 0, cx - halfW - 4, kH), 0);
}

// A label drawn over the scene shows through the wall before it; an ordinary one stays behind.
TEST_F(RenderAcceptance, ATextOverTheSceneShowsThroughANearerWall) {
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Vector4(1, 1, 1, 1);
    auto* wall = CreatePrimitive(PrimitiveType::Quad);
    wall->GetComponent<MeshRenderer>()->setSharedMaterial(unlit({0.8f, 0.8f, 0.8f, 1}));
    wall->transform()->setPosition({0, 0, -2});
    wall->transform()->setLocalScale({10, 10, 1});
    TextMesh* labels[2];
    for (int i = 0; i < 2; ++i) {
        labels[i] = GameObject::Create("Label")->AddComponent<TextMesh>();
        labels[i]->setText("C");
        labels[i]->fontSize = 30;
        labels[i]->characterSize = 1;
        labels[i]->color = Color::black();
        labels[i]->transform()->setPosition({i == 0 ? -2.0f : 2.0f, 0, 0});
    }
    labels[0]->overScene = true;
    Bitmap img = frame();
    keep(img, "text_over_scene");
    EXPECT_GT(DarkPixels(img, 0, 0, kW / 2, kH), 100) << "the label over the scene";
    EXPECT_EQ(DarkPixels(img, kW / 2, 0, kW, kH), 0) << "the label behind the wall";
}

TEST_F(RenderAcceptance, LineColourReachesItsPixels) {
    skyColor(Color::black());
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 0, 0}, {3, 0, 0}});
    line->setStartWidth(0.3f);
    line->setEndWidth(0.3f);
    auto mat = std::make_shared<Material>("Sprites/Default");
    line->setSharedMaterial(mat);
    line->setStartColor(Color::green());
    line->setEndColor(Color::green());
    Bitmap img = frame();
    keep(img, "line_green");
    EXPECT_TRUE(PixelIs(img, kW / 2, kH / 2, {0, 255, 0}));
    EXPECT_TRUE(PixelIs(img, kW / 4, kH / 2, {0, 255, 0}));
    EXPECT_TRUE(PixelIs(img, kW / 2, kH / 2 - 20, {0, 0, 0}));

    // A gradient runs from one colour at the start to the other at the end; no positions hide the line.
    line->setStartColor(Color::red());
    line->setEndColor(Color::blue());
    img = frame();
    Color32 left = img.at(kW / 2 - 70, kH / 2), right = img.at(kW / 2 + 70, kH / 2);
    EXPECT_GT(left.r, 150);
    EXPECT_LT(left.b, 100);
    EXPECT_GT(right.b, 150);
    EXPECT_LT(right.r, 100);
    line->setPositionCount(0);
    img = frame();
    EXPECT_TRUE(PixelIs(img, kW / 2, kH / 2, {0, 0, 0}));
}
