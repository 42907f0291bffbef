// The developer overlay: panels' passes through a recording back end, and Dear ImGui off-screen.
#include <cstdlib>
#include <functional>

#include "engine/render/render_system.hpp"
#include "engine/ui/immediate_gui.hpp"
#include "ui_fixture.hpp"

using namespace uitest;

namespace {
// Lets a test supply the panel's pass as a lambda. `draw` must be set before the first frame after
// registering, since calling an empty std::function throws.
struct GuiPanel : DevGuiPanel {
    std::function<void(ImmediateGui&)> draw;
    void OnGUI(ImmediateGui& g) override { draw(g); }
};
}  // namespace

TEST_F(UiTest, OverlayPassRunsEveryPanelOnceAFrameInOrder) {
    Start(nullptr);
    auto rec = std::make_unique<RecordingGui>();
    // The overlay takes ownership of the back end, so a plain pointer is kept to read the recorded
    // calls.
    RecordingGui* gui = rec.get();
    DevOverlay::SetBackend(std::move(rec));
    GuiPanel a, b;
    int toggles = 0;
    a.draw = [&](ImmediateGui& g) {
        g.BeginArea(Rect{10, 10, 300, 130}, true);
        g.Label("XR Force Init");
        if (g.Button("Toggle")) ++toggles;
        g.EndArea();
    };
    b.draw = [&](ImmediateGui& g) {
        g.Box(Rect{400, 10, 200, 50}, "Debug");
        // A panel that takes itself away in its own pass.
        if (g.Button(Rect{400, 70, 80, 30}, "Close")) DevOverlay::Unregister(&b);
    };
    DevOverlay::Register(&a);
    DevOverlay::Register(&b);
    DevOverlay::Register(&a);  // once only
    loop.step();
    EXPECT_EQ(gui->texts(), (std::vector<std::string>{"XR Force Init", "Toggle", "Debug", "Close"}));
    // Six calls but four texts: the area's begin and end are recorded as well. Call 0 is thus the
    // boxed area and call 5 the button with its own rectangle. A second pass for `a` would add
    // four more.
    ASSERT_EQ(gui->calls.size(), 6u);
    EXPECT_EQ(gui->calls[0].rect, (Rect{10, 10, 300, 130}));
    EXPECT_TRUE(gui->calls[0].boxed);
    EXPECT_TRUE(gui->calls[5].placed);

    // Cleared before each frame, so that the texts compared belong to that frame alone.
    gui->calls.clear();
    gui->clicks = {"Toggle", "Close"};
    loop.step();
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(DevOverlay::panelCount(), 1u);
    gui->calls.clear();
    loop.step();
    EXPECT_EQ(toggles, 1) << "a click answers once";
    EXPECT_EQ(gui->texts(), (std::vector<std::string>{"XR Force Init", "Toggle"}));
    // The panels are locals and were registered by address, so `a` has to be taken out before it
    // goes out of scope; `b` removed itself.
    DevOverlay::Unregister(&a);
}

namespace {
// Adds an off-screen renderer to the common fixture, so drawn pixels can be read back.
class ImGuiOverlayTest : public UiTest {
protected:
    static constexpr int kW = 640, kH = 360;
    void SetUp() override {
        UiTest::SetUp();
        auto rs = RenderSystem::CreateOffscreen(kW, kH);
        // Taken before the move below hands the system to the engine. A failed assertion in SetUp
        // keeps the test body from running.
        render = rs.get();
        ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
        Engine::instance().addSystem(std::move(rs));
    }
    RenderSystem* render = nullptr;
};

// Pixels of a region (top-left pixel coordinates) that are not black (the window background is a dark grey).
int Lit(const Bitmap& img, int x0, int y0, int x1, int y1) {
    // The right and bottom bounds are exclusive. One channel above 5 is enough, which lets
    // near-black rounding pass as black.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color32 c = img.at(x, y);
            if (c.r > 5 || c.g > 5 || c.b > 5) ++n;
        }
    return n;
}
}  // namespace

TEST_F(ImGuiOverlayTest, PanelsAreDrawnOverTheViewAndTakeClicks) {
    Start([](Scene&) {
        auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->gameObject()->setTag("MainCamera");
        cam->clearFlags = CameraClearFlags::SolidColor;
        // A black view makes each lit pixel the overlay's own, which the two checks for 0 depend
        // on.
        cam->backgroundColor = Vector4(0, 0, 0, 1);
    });
    DevOverlay::SetBackend(CreateImGuiBackend());
    GuiPanel p;
    int clicks = 0;
    p.draw = [&](ImmediateGui& g) {
        g.BeginArea(Rect{10, 10, 300, 130}, true);
        g.Label("XR Force Init");
        g.Label("Mode: PC");
        g.Button("Toggle");
        g.EndArea();
        if (g.Button(Rect{400, 200, 120, 40}, "Go")) ++clicks;
    };
    DevOverlay::Register(&p);
    loop.step(2);
    Bitmap img = render->captureScreen();
    if (std::getenv("ZELM_KEEP_RENDERS")) img.WritePNG("ui_imgui_overlay.png");
    // At least nine tenths of the 39000 pixels, which leaves room for rounded corners and dark
    // glyph edges.
    EXPECT_GT(Lit(img, 10, 10, 310, 140), 300 * 130 * 9 / 10) << "the boxed area";
    EXPECT_EQ(Lit(img, 320, 10, 390, 140), 0) << "nothing beside it";
    EXPECT_GT(Lit(img, 400, 200, 520, 240), 120 * 40 * 9 / 10) << "the placed button";
    EXPECT_EQ(Lit(img, 0, 150, 390, kH), 0);

    // A click on the button (mouse positions count from the bottom).
    Vector2 at{460, static_cast<float>(kH - 220)};
    ScriptedInput::MouseMove(at);
    loop.step();
    EXPECT_TRUE(DevOverlay::backend()->WantsMouse());
    // Press and release fall in separate frames, because the button reports its click on release
    // after a press that it has seen.
    ScriptedInput::MouseDown(MouseButton::Left);
    loop.step();
    ScriptedInput::MouseUp(MouseButton::Left);
    loop.step();
    EXPECT_EQ(clicks, 1);
    // 20 from the bottom is 340 from the top, outside the area and the button, so the overlay lets
    // go of the mouse.
    ScriptedInput::MouseMove({20, 20});
    loop.step();
    EXPECT_FALSE(DevOverlay::backend()->WantsMouse());
    DevOverlay::Unregister(&p);
}
