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
    Image img = frame();
    keep(img, "red_cube");
    EXPECT_TRUE(PixelIs(img, kW / 2, kH / 2, {255, 0, 0}));
    for (auto [x, y] : {std::pair{1, 1}, {kW - 2, 1}, {1, kH - 2}, {kW - 2, kH - 2}})
        EXPECT_TRUE(PixelIs(img, x, y, {0, 0, 255}));
}
