#pragma once
// The museum's input module for the panels. Each step it casts a ray from the registered
// hand pointer (or, in flat mode, through the mouse position), finds the element under it
// and sends enter, exit, press, release, click, drag and scroll events to it. The space key
// is always the trigger; in flat mode the left mouse button is too. With the eye as pointer
// it clicks what is gazed at after a delay. Every press and release is logged.
//
// `EventSystemEnsurer` gives every scene one event system object carrying this module (the
// kit's event system; the engine's plain mouse module on it is switched off). `DragBlocker` swallows drags.
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/event.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/kit/kit_input.hpp"

namespace museum {

class LaserInputModule : public engine::ui::kit::VRInputModuleBase {
public:
    engine::ui::kit::HmdPlatform platform = engine::ui::kit::HmdPlatform::Generic;   // not used here
    engine::Ref<engine::GameObject> currentTarget;
    float currentClickTime = 0;

    static LaserInputModule* instance() { return _instance; }

    void SetController(engine::ui::kit::VRPointer* c) override;
    void RemoveController(engine::ui::kit::VRPointer* c) override;
    engine::ui::kit::VRPointer* controller() const { return controller_.get(); }
    engine::Camera* helperCamera() const { return helperCamera_.get(); }

    void Process() override;
    void SetCanvasCamera();
    void UpdateHelperCamera();
    void CheckTriggerStatus();
    void ProcessLaserPointer();
    void ProcessGazePointer();
    engine::ui::PointerEventData& GetPointerEventData();
    void ProcessPress(engine::ui::PointerEventData& data);
    void ProcessDrag(engine::ui::PointerEventData& data) override;
    void ProcessMove(engine::ui::PointerEventData& data) override;
    void SendUpdateEventToSelectedObject();
    bool TriggerPressedThisFrame() const { return !triggerPressedLastFrame && triggerPressed; }
    bool TriggerReleasedThisFrame() const { return triggerPressedLastFrame && !triggerPressed; }
    bool ShouldStartDrag(float threshold, bool useDragThreshold) const {
        return !useDragThreshold || pressedDistance >= threshold;
    }
    void ActivateModule() override;
    void DeactivateModule() override;
    // Whether the pointer is over an element of a panel (colliders hit do not count), so that
    // scene controls under the mouse leave a press on a panel to the panel.
    bool IsPointerOverGameObject(int pointerId) const override;
    void SetupHmd() {}

    bool triggerPressed = false;
    bool triggerPressedLastFrame = false;
    engine::Vector3 lastRaycastHitPoint{0, 0, 0};
    float pressedDistance = 0;   // degrees the ray has turned since the press

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static inline LaserInputModule* _instance = nullptr;
    engine::Ref<engine::Camera> helperCamera_;
    std::unique_ptr<engine::ui::PointerEventData> pointerEventData_;
    std::vector<engine::ui::RaycastResult> results_;
    engine::ListenerId sceneLoadedId_{};
    bool subscribed_ = false;
    bool duplicate_ = false;
};

// Keeps one event system with a laser module in every scene.
class EventSystemEnsurer : public engine::Component {
public:
    static void EnsureEventSystem();
    static void EnsureEventSystemComponents(engine::GameObject* go);
    void Awake() override;
    void OnDestroy() override;

private:
    engine::ListenerId sceneLoadedId_{};
    bool subscribed_ = false;
};

// Marks an element that handles drags itself, so that a press on it never drags a parent.
class DragBlocker : public engine::Component,
                    public engine::ui::IBeginDragHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IEndDragHandler {
public:
    void OnBeginDrag(engine::ui::PointerEventData&) override {}
    void OnDrag(engine::ui::PointerEventData&) override {}
    void OnEndDrag(engine::ui::PointerEventData&) override {}
};

// Installs the scene-load hook that runs the ensurer for every scene.
void InstallLaserInput();

}  // namespace museum
