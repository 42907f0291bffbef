// A process that ends without the engine's shutdown (a program that only returns from main)
// calls nothing, as its renderer goes, that static destruction already took away.
#include <cstdlib>

#include "engine/ui/canvas.hpp"
#include "render_fixture.hpp"

namespace {

using namespace rendertest;

TEST(RendererShutdown, AProcessEndingWithoutTheEnginesShutdownCallsNoContributorThatIsGone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto rs = RenderSystem::CreateOffscreen(kW, kH);
            if (rs->isNull()) std::exit(2);
            Engine::instance().addSystem(std::move(rs));
            ui::Install();  // the interface's drawing joins the contributors
            auto* loop = new TestLoop;  // never shut down, as a program that only returns
            loop->start({{"S", nullptr}});
            GameObject::Create("Main Camera")->AddComponent<Camera>();
            loop->step();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
