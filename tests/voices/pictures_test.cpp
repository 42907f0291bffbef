// Pictures of the room as a visitor sees it, drawn off-screen: each family after its key.
// ZELM_KEEP_RENDERS=1 keeps them as "voices-family-<key>.png".
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/render/render_system.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/camera.hpp"
#include "rooms/voices/voices_autopilot.hpp"
#include "rooms/voices/voices_navigator.hpp"
#include "support/measures.hpp"
#include "voices_fixture.hpp"

using namespace engine;
using namespace museum;
using voicestest::V;

namespace {

// Distinct colours among the pixels that are not the room's dark background.
int Colours(const Bitmap& img) { return testsupport::DistinctColours(img); }

class VoicesPictures : public voicestest::Room {
protected:
    // The room drawn off-screen at 1280 x 720, its menu closed so that the model shows whole.
    void OpenDrawn() {
        auto rs = RenderSystem::CreateOffscreen(1280, 720);
        render = rs.get();
        ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
        Engine::instance().addSystem(std::move(rs));
        Open();
        Press(Key::F1);
    }
    RenderSystem* render = nullptr;
};

}  // namespace

TEST_F(VoicesPictures, TheKeysOneTwoThreeAndZeroSwitchFamiliesAndEachIsDrawn) {
    ASSERT_NO_FATAL_FAILURE(OpenDrawn());
    loop.step(10);
    struct Step {
        Key key;
        int family;
        const char* model;
    };
    const Step steps[] = {{Key::Digit1, 1, "Circle"}, {Key::Digit2, 2, "Triangle"}, {Key::Digit3, 3, "All Space"},
                          {Key::Digit0, 0, "Multi"}};
    const char* keep = std::getenv("ZELM_KEEP_RENDERS");
    std::set<std::size_t> pictures;
    for (const Step& s : steps) {
        Press(s.key);
        loop.step(30);
        EXPECT_EQ(V::nDim, s.family);
        EXPECT_EQ(V::modelName, s.model);
        const Bitmap img = render->captureScreen();
        EXPECT_GT(Colours(img), 12) << s.model << ": the note colours show";
        std::size_t hash = 0;
        for (int y = 0; y < img.height; y += 7)
            for (int x = 0; x < img.width; x += 7) hash = hash * 31 + img.at(x, y).r + 7 * img.at(x, y).g;
        pictures.insert(hash);
        if (keep && *keep) img.WritePNG(std::string("voices-family-") + std::to_string(s.family) + ".png");
    }
    EXPECT_EQ(pictures.size(), 4u) << "every family looks different";
}

TEST_F(VoicesPictures, TheChordWalksFollowerOverTheLatticeOfTriples) {
    ASSERT_NO_FATAL_FAILURE(OpenDrawn());
    // Every level of the lattice of triples, in the chromatic scale, and the chord walk on.
    V::KeyClicked("SetGeoMode31");
    V::KeyClicked("SetScale0");
    loop.step(3);
    V::cLevelVisible.fill(true);
    V::applyFilters = true;
    auto* pilot = FindObjectOfType<VoicesAutopilot>();
    pilot->SetActive(true);
    loop.step(60 * 6);
    // The whole lattice in view, its levels side by side: from the front right.
    Camera* cam = Camera::main();
    cam->transform()->setPosition({2.5f, 4.8f, -2.5f});
    cam->transform()->LookAt(Vector3(-3.7f, 4.8f, 3.7f));
    loop.step();
    const Bitmap img = render->captureScreen();
    const Vector3 at = cam->WorldToScreenPoint(VoicesNavigator::Instance->voicesFollowerRoot->transform()->position());
    EXPECT_GT(at.z, 0);
    EXPECT_GT(at.x, 0);
    EXPECT_LT(at.x, 1280);
    EXPECT_GT(at.y, 0);
    EXPECT_LT(at.y, 720);
    EXPECT_GT(Colours(img), 12);
    if (const char* keep = std::getenv("ZELM_KEEP_RENDERS"); keep && *keep) img.WritePNG("voices-follower.png");
}
