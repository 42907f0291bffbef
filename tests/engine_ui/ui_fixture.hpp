/*
 * Sets up a small UI scene and plays mouse input against it, one frame at a time. UiTest prepares
 * the screen, input and UI before each test, Start builds the scene and runs its first frame, and
 * ClickAt sends a whole click. MakeWorldPanel supplies the camera and canvas, Child fills the
 * canvas, and ScreenCenter turns an object into the point that ClickAt takes. ScreenCenter goes
 * through the main camera, so a camera must exist first. Recorder and ReleaseWatcher sit on
 * objects and note the events that arrive.
 */
#pragma once
// A small world-space panel in front of the main camera, driven by scripted mouse input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace uitest {

using namespace engine;
using namespace engine::ui;

// Records the events an object receives, by name.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Not owned, and may stay null: names are then dropped, but `clickCount` is still kept.
    // Recorders that share one log write to it in order of arrival, with entries such as
    // "Button:click".
    std::vector<std::string>* log = nullptr;
    int clickCount = 0;
    void put(const std::string& what) {
        if (log) log->push_back(gameObject()->name() + ":" + what);
    }
    void OnPointerEnter(PointerEventData&) override { put("enter"); }
    void OnPointerExit(PointerEventData&) override { put("exit"); }
    void OnPointerDown(PointerEventData&) override { put("down"); }
    void OnPointerUp(PointerEventData&) override { put("up"); }
    void OnPointerClick(PointerEventData& e) override {
        clickCount = e.clickCount;
        put("click");
    }
    void OnBeginDrag(PointerEventData&) override { put("begindrag"); }
    void OnDrag(PointerEventData&) override { put("drag"); }
    void OnEndDrag(PointerEventData&) override { put("enddrag"); }
};

// Only the release events, as a component beside a slider would take them.
class ReleaseWatcher : public Component, public IPointerUpHandler, public IEndDragHandler {
public:
    // One entry for each release event, so a gesture that raises both pointer-up and end-drag adds
    // two. An entry is the slider's value at that moment, or -1 when no slider is set.
    std::vector<float> releases;
    Ref<Slider> slider;
    void OnPointerUp(PointerEventData&) override { releases.push_back(slider ? slider->value() : -1); }
    void OnEndDrag(PointerEventData&) override { releases.push_back(slider ? slider->value() : -1); }
};

inline GameObject* Child(const std::string& name, Transform* parent, Vector2 size, Vector2 pos = {0, 0}) {
    GameObject* go = CreateUIObject(name, parent);
    auto* r = RectTransform::Of(go);
    r->setSizeDelta(size);
    r->setAnchoredPosition(pos);
    return go;
}

// Plain pointers to components that belong to the scene's objects; they are of no use once those
// objects are destroyed.
struct Panel {
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
};

// A main camera at z = -10 looking along +z, and a 400 × 300 world-space canvas at the
// origin, 0.01 world units a canvas unit.
inline Panel MakeWorldPanel() {
    Panel p;
    GameObject* cam = GameObject::Create("Main Camera");
    // Camera::main() finds the camera by this tag, and ScreenCenter depends on it.
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 0, -10});
    p.camera = cam->AddComponent<Camera>();
    GameObject* cv = CreateUIObject("Canvas");
    p.canvas = cv->AddComponent<Canvas>();
    p.canvas->renderMode = RenderMode::WorldSpace;
    RectTransform::Of(cv)->setSizeDelta({400, 300});
    // At this scale the canvas measures 4 × 3 world units, seen from 10 units away.
    cv->transform()->setLocalScale({0.01f, 0.01f, 0.01f});
    p.raycaster = cv->AddComponent<GraphicRaycaster>();
    return p;
}

// The screen point of an object's rectangle centre through the main camera.
inline Vector2 ScreenCenter(GameObject* go) {
    auto* r = RectTransform::Of(go);
    auto c = r->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their average is the centre even when the
    // rectangle is turned.
    Vector3 mid = (c[0] + c[2]) * 0.5f;
    Vector3 s = Camera::main()->WorldToScreenPoint(mid);
    return {s.x, s.y};
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed size keeps screen points the same from run to run.
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
    }
    void Start(SceneBuilder build) {
        loop.start({{"S", std::move(build)}});
        loop.step();
    }
    void ClickAt(Vector2 p) {
        // Each action gets a frame of its own, so the pointer is already over the object when the
        // press comes, and press and release are seen apart. A click takes three frames, 0.05 s.
        ScriptedInput::MouseMove(p);
        loop.step();
        ScriptedInput::MouseDown(MouseButton::Left);
        loop.step();
        ScriptedInput::MouseUp(MouseButton::Left);
        loop.step();
    }
    TestLoop loop{1.0f / 60};
};

}  // namespace uitest
