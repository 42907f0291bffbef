#pragma once
// Developer diagnostics that write to the log: what a mouse click hits (F9 switches it),
// a plain click probe, and a canvas's set-up (F5 repeats its state).
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/keys.hpp"

namespace engine::ui {
class Canvas;
class GraphicRaycaster;
}  // namespace engine::ui

namespace museum {

class RaycastDebugger : public engine::Component {
public:
    engine::Key toggleKey = engine::Key::F9;      // "Debug Settings"; kept for the scene
    engine::Key toggleKeyNew = engine::Key::F9;   // the input system's key matching toggleKey
    bool isDebugging = true;

    // Logs what the interface and the physics see under the mouse.
    void DebugClick();
    // The names from the root of the hierarchy down to `t`, joined by "/".
    static std::string GetFullPath(const engine::Transform* t);

    void Update() override;
};

class ClickTester : public engine::Component {
public:
    void Update() override;
};

class CanvasDebug : public engine::Component {
public:
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::GraphicRaycaster> raycaster;

    void Start() override;
    void Update() override;
};

}  // namespace museum
