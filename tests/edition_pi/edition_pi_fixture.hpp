#pragma once
// The pi edition's camera for its tests: a main camera with the touch viewer, orbiting a pivot
// object, driven by scripted fingers, mouse and wheel on a 1280 × 720 screen.
#include <gtest/gtest.h>

#include "editions/pi/apk_pi_anchor_fly.hpp"
#include "editions/pi/apk_pi_touch_input.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"

namespace pieditiontest {

using namespace engine;
using namespace museum;
namespace SI = engine::ScriptedInput;

class PiCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
    }
    // Builds the camera at `camAt` around a pivot at `pivotAt`; `more` adds to the scene.
    void Start(Vector3 camAt = {0, 5, -10}, Vector3 pivotAt = {0, 5, 0},
               std::function<void()> more = nullptr) {
        loop.start({{"S", [=, this](Scene&) {
                         pivot = GameObject::Create("PiSphere")->transform();
                         pivot->setPosition(pivotAt);
                         GameObject* cam = GameObject::Create("Main Camera");
                         cam->setTag("MainCamera");
                         cam->transform()->setPosition(camAt);
                         cam->AddComponent<Camera>();
                         input = cam->AddComponent<Apk_PiTouchInput>();
                         input->orbitPivot = pivot;
                         if (more) more();
                     }}});
        loop.step();
    }
    Transform* camera() const { return input->transform(); }
    void Drag(int finger, Vector2 from, Vector2 to, int steps = 4) {
        SI::TouchDown(finger, from);
        loop.step();
        for (int i = 1; i <= steps; ++i) {
            SI::TouchMove(finger, from + (to - from) * (float(i) / steps));
            loop.step();
        }
        SI::TouchUp(finger);
        loop.step();
    }
    void Tap(Vector2 at, int finger = 1) {
        SI::TouchDown(finger, at);
        loop.step();
        SI::TouchUp(finger);
        loop.step();
    }

    TestLoop loop{1.0f / 60};
    Transform* pivot = nullptr;
    Apk_PiTouchInput* input = nullptr;
};

}  // namespace pieditiontest
