// The panel scale for the mode, and the developer diagnostics of clicks and canvases.
#include <gtest/gtest.h>

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/xr/scripted_xr.hpp"
#include "engine_ui/ui_fixture.hpp"
#include "frame/install.hpp"
#include "frame/diagnostics/debug_tools.hpp"
#include "frame/mode/gui_scale_manager.hpp"

using namespace engine;
using namespace museum;

namespace {
// Three world-space canvases (one keeps its scale), one inactive, and an overlay.
void PanelsScene(Scene&) {
    // Builds one world-space canvas object. It is deactivated after the canvas is added, so an
    // inactive panel still carries a complete canvas.
    auto world = [](const char* name, bool active) {
        GameObject* go = ui::CreateUIObject(name);
        go->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::WorldSpace;
        go->SetActive(active);
        return go;
    };
    world("Panel", true);
    world("Hidden", false);
    GameObject* fixed = world("Fixed", true);
    fixed->setTag("FixedScaleGui");
    fixed->transform()->setLocalScale({0.5f, 0.5f, 0.5f});
    // This canvas keeps its default render mode, so the manager must leave its scale at 1.
    ui::CreateUIObject("Overlay")->AddComponent<ui::Canvas>();
}

// The plain scale of a named object. The search has to include inactive objects, because "Hidden"
// is one of the panels checked.
Vector3 ScaleOf(const char* name) { return GameObject::FindIncludingInactive(name)->transform()->localScale(); }
}  // namespace

TEST(GUIScaleManager, WorldPanelsTakeTheModesScaleAtEachSceneLoad) {
    TestLoop loop;
    LogCapture log;
    // Installing comes before the start, so the manager already exists for the first scene load
    // and can scale its panels.
    museum::InstallFrame();
    loop.start({{"A", PanelsScene}, {"B", PanelsScene}});
    ASSERT_NE(GUIScaleManager::Instance, nullptr);
    EXPECT_EQ(GUIScaleManager::Instance->gameObject()->name(), "GUIScaleManager (auto)");
    EXPECT_EQ(ScaleOf("Panel"), Vector3(0.02f));
    EXPECT_EQ(ScaleOf("Hidden"), Vector3(0.02f));
    EXPECT_EQ(ScaleOf("Fixed"), Vector3(0.5f));
    EXPECT_EQ(ScaleOf("Overlay"), Vector3(1.0f));
    EXPECT_TRUE(log.contains("GUIScaleManager: Applied (0.02, 0.02, 0.02) to Panel in A"));
    // Two messages for four canvases: Panel and Hidden are scaled, while the tagged panel and the
    // overlay are passed over.
    EXPECT_EQ(log.count("GUIScaleManager: Applied"), 2);

    // The headset comes up after the load: the panels keep their scale until the next load.
    xr::ScriptedXR::SetDisplayRunning(true);
    loop.step(2);
    EXPECT_EQ(ScaleOf("Panel"), Vector3(0.02f));
    // The second scene builds fresh panels, and the running display now selects 0.03 instead of
    // 0.02. The tagged panel keeps its 0.5 in this mode too.
    SceneManager::LoadScene(1);
    loop.step();
    EXPECT_EQ(ScaleOf("Panel"), Vector3(0.03f));
    EXPECT_EQ(ScaleOf("Fixed"), Vector3(0.5f));
    EXPECT_TRUE(log.contains("GUIScaleManager: Applied (0.03, 0.03, 0.03) to Hidden in B"));

    // A second manager removes only itself; the first stays in charge.
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<GUIScaleManager>();
    // The surplus component is gone after one step. Its object must survive, since it may carry
    // other components.
    loop.step();
    EXPECT_TRUE(other->alive());
    EXPECT_EQ(other->GetComponent<GUIScaleManager>(), nullptr);
    EXPECT_EQ(GUIScaleManager::Instance->gameObject()->name(), "GUIScaleManager (auto)");
}

namespace {
// A world panel with one button, a wall behind it and the three diagnostic components. The two
// pointers are null until Build has started the scene.
struct ClickScene : uitest::UiTest {
    GameObject* button = nullptr;
    ui::Canvas* canvas = nullptr;
    void Build() {
        Start([this](Scene&) {
            uitest::Panel p = uitest::MakeWorldPanel();
            canvas = p.canvas;
            button = uitest::Child("Button", p.canvas->transform(), {160, 40}, {50, 60});
            button->AddComponent<ui::Image>();
            button->AddComponent<ui::Button>();
            GameObject* room = GameObject::Create("Room");
            GameObject* wall = GameObject::Create("Wall", room->transform());
            // The wall is 1 deep and centred at z = 5, so its front face lies at z = 4.5 and
            // reaches 3 to each side. The click at (2.6, -2.5, 4.5) relies on these numbers.
            wall->transform()->setPosition({0, 0, 5});
            wall->AddComponent<BoxCollider>()->setSize({6, 6, 1});
            GameObject::Create("Debug")->AddComponent<RaycastDebugger>();
            GameObject::Create("Clicks")->AddComponent<ClickTester>();
            canvas->gameObject()->AddComponent<CanvasDebug>();
        });
    }
};
}  // namespace

TEST_F(ClickScene, ClicksAreReportedWithWhatTheInterfaceAndThePhysicsHit) {
    LogCapture log;
    Build();
    EXPECT_EQ(RaycastDebugger::GetFullPath(button->transform()), "Canvas/Button");

    ClickAt(uitest::ScreenCenter(button));
    // The following messages are read relative to this index, so the test stops if the headline is
    // missing.
    int at = log.indexOf("=== CLICK DETECTED at (");
    ASSERT_GE(at, 0);
    EXPECT_EQ(log.messages()[at + 1], "UI Raycast hits: 1");
    EXPECT_EQ(log.messages()[at + 2], "  [0] Canvas/Button - Layer: UI (IS A BUTTON)");
    // Finding the text at position 0 means "starts with"; the distance at the end of the line is
    // left open. The physics hit is reported although the button was hit as well.
    EXPECT_EQ(log.messages()[at + 3].rfind("Physics Raycast hit: Room/Wall at distance ", 0), 0u);
    EXPECT_TRUE(log.contains("Click on UI - skipping physics raycast"));

    // Beside the panel, onto the wall; then into empty space.
    Vector3 onWall = Camera::main()->WorldToScreenPoint({2.6f, -2.5f, 4.5f});
    log.clear();
    ClickAt({onWall.x, onWall.y});
    // The third message ends in a distance, so it is compared with itself here and its beginning
    // is checked separately. The rest must match exactly, in this order.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  Format("=== CLICK DETECTED at {0} ===", Vector2(onWall.x, onWall.y)),
                                  "UI Raycast hits: 0", log.messages()[2], "Raycast hit: Wall"}));
    EXPECT_EQ(log.messages()[2].rfind("Physics Raycast hit: Room/Wall", 0), 0u);
    log.clear();
    ClickAt({5, 5});
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"=== CLICK DETECTED at (5.00, 5.00) ===",
                                                        "UI Raycast hits: 0", "Physics Raycast hit nothing"}));

    // F9 switches the report off (it starts on); the click probe goes on.
    log.clear();
    ScriptedInput::KeyDown(Key::F9);
    loop.step();
    ScriptedInput::KeyUp(Key::F9);
    ClickAt({onWall.x, onWall.y});
    // The first message comes from the key and the second from the click. The report's own lines
    // are gone, while the probe still names the wall.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Raycast Debugging: OFF", "Raycast hit: Wall"}));
}

TEST_F(ClickScene, WithoutEventSystemOrCameraTheReportsSkipTheirPart) {
    Build();
    // Both objects are removed after the scene has started, so the components have to notice at
    // the click that they are gone. The interface part needs the event system, the physics part
    // and the probe need the camera.
    DestroyImmediate(ui::EventSystem::current()->gameObject());
    DestroyImmediate(Camera::main()->gameObject());
    LogCapture log;
    ClickAt({5, 5});
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"=== CLICK DETECTED at (5.00, 5.00) ==="}));
}

TEST_F(ClickScene, CanvasReportAtStartAndOnF5) {
    // The capture has to exist before Build, because the canvas report is written while the scene
    // starts.
    LogCapture log;
    Build();
    const char* lines[] = {"=== Canvas Debug ===",
                           "Canvas enabled: True",
                           "Render Mode: WorldSpace",
                           "Event Camera: Main Camera",
                           "Sorting Layer: Default",
                           "Sorting Order: 0",
                           "Additional Shader Channels: None",
                           "Raycaster enabled: True",
                           "Raycaster ignore reversed: True",
                           "GameObject active: True"};
    int at = log.indexOf(lines[0]);
    ASSERT_GE(at, 0);
    // The nine lines after the headline must follow it directly and in order. The layer line comes
    // tenth and is checked by its beginning alone.
    for (int i = 1; i < static_cast<int>(std::size(lines)); ++i) EXPECT_EQ(log.messages()[at + i], lines[i]);
    EXPECT_EQ(log.messages()[at + 10].rfind("GameObject layer: ", 0), 0u);

    log.clear();
    ScriptedInput::KeyDown(Key::F5);
    loop.step();
    // F5 writes its own two lines, not the start report again.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Canvas active in hierarchy: True", "Canvas camera: None"}));
}
