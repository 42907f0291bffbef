// The room's two pitch-class rings under the mouse: the scale ring of the Filter tab picks the
// root; a click on the menu's state ring changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "rooms/orbifold/orbifold_scene.hpp"
#include "support/room_scenes.hpp"
#include "frame/laser/laser_input_module.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/orbifold/orbifold_gui.hpp"
#include "rooms/orbifold/orbifold_panel_buttons.hpp"

using namespace museum;
using namespace engine;

TEST(OrbifoldSceneRings, TheScaleRingPicksTheRootAndTheStateRingDoesNot) {
    // The process id keeps parallel runs apart, and the folder is emptied before the room loads so
    // that nothing saved earlier can change its start.
    const auto dir = std::filesystem::temp_directory_path() / ("zelm-orbifold-rings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Application::setPersistentDataPath(dir.string());
    Screen::setSize(1280, 720);
    InputDevices::Install();
    ui::Install();
    InstallLaserInput();
    Vodavi::guiAttached = true;
    TestLoop loop(1.0f / 60);
    roomtest::InstallRoom(1, "1Orbifold", museum::BuildOrbifoldScene);
    loop.start(1);
    loop.step(5);
    auto* gui = FindObjectOfType<OrbifoldGUI>();
    ASSERT_NE(gui, nullptr);
    // Clicks a world point through the main camera. Move, press and release each get a frame of
    // their own, so the pointer already rests on the target when the button goes down, and the
    // press is seen before the release.
    auto press = [&](Vector3 world) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        ScriptedInput::MouseMove({s.x, s.y});
        loop.step();
        ScriptedInput::MouseDown(MouseButton::Left);
        loop.step();
        ScriptedInput::MouseUp(MouseButton::Left);
        loop.step();
    };
    // Corners 0 and 2 lie opposite each other, so their mean is the middle of the rectangle.
    auto centre = [](GameObject* go) {
        auto c = ui::RectTransform::Of(go)->GetWorldCorners();
        return (c[0] + c[2]) * 0.5f;
    };
    press(centre(gui->transform()->Find("TabList/Filter")->gameObject()));
    Orbifold::ScaleTypeButton* diatonic = nullptr;
    for (auto* b : FindObjectsOfType<Orbifold::ScaleTypeButton>())
        if (b->scaleType == ScaleType::Diatonic) diatonic = b;
    ASSERT_NE(diatonic, nullptr);
    // A diatonic scale has twelve distinct transpositions, so the root slider can hold the 7
    // clicked below; an octatonic one would stop at 2.
    press(centre(diatonic->gameObject()));
    ASSERT_EQ(gui->_currentScaleType, ScaleType::Diatonic);
    ASSERT_TRUE(diatonic->IsOn());

    // Pitch class 7 is seven semitones above C, hence the name G.
    GameObject* scaleBall = gui->miniOstrel->GetColorBall(7);
    ASSERT_NE(scaleBall, nullptr);
    press(scaleBall->transform()->position());
    EXPECT_EQ(gui->sldRoot->value(), 7);
    EXPECT_EQ(gui->txtRootName->text, "G");

    // Ball 5 differs from the root already chosen, so a click that wrongly reached the slider
    // would show as 5.
    GameObject* stateBall = gui->miniOstrelState->GetColorBall(5);
    ASSERT_NE(stateBall, nullptr);
    press(stateBall->transform()->position());
    EXPECT_EQ(gui->sldRoot->value(), 7);
}
