/*
 * Logs what a left click reaches and how a canvas is set up, without altering the scene.
 * RaycastDebugger reports interface and physics hits for the same click, whereas ClickTester gives
 * up on physics as soon as the pointer is over the interface. CanvasDebug looks up its components
 * once in Start and reads their live state again when its key is pressed.
 */
#include "frame/diagnostics/debug_tools.hpp"

#include <vector>

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/selectable.hpp"

namespace museum {

using namespace engine;

namespace {
// Answers false when there is no mouse, so code that runs after a true result may use
// Mouse::current() in that frame without a check of its own.
bool leftClickThisFrame() {
    auto* m = Mouse::current();
    return m && m->wasPressedThisFrame(MouseButton::Left);
}

// Gives a missing camera a printable name, so callers can pass a null pointer straight in.
std::string cameraName(const Camera* c) { return c ? c->gameObject()->name() : std::string("None"); }
}  // namespace

// ------------------------------------------------------------------ raycast report
std::string RaycastDebugger::GetFullPath(const Transform* t) {
    // Climbs from the object to the root and puts each parent's name in front: "Button", then
    // "Panel/Button", then "Canvas/Panel/Button". A null transform gives an empty path.
    if (!t) return "";
    std::string path = t->gameObject()->name();
    for (const Transform* p = t->parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
    return path;
}

void RaycastDebugger::Update() {
    auto* kb = Keyboard::current();
    // The key is handled before the click, so a click in the same frame already follows the new
    // setting.
    if (kb && kb->wasPressedThisFrame(toggleKeyNew)) {
        isDebugging = !isDebugging;
        Debug::Log(std::string("Raycast Debugging: ") + (isDebugging ? "ON" : "OFF"));
    }
    if (isDebugging && leftClickThisFrame()) DebugClick();
}

void RaycastDebugger::DebugClick() {
    auto* mouse = Mouse::current();
    // This method is public and can be called without a mouse, so it falls back to the origin.
    const Vector2 position = mouse ? mouse->position() : Vector2(0, 0);
    Debug::Log(Format("=== CLICK DETECTED at {0} ===", position));

    // The interface part needs an event system; without one it is skipped.
    if (ui::EventSystem* es = ui::EventSystem::current()) {
        ui::PointerEventData data(es);
        data.position = position;
        std::vector<ui::RaycastResult> hits;
        es->RaycastAll(data, hits);
        Debug::Log(Format("UI Raycast hits: {0}", static_cast<int>(hits.size())));
        // The number logged is the hit's place in the result list, so a skipped entry leaves a gap
        // in the numbering.
        for (std::size_t i = 0; i < hits.size(); ++i) {
            GameObject* go = hits[i].gameObject.get();
            if (!go) continue;
            // Looks at the hit object alone: a label inside a button is listed without the mark,
            // even though its parent is a button.
            bool isButton = go->GetComponent<ui::Button>() != nullptr;
            Debug::Log(Format("  [{0}] {1} - Layer: {2}{3}", static_cast<int>(i), GetFullPath(go->transform()),
                              LayerMask::LayerToName(go->layer()), isButton ? " (IS A BUTTON)" : ""));
        }
    }

    // The physics part needs a main camera; without one it is skipped.
    if (Camera* cam = Camera::main()) {
        RaycastHit hit;
        // The ray starts from the same screen position as the interface part, so both reports
        // describe one click.
        if (Physics::Raycast(cam->ScreenPointToRay(position), hit))
            Debug::Log(Format("Physics Raycast hit: {0} at distance {1}", GetFullPath(hit.transform()), hit.distance));
        else
            Debug::Log("Physics Raycast hit nothing");
    }
}

// ------------------------------------------------------------------ click probe
void ClickTester::Update() {
    if (!leftClickThisFrame()) return;
    ui::EventSystem* es = ui::EventSystem::current();
    // Without an event system no interface can claim the click, and the physics ray is cast
    // regardless.
    if (es && es->IsPointerOverGameObject()) {
        Debug::Log("Click on UI - skipping physics raycast");
        return;
    }
    Camera* cam = Camera::main();
    if (!cam) return;
    RaycastHit hit;
    if (Physics::Raycast(cam->ScreenPointToRay(Mouse::current()->position()), hit))
        Debug::Log("Raycast hit: " + hit.gameObject()->name());
}

// ------------------------------------------------------------------ canvas report
void CanvasDebug::Start() {
    // Kept for Update, which would otherwise search for the canvas at each key press.
    canvas = GetComponent<ui::Canvas>();
    raycaster = GetComponent<ui::GraphicRaycaster>();
    Debug::Log("=== Canvas Debug ===");
    // Canvas and raycaster are reported separately, so a missing one costs a warning and the rest
    // still prints.
    if (ui::Canvas* c = canvas.get()) {
        Debug::Log(Format("Canvas enabled: {0}", c->enabled()));
        Debug::Log(Format("Render Mode: {0}", c->renderMode));
        Debug::Log(Format("Event Camera: {0}", cameraName(c->eventCamera())));
        Debug::Log("Sorting Layer: " + c->sortingLayerName());
        Debug::Log(Format("Sorting Order: {0}", c->sortingOrder));
        Debug::Log(Format("Additional Shader Channels: {0}", c->additionalShaderChannels));
    } else {
        Debug::LogWarning("[CanvasDebug] No canvas on " + gameObject()->name() + ".");
    }
    if (ui::GraphicRaycaster* r = raycaster.get()) {
        Debug::Log(Format("Raycaster enabled: {0}", r->enabled()));
        Debug::Log(Format("Raycaster ignore reversed: {0}", r->ignoreReversedGraphics));
    } else {
        Debug::LogWarning("[CanvasDebug] No graphic raycaster on " + gameObject()->name() + ".");
    }
    Debug::Log(Format("GameObject active: {0}", gameObject()->activeInHierarchy()));
    Debug::Log(Format("GameObject layer: {0}", gameObject()->layer()));
}

void CanvasDebug::Update() {
    auto* kb = Keyboard::current();
    if (!kb || !kb->wasPressedThisFrame(Key::F5)) return;
    ui::Canvas* c = canvas.get();
    // A missing canvas reads as false here and as "None" on the next line, so the key always gives
    // an answer when pressed.
    Debug::Log(Format("Canvas active in hierarchy: {0}", c && c->isActiveAndEnabled()));
    Debug::Log(Format("Canvas camera: {0}", cameraName(c ? c->worldCamera.get() : nullptr)));
}

}  // namespace museum
