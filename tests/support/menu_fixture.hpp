#pragma once
// A scene with the visitor's rig and a room menu, driven by scripted keys and mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/rig/player_rig.hpp"

namespace paneltest {

using namespace engine;
using namespace museum;

// The screen point of an object's rectangle centre, through the camera its canvas draws with.
inline Vector2 ScreenCenter(GameObject* go) {
    auto* r = ui::RectTransform::Of(go);
    auto c = r->GetWorldCorners();
    const Vector3 mid = (c[0] + c[2]) * 0.5f;
    const Vector3 s = Camera::main()->WorldToScreenPoint(mid);
    return {s.x, s.y};
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
    }
    // Scenes named as in the museum's list; the menu is built in each.
    void Start(int first = 0, std::vector<std::string> names = {"0Main"}, bool attached = true) {
        Vodavi::guiAttached = attached;
        std::vector<SceneEntry> scenes;
        for (auto& n : names)
            scenes.push_back({n, [this](Scene&) {
                                  CreatePlayerRig();
                                  menu = BuildRoomMenu();
                              }});
        loop.start(scenes, first);
        loop.step(4);   // the toggler's opening waits a few frames
    }
    void ClickAt(Vector2 p) {
        ScriptedInput::MouseMove(p);
        loop.step();
        ScriptedInput::MouseDown(MouseButton::Left);
        loop.step();
        ScriptedInput::MouseUp(MouseButton::Left);
        loop.step();
    }
    void Click(GameObject* go) { ClickAt(ScreenCenter(go)); }
    GameObject* At(const std::string& path) {
        Transform* t = menu.canvasObject->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    GameObject* Page(const std::string& name) { return menu.contents->transform()->Find(name)->gameObject(); }
    void HoldKey(Key k, float seconds) {
        ScriptedInput::KeyDown(k);
        loop.runFor(seconds);
        ScriptedInput::KeyUp(k);
        loop.step();
    }

    TestLoop loop{1.0f / 60};
    RoomMenu menu;
};

}  // namespace paneltest
