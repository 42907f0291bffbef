#pragma once
// Off-screen drawing for tests: an EGL renderer in the frame loop, a main camera, and
// pixel probes of what it drew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderers.hpp"

namespace rendertest {

using namespace engine;

inline constexpr int kW = 320, kH = 180;

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // No shader cache thread writing files while the test process exits.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        RenderSettings::Reset();
        auto rs = RenderSystem::CreateOffscreen(kW, kH);
        render = rs.get();
        ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
        Engine::instance().addSystem(std::move(rs));
        loop.start({{"S", nullptr}});
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        camera->gameObject()->setTag("MainCamera");
        camera->transform()->setPosition({0, 0, -5});
    }
    // One frame, then what the screen shows.
    Bitmap frame() {
        loop.step();
        return render->captureScreen();
    }
    // Keeps the picture beside the test binary, to look at.
    static void keep(const Bitmap& img, const std::string& name) {
        if (std::getenv("ZELM_KEEP_RENDERS")) img.WritePNG(name + ".png");
    }
    static std::shared_ptr<Material> unlit(const Color& c) {
        auto m = std::make_shared<Material>("Unlit/Color");
        m->setColor(c);
        return m;
    }
    static void skyColor(const Color& c) {
        auto sky = std::make_shared<Material>("Skybox/Solid");
        sky->setColor(c);
        RenderSettings::setSkybox(sky);
    }
    TestLoop loop;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
};

inline bool Near(Color32 a, Color32 b, int tol = 8) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline ::testing::AssertionResult PixelIs(const Bitmap& img, int x, int y, Color32 want, int tol = 8) {
    Color32 got = img.at(x, y);
    if (Near(got, want, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(got.r) << ", " << int(got.g)
                                         << ", " << int(got.b) << "), want (" << int(want.r) << ", " << int(want.g)
                                         << ", " << int(want.b) << ")";
}

}  // namespace rendertest
