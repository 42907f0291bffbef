/*
 * Drives scripted mouse input through the main camera and checks which mouse callbacks reach
 * components on colliders, and in what order. Each callback appends a line to the shared g_log.
 * The test queues input, steps the loop so that it is handled, then compares the whole log, so an
 * extra or misplaced event fails as surely as a missing one.
 */
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "physics_fixture.hpp"

using namespace engine;
using namespace physics_test;

namespace {

std::vector<std::string> g_log;

// Prefixes each event with the object's name, so one log shows the order across several objects.
struct Clickable : Component, MouseEvents {
    void OnMouseEnter() override { g_log.push_back(name() + " enter"); }
    void OnMouseExit() override { g_log.push_back(name() + " exit"); }
    void OnMouseDown() override { g_log.push_back(name() + " down"); }
    void OnMouseDrag() override { g_log.push_back(name() + " drag"); }
    void OnMouseUp() override { g_log.push_back(name() + " up"); }
    void OnMouseUpAsButton() override { g_log.push_back(name() + " click"); }
};

}  // namespace

using MouseOnColliders = PhysicsTest;

TEST_F(MouseOnColliders, PressDragAndReleaseOnAColliderThroughTheMainCamera) {
    InputDevices::Install();
    GameObject* eye = GameObject::Create("Main Camera");
    eye->setTag("MainCamera");
    eye->AddComponent<Camera>();
    box("Key", {0, 0, 5}, {1, 1, 1})->gameObject()->AddComponent<Clickable>();
    auto* hidden = box("Behind a trigger", {3, 0, 5}, {1, 1, 1});
    hidden->gameObject()->AddComponent<Clickable>();
    box("Veil", {3, 0, 3}, {2, 2, 0.1f})->setIsTrigger(true);   // rays pass through it

    Vector2 centre(Screen::width() / 2.0f, Screen::height() / 2.0f);
    // A corner pixel, away from both clickable boxes.
    Vector2 away(1, 1);
    ScriptedInput::MouseMove(centre);
    loop.step(1);
    ScriptedInput::MouseDown(MouseButton::Left);
    loop.step(1);
    loop.step(2);   // held: dragged twice
    ScriptedInput::MouseMove(away);
    loop.step(1);   // dragged off it
    ScriptedInput::MouseUp(MouseButton::Left);
    loop.step(1);   // released elsewhere: up, no click
    // The press keeps its target: after the cursor leaves, Key still gets a drag and the final up.
    // The press frame itself logs no drag.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Key enter", "Key down", "Key drag", "Key drag", "Key exit",
                                               "Key drag", "Key up"}));

    g_log.clear();
    // Move and press fall in the same frame, so enter must come before down. The release follows
    // with no held frame between, hence no drag, and a click because it lands on the pressed
    // object.
    ScriptedInput::MouseMove(centre);
    ScriptedInput::MouseDown(MouseButton::Left);
    loop.step(1);
    ScriptedInput::MouseUp(MouseButton::Left);
    loop.step(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Key enter", "Key down", "Key up", "Key click"}));

    // Through the trigger onto the box behind it.
    g_log.clear();
    // Only x and y of the projected point serve as the cursor position. The cursor was last on
    // Key, so its exit is logged before the next enter.
    Vector3 s = eye->GetComponent<Camera>()->WorldToScreenPoint({3, 0, 5});
    ScriptedInput::MouseMove({s.x, s.y});
    ScriptedInput::MouseDown(MouseButton::Left);
    loop.step(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Key exit", "Behind a trigger enter", "Behind a trigger down"}));
}
