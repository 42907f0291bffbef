#include <cstdlib>

#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/hub/hub_scene.hpp"
#include "hub_fixture.hpp"

using namespace engine;
using namespace museum;

namespace {

int brightness(Color32 c) { return (c.r + c.g + c.b) / 3; }

}  // namespace

// What the visitor sees on arrival: the doors in view glow and their signs carry light
// letters on a dark plaque.
using HubPicture = hubtest::HubFixture;

TEST_F(HubPicture, TheArrivalViewShowsDoorsAndTheirSigns) {
    auto rs = RenderSystem::CreateOffscreen(1280, 720);
    RenderSystem* render = rs.get();
    ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
    Engine::instance().addSystem(std::move(rs));
    startMuseum();
    loop.step(3);
    Bitmap img = render->captureScreen();
    ASSERT_EQ(img.width, 1280);
    if (const char* keep = std::getenv("ZELM_KEEP_RENDERS")) img.WritePNG(std::string(keep) + "/hub.png");

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto screen = [&](const Vector3& p) {
        Vector3 s = cam->WorldToScreenPoint(p);
        return Vector3{s.x, 720 - s.y, s.z};   // rows from the top
    };
    int seen = 0;
    for (int i = 1; i < SceneManager::sceneCountInBuildSettings(); ++i) {
        Transform* door = GameObject::Find(HubDoorName(i))->transform();
        Vector3 leaf = screen(door->Find("ScreenCube")->position());
        if (leaf.z <= 0 || leaf.x < 20 || leaf.x > 1260) continue;
        ++seen;
        Color32 c = img.at(static_cast<int>(leaf.x), static_cast<int>(leaf.y));
        EXPECT_GT(brightness(c), 150) << "door " << i;
        // Across the sign's line of text: dark plaque and light letters.
        auto* sign = door->Find("TxtAbove")->gameObject()->GetComponent<TextMesh>();
        Vector3 mid = screen(sign->transform()->position());
        const float half = sign->textSize().x * 0.5f;
        Vector3 left = screen(sign->transform()->TransformPoint({-half, 0, 0}));
        Vector3 right = screen(sign->transform()->TransformPoint({half, 0, 0}));
        int dark = 0, light = 0;
        for (int y = static_cast<int>(mid.y) - 4; y <= static_cast<int>(mid.y) + 4; ++y)
            for (int x = static_cast<int>(std::min(left.x, right.x)); x <= static_cast<int>(std::max(left.x, right.x)); ++x) {
                if (x < 0 || x >= img.width || y < 0 || y >= img.height) continue;
                const int b = brightness(img.at(x, y));
                if (b < 60) ++dark;
                if (b > 170) ++light;
            }
        EXPECT_GT(dark, 20) << "door " << i;
        EXPECT_GT(light, 10) << "door " << i;
    }
    EXPECT_GE(seen, 7);
}
