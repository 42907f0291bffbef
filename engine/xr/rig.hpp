#pragma once
// Scene pieces of the headset rig: its origin with the camera's floor offset, the
// action assets and the rig's action managers that list them, the far-pointing laser
// interactors of the hands and the objects they can select.
#include <string>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/camera.hpp"

namespace engine::xr {

// A set of named input actions; enabled sets listen to their bindings.
class InputActionAsset : public ScriptableObject {
public:
    std::vector<std::string> actionNames;
    bool enabled() const { return enabled_; }
    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }
    // Every loaded asset (Assets::Get made them).
    static std::vector<InputActionAsset*> All() { return Assets::FindAll<InputActionAsset>(); }

private:
    bool enabled_ = false;
};

// The rig's component that lists the action assets it uses.
class InputActionManager : public Component {
public:
    std::vector<InputActionAsset*> actionAssets;
};

// The root of the rig: where tracking space sits in the world.
class XROrigin : public Component {
public:
    Ref<GameObject> cameraFloorOffsetObject;   // lifts the camera to eye height
    Ref<Camera> camera;
    float cameraYOffset = 1.36144f;
};

enum class InteractorHandedness { None, Left, Right };

class XRInteractable;

// A far-pointing laser of a hand controller.
class XRRayInteractor : public Component {
public:
    InteractorHandedness handedness = InteractorHandedness::None;
    Ref<Transform> rayOriginTransform;   // where the laser curve starts; own transform when unset
    Transform* rayOrigin() const;
    // Every enabled interactor on an active object, in scene order.
    static std::vector<XRRayInteractor*> ActiveInteractors();
};

struct SelectEventArgs {
    XRRayInteractor* interactor = nullptr;
    XRInteractable* interactable = nullptr;
};

// An object a laser can select (the controller's trigger while it points at it).
class XRInteractable : public Component {
public:
    Event<SelectEventArgs> selectEntered;
    Event<SelectEventArgs> selectExited;
    bool isSelected() const { return selected_; }
    // What the runtime does when a controller selects or lets go (scripts call it too).
    void Select(XRRayInteractor* by);
    void Deselect();

private:
    Ref<XRRayInteractor> selectedBy_;
    bool selected_ = false;
};

}  // namespace engine::xr
