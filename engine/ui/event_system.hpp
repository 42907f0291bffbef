#pragma once
// The event system of the interface: raycasters find what is under a pointer, input
// modules turn a pointer's state into events (enter, exit, down, up, click, drags,
// drop, scroll, selection), and ExecuteEvents delivers each event to the handlers on an
// object, or to the first object up its hierarchy that has one.
//
// One event system is current (the first enabled one). Each frame its Update steps the
// input modules on its object: the first that wants to be active processes the frame.
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/component_index.hpp"

namespace engine {
class Camera;
}

namespace engine::ui {

class BaseRaycaster;
class BaseInputModule;
class EventSystem;

enum class InputButton { Left = 0, Right = 1, Middle = 2 };
std::string EnumName(InputButton b);

// One hit of a raycaster.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0;
    float index = 0;          // order within its raycaster's results
    int depth = 0;            // drawing order within its canvas (higher is in front)
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition{0, 0, 0};
    Vector3 worldNormal{0, 0, 0};
    Vector2 screenPosition{0, 0};
    int displayIndex = 0;

    bool isValid() const { return gameObject && module; }
    void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* es) : eventSystem_(es) {}
    virtual ~BaseEventData() = default;
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    EventSystem* eventSystem() const { return eventSystem_; }
    BaseInputModule* currentInputModule() const;
    GameObject* selectedObject() const;
    void setSelectedObject(GameObject* go);

private:
    EventSystem* eventSystem_;
    bool used_ = false;
};

// The state of one pointer (a mouse button, a finger, a laser) as the events see it.
class PointerEventData : public BaseEventData {
public:
    enum class FramePressState { Pressed, Released, PressedAndReleased, NotChanged };
    using BaseEventData::BaseEventData;

    Ref<GameObject> pointerEnter;       // the object the pointer is over (entered)
    Ref<GameObject> rawPointerPress;    // the object under the pointer at the press
    Ref<GameObject> pointerDrag;        // the drag handler found at the press
    Ref<GameObject> pointerClick;       // the click handler found at the press
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;   // objects that received enter and not yet exit
    bool eligibleForClick = false;
    int pointerId = -1;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    float clickTime = 0;                // unscaled time of the last press
    int clickCount = 0;
    Vector2 scrollDelta{0, 0};
    bool useDragThreshold = true;
    bool dragging = false;
    InputButton button = InputButton::Left;

    // The object that took the press; setting another keeps the previous as lastPress.
    GameObject* pointerPress() const { return pointerPress_.get(); }
    void setPointerPress(GameObject* go) {
        if (pointerPress_.get() == go) return;
        lastPress_ = pointerPress_;
        pointerPress_ = go;
    }
    GameObject* lastPress() const { return lastPress_.get(); }

    // The cameras of the raycasters that found the entered and the pressed objects.
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;
    bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0.0f; }
    bool IsScrolling() const { return scrollDelta.x * scrollDelta.x + scrollDelta.y * scrollDelta.y > 0.0f; }

private:
    Ref<GameObject> pointerPress_, lastPress_;
};

// Handlers: components that implement one of these receive that event.
struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler { virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler : virtual IEventSystemHandler { virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IPointerDownHandler : virtual IEventSystemHandler { virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler : virtual IEventSystemHandler { virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler : virtual IEventSystemHandler { virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler { virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler : virtual IEventSystemHandler { virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler : virtual IEventSystemHandler { virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IDropHandler : virtual IEventSystemHandler { virtual void OnDrop(PointerEventData& e) = 0; };
struct IScrollHandler : virtual IEventSystemHandler { virtual void OnScroll(PointerEventData& e) = 0; };
struct IUpdateSelectedHandler : virtual IEventSystemHandler { virtual void OnUpdateSelected(BaseEventData& e) = 0; };
struct ISelectHandler : virtual IEventSystemHandler { virtual void OnSelect(BaseEventData& e) = 0; };
struct IDeselectHandler : virtual IEventSystemHandler { virtual void OnDeselect(BaseEventData& e) = 0; };
struct ISubmitHandler : virtual IEventSystemHandler { virtual void OnSubmit(BaseEventData& e) = 0; };
struct ICancelHandler : virtual IEventSystemHandler { virtual void OnCancel(BaseEventData& e) = 0; };

// Delivery of events. `fn` names the handler method: &IPointerClickHandler::OnPointerClick.
namespace ExecuteEvents {
namespace detail {
bool receives(const Component* c);
void reportFailure(const Component* c, const char* what);
}  // namespace detail

// Handlers of type H on the object itself (enabled components on an active object).
template <class H>
std::vector<H*> Handlers(const GameObject* go) {
    std::vector<H*> out;
    if (!go || !go->activeInHierarchy()) return out;
    for (auto& c : go->components())
        if (detail::receives(c.get()))
            if (auto* h = dynamic_cast<H*>(c.get())) out.push_back(h);
    return out;
}

template <class H>
bool CanHandleEvent(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (auto& c : go->components())
        if (detail::receives(c.get()) && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// Sends the event to every handler on `target`; true when there was one.
template <class H, class P, class D>
bool Execute(GameObject* target, D& data, void (H::*fn)(P&)) {
    static_assert(std::is_base_of_v<P, D>, "the event data fits the handler");
    auto handlers = Handlers<H>(target);
    for (H* h : handlers) {
        auto* c = dynamic_cast<Component*>(h);
        if (c && !c->alive()) continue;
        try {
            (h->*fn)(data);
        } catch (const std::exception& e) {
            detail::reportFailure(c, e.what());
        }
    }
    return !handlers.empty();
}

// The first object from `root` up that can handle H, or none.
template <class H>
GameObject* GetEventHandler(GameObject* root) {
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
        if (CanHandleEvent<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Sends the event to the first object from `root` up that handles it; that object, or none.
template <class H, class P, class D>
GameObject* ExecuteHierarchy(GameObject* root, D& data, void (H::*fn)(P&)) {
    GameObject* handler = GetEventHandler<H>(root);
    if (handler) Execute(handler, data, fn);
    return handler;
}
}  // namespace ExecuteEvents

// Finds what lies under a pointer. Enabled raycasters on active objects take part.
class BaseRaycaster : public Component {
public:
    virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    virtual Camera* eventCamera() const = 0;
    // Results of a raycaster with a higher priority come first.
    virtual int sortOrderPriority() const { return INT_MIN; }
    virtual int renderOrderPriority() const { return INT_MIN; }
    // The outermost raycaster above this one (or this one): depths compare within it.
    BaseRaycaster* rootRaycaster() const;

    static const std::vector<BaseRaycaster*>& all();
    void OnEnable() override;
    void OnDisable() override;
    ~BaseRaycaster() override;

private:
    IndexEntry<BaseRaycaster> index_;
};

// Feeds an event system from a pointer.
class BaseInputModule : public Component {
public:
    EventSystem* eventSystem() const;
    virtual void Process() = 0;
    virtual bool IsModuleSupported() const { return true; }
    virtual bool ShouldActivateModule() const { return isActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    virtual void UpdateModule() {}
    virtual bool IsPointerOverGameObject(int pointerId) const { (void)pointerId; return false; }

    // The first valid result (the front-most hit).
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& results);
    static GameObject* FindCommonRoot(GameObject* a, GameObject* b);
    // Sends exit to the objects the pointer left and enter to those it entered, from
    // the new target up to the root it shares with the old one.
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);
    BaseEventData& GetBaseEventData();

    void OnEnable() override;
    void OnDisable() override;

protected:
    std::vector<RaycastResult> raycastResultCache;

private:
    std::unique_ptr<BaseEventData> baseEventData_;
};

// A module driven by pointers with ids (mouse buttons, fingers).
class PointerInputModule : public BaseInputModule {
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    bool IsPointerOverGameObject(int pointerId) const override;

    struct ButtonState {
        InputButton button = InputButton::Left;
        PointerEventData* data = nullptr;
        PointerEventData::FramePressState state = PointerEventData::FramePressState::NotChanged;
        bool PressedThisFrame() const {
            return state == PointerEventData::FramePressState::Pressed ||
                   state == PointerEventData::FramePressState::PressedAndReleased;
        }
        bool ReleasedThisFrame() const {
            return state == PointerEventData::FramePressState::Released ||
                   state == PointerEventData::FramePressState::PressedAndReleased;
        }
    };
    struct MouseState {
        std::array<ButtonState, 3> buttons;
        ButtonState& get(InputButton b) { return buttons[static_cast<int>(b)]; }
    };

    static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold);
    // The record of a pointer id (made when `create` and missing); true when made now.
    bool GetPointerData(int id, PointerEventData*& data, bool create);
    void RemovePointerData(PointerEventData* data);
    PointerEventData* GetLastPointerEventData(int id) const;

protected:
    // The mouse's three buttons this frame, with the raycast at the mouse position.
    MouseState& GetMousePointerEventData();
    PointerEventData* GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);
    virtual void ProcessMove(PointerEventData& data);
    virtual void ProcessDrag(PointerEventData& data);
    void ClearSelection();
    // Clears the selection when the press lands on something that would not be selected.
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);

    std::map<int, std::unique_ptr<PointerEventData>> pointerData;

private:
    MouseState mouseState_;
};

// The module of flat mode: the mouse (cast through the canvases' cameras, the main camera
// for world-space canvases) and, where there is a touch screen, the fingers.
class StandaloneInputModule : public PointerInputModule {
public:
    bool forceModuleActive = false;

    void Process() override;
    bool IsModuleSupported() const override;
    bool ShouldActivateModule() const override;
    void ActivateModule() override;
    void DeactivateModule() override;

protected:
    void ProcessMouseEvent();
    void ProcessMousePress(ButtonState& state);
    bool ProcessTouchEvents();
    void ProcessTouchPress(PointerEventData& data, bool pressed, bool released);
    // Press and release steps shared by mouse buttons and fingers.
    void Press(PointerEventData& data, GameObject* currentOverGo);
    void Release(PointerEventData& data, GameObject* currentOverGo);
    bool SendUpdateEventToSelectedObject();
};

class EventSystem : public Component {
public:
    static EventSystem* current();
    static void setCurrent(EventSystem* es);
    // Makes an "EventSystem" object with the standard input module when no scene has an
    // event system (inactive ones count).
    static void EnsureDefault();

    Ref<GameObject> firstSelectedGameObject;
    bool sendNavigationEvents = true;
    // How far (pixels) a pointer must move after a press before a drag begins.
    int pixelDragThreshold = 10;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(GameObject* go, BaseEventData* data = nullptr);
    bool alreadySelecting() const { return selecting_; }

    BaseInputModule* currentInputModule() const { return currentModule_.get(); }
    // Every enabled raycaster's hits, front-most first.
    void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // Whether an interface element of the current event system lies at a screen position:
    // `hits` is emptied and refilled by the raycast there. False, with no hits, when there is
    // no event system.
    static bool AnyHitAt(Vector2 screenPos, std::vector<RaycastResult>& hits);
    // Whether the pointer (the left mouse button by default) is over an interface object.
    bool IsPointerOverGameObject(int pointerId = PointerInputModule::kMouseLeftId) const;
    // Re-reads the input modules on this object.
    void UpdateModules();
    const std::vector<BaseInputModule*>& inputModules() const { return modules_; }

    int executionOrder() const override { return -1000; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    ~EventSystem() override;

private:
    void changeModule(BaseInputModule* m);
    Ref<GameObject> selected_;
    Ref<BaseInputModule> currentModule_;
    std::vector<BaseInputModule*> modules_;
    bool selecting_ = false;
    std::unique_ptr<BaseEventData> dummyData_;
};

}  // namespace engine::ui
