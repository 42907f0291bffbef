/*
 * Turns a tracked pointer, or the mouse and Space key in flat mode, into interface events such as
 * hover, press, click, drag and drop. For a pass, Process moves a disabled helper camera to the
 * controller's pose, casts from it into one long-lived event object, and hands that object to
 * either the laser path or the gaze path. The laser path compares the trigger with its state in
 * the previous pass; the gaze path clicks after a dwell time. Press, drag and click state stays in
 * the event object between frames, so the order of the steps matters. A separate guard, run after
 * scene loads, makes sure an event system with this module exists.
 */
#include "frame/laser/laser_input_module.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/raycasters.hpp"
#include "frame/mode/vr_mode_detector.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;
namespace kit = engine::ui::kit;

namespace {
std::string nameOf(const GameObject* go) { return go ? go->name() : std::string("null"); }

// Degrees between two directions; 0 when either has no length.
float angleBetween(const Vector3& a, const Vector3& b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    // Zero-length input is an ordinary case: when the ray hits nothing, the hit point equals the
    // camera position and the first vector is zero. Returning 0 avoids a division by zero and
    // reads as no movement.
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the quotient of two parallel vectors just past 1, where acos gives NaN;
    // the clamp prevents that.
    const float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * 57.29578f;
}
}  // namespace

void LaserInputModule::Awake() {
    if (_instance && _instance != this) {
        Debug::LogWarning("[LaserInputModule] Several laser input modules were made; removing the extra one.");
        // Start and OnEnable test this flag, so the extra module makes no helper camera and adds
        // no scene listener even if they still run before the object is gone.
        duplicate_ = true;
        Destroy(gameObject());
        return;
    }
    _instance = this;
}

void LaserInputModule::Start() {
    if (duplicate_) return;
    GameObject* cam = GameObject::Create("Helper Camera", transform());
    auto* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 0.01f;
    // An empty mask and a disabled camera mean that nothing is drawn through it; it serves as the
    // origin and direction of the pointer ray.
    c->cullingMask = 0;
    c->clearFlags = CameraClearFlags::Nothing;
    c->nearClipPlane = 0.01f;
    cam->AddComponent<PhysicsRaycaster>();
    c->setEnabled(false);
    helperCamera_ = c;
    SetCanvasCamera();
    if (!subscribed_) {
        sceneLoadedId_ = SceneManager::sceneLoaded().add([this](Scene&, LoadSceneMode) { SetCanvasCamera(); });
        subscribed_ = true;
    }
}

void LaserInputModule::OnEnable() {
    if (duplicate_) return;
    VRInputModuleBase::OnEnable();
}

void LaserInputModule::OnDisable() { VRInputModuleBase::OnDisable(); }

void LaserInputModule::OnDestroy() {
    // The listener captures this, so it must be removed before the module goes away, or the next
    // scene load would call into a dead object.
    if (subscribed_) SceneManager::sceneLoaded().remove(sceneLoadedId_);
    subscribed_ = false;
    // An extra module being destroyed leaves the surviving instance registered.
    if (_instance == this) _instance = nullptr;
}

void LaserInputModule::SetController(kit::VRPointer* c) { controller_ = c; }

void LaserInputModule::RemoveController(kit::VRPointer* c) {
    // A pointer can only withdraw itself: if another one has taken over in the meantime, its late
    // removal changes nothing.
    if (controller_.get() == c) controller_ = nullptr;
}

void LaserInputModule::SetCanvasCamera() {
    Camera* cam = helperCamera_.get();
    if (!cam) {
        Debug::LogWarning("[LaserInputModule] HelperCamera is null in SetCanvasCamera");
        return;
    }
    // In flat mode the canvases keep whatever camera they already have.
    if (!VRModeDetector::IsVRInitialized()) return;
    for (Canvas* canvas : FindObjectsOfType<Canvas>(true)) canvas->worldCamera = cam;
}

void LaserInputModule::UpdateHelperCamera() {
    kit::VRPointer* c = controller_.get();
    Camera* cam = helperCamera_.get();
    if (!c) {
        Debug::LogWarning("[LaserInputModule] Controller is null in UpdateHelperCamera");
        return;
    }
    if (!cam) {
        Debug::LogWarning("[LaserInputModule] HelperCamera is null in UpdateHelperCamera");
        return;
    }
    cam->transform()->setPosition(c->transform()->position());
    cam->transform()->setRotation(c->transform()->rotation());
}

void LaserInputModule::CheckTriggerStatus() {
    Keyboard* kb = Keyboard::current();
    triggerPressed = kb && kb->isPressed(Key::Space);
    // Space counts as the trigger in both modes, the left mouse button only while VR is not
    // initialised.
    if (!VRModeDetector::IsVRInitialized())
        if (Mouse* m = Mouse::current(); m && m->isPressed(MouseButton::Left)) triggerPressed = true;
}

void LaserInputModule::Process() {
    if (!controller_) return;
    // The pose must be copied before either path casts its ray, otherwise the hit would belong to
    // the previous pose.
    UpdateHelperCamera();
    if (pointer == kit::PointerSource::Eye) {
        ProcessGazePointer();
    } else {
        CheckTriggerStatus();
        ProcessLaserPointer();
    }
}

PointerEventData& LaserInputModule::GetPointerEventData() {
    // One object is reused for the module's lifetime because ProcessPress and ProcessDrag leave
    // the pressed object, click count and drag state in it for later frames.
    if (!pointerEventData_) pointerEventData_ = std::make_unique<PointerEventData>(eventSystem());
    PointerEventData& d = *pointerEventData_;
    d.Reset();
    Camera* cam = helperCamera_.get();
    if (!cam) {
        Debug::LogWarning("[LaserInputModule] HelperCamera is null in GetPointerEventData");
        return d;
    }
    if (VRModeDetector::IsVRInitialized()) {
        Rect r = cam->pixelRect();
        // The centre of the view makes the ray run straight along the controller's forward
        // direction. Halves are whole pixels: 1280 by 721 gives (640, 360).
        d.position = {float(int(r.width) / 2), float(int(r.height) / 2)};
    } else if (Mouse* m = Mouse::current()) {
        d.position = m->position();
    }
    d.scrollDelta = {0, 0};
    if (EventSystem* es = eventSystem()) es->RaycastAll(d, results_);
    d.pointerCurrentRaycast = FindFirstRaycast(results_);

    const Vector3 camPos = cam->transform()->position();
    Vector3 fwd = cam->transform()->forward();
    const float len = glm::length(fwd);
    fwd = len > 0.00001f ? fwd / len : Vector3{0, 0, 0};
    const float dist = d.pointerCurrentRaycast.isValid() ? d.pointerCurrentRaycast.distance : 0.0f;
    const Vector3 hit = camPos + fwd * dist;
    // The movement is an angle in degrees, not pixels, as seen from the current camera position.
    // With the camera at the origin, a hit that goes from (0, 0, 2) to (0.1, 0, 2) gives about
    // 2.86. It has no sign, so moving back also counts as movement.
    d.delta = {angleBetween(camPos - hit, camPos - lastRaycastHitPoint), 0};
    lastRaycastHitPoint = hit;
    results_.clear();
    return d;
}

bool LaserInputModule::IsPointerOverGameObject(int) const {
    if (!pointerEventData_) return false;
    const RaycastResult& r = pointerEventData_->pointerCurrentRaycast;
    // Only hits from a GraphicRaycaster count; a collider found by the physics raycaster gives
    // false. The answer dates from the last cast.
    return r.gameObject && dynamic_cast<GraphicRaycaster*>(r.module.get());
}

void LaserInputModule::SendUpdateEventToSelectedObject() {
    EventSystem* es = eventSystem();
    if (!es || !es->currentSelectedGameObject()) return;
    ExecuteEvents::Execute(es->currentSelectedGameObject(), GetBaseEventData(),
                           &IUpdateSelectedHandler::OnUpdateSelected);
}

void LaserInputModule::ProcessLaserPointer() {
    SendUpdateEventToSelectedObject();
    PointerEventData& d = GetPointerEventData();
    ProcessPress(d);
    ProcessMove(d);
    if (triggerPressed) {
        ProcessDrag(d);
        if (d.IsScrolling())
            ExecuteEvents::ExecuteHierarchy(d.pointerCurrentRaycast.gameObject.get(), d, &IScrollHandler::OnScroll);
    }
    // Stored last, so that this pass still sees the earlier state and the next one can tell a new
    // press from a held trigger.
    triggerPressedLastFrame = triggerPressed;
}

void LaserInputModule::ProcessPress(PointerEventData& d) {
    GameObject* current = d.pointerCurrentRaycast.gameObject.get();
    if (TriggerPressedThisFrame()) {
        Debug::Log("Trigger DOWN - currentOverGo: " + nameOf(current));
        d.eligibleForClick = true;
        // Clears the movement of the press frame, which would otherwise reach ProcessDrag in the
        // same pass.
        d.delta = {0, 0};
        d.dragging = false;
        d.useDragThreshold = true;
        d.pressPosition = d.position;
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        pressedDistance = 0;
        if (d.pointerEnter.get() != current) {
            HandlePointerExitAndEnter(d, current);
            d.pointerEnter = current;
        }
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(current, d, &IPointerDownHandler::OnPointerDown);
        Debug::Log("   After ExecuteHierarchy - newPressed: " + nameOf(newPressed));
        if (!newPressed) {
            // An object that handles clicks but not pointer-down still has to become the pressed
            // object, or the release could not match it.
            newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
            Debug::Log("   After GetEventHandler - newPressed: " + nameOf(newPressed));
        }
        Debug::Log("   PointerPress set to: " + nameOf(newPressed));
        const float now = Time::unscaledTime();
        if (newPressed && newPressed == d.lastPress()) {
            // Time is measured from press to press on the unscaled clock. Presses on the same
            // object at 5.0, 5.2 and 5.6 seconds count 1, 2 and then 1 again, since 0.4 is over
            // the limit.
            d.clickCount = (now - d.clickTime < 0.3f) ? d.clickCount + 1 : 1;
            d.clickTime = now;
        } else {
            d.clickCount = 1;
        }
        d.setPointerPress(newPressed);
        d.rawPointerPress = current;
        d.clickTime = now;
        d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
        if (d.pointerDrag)
            ExecuteEvents::Execute(d.pointerDrag.get(), d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (TriggerReleasedThisFrame()) {
        Debug::Log("Trigger UP - currentOverGo: " + nameOf(current));
        Debug::Log("   pointerPress: " + nameOf(d.pointerPress()) +
                   ", eligibleForClick: " + (d.eligibleForClick ? "True" : "False"));
        ExecuteEvents::Execute(d.pointerPress(), d, &IPointerUpHandler::OnPointerUp);
        GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
        Debug::Log("   pointerUpHandler: " + nameOf(upHandler));
        // A click needs the release to resolve to the same handler as the press. An object that
        // handles both clicks and drags stays eligible while dragged, and in that case the click
        // is sent instead of a drop.
        if (d.pointerPress() && d.pointerPress() == upHandler && d.eligibleForClick) {
            Debug::Log("EXECUTING CLICK ON: " + nameOf(upHandler));
            ExecuteEvents::Execute(d.pointerPress(), d, &IPointerClickHandler::OnPointerClick);
        } else if (d.pointerDrag && d.dragging) {
            ExecuteEvents::ExecuteHierarchy(current, d, &IDropHandler::OnDrop);
        }
        d.eligibleForClick = false;
        d.setPointerPress(nullptr);
        d.rawPointerPress = nullptr;
        pressedDistance = 0;
        // The drop above comes before the end of the drag, and the drag fields are cleared only
        // afterwards because both steps read them.
        if (d.pointerDrag && d.dragging)
            ExecuteEvents::Execute(d.pointerDrag.get(), d, &IEndDragHandler::OnEndDrag);
        d.dragging = false;
        d.pointerDrag = nullptr;
        ExecuteEvents::ExecuteHierarchy(d.pointerEnter.get(), d, &IPointerExitHandler::OnPointerExit);
        d.pointerEnter = nullptr;
    }
}

void LaserInputModule::ProcessDrag(PointerEventData& d) {
    if (!d.IsPointerMoving() || !d.pointerDrag) return;
    if (!d.dragging) {
        // Adds up the degrees travelled since the press, over as many frames as it takes for the
        // drag to start.
        pressedDistance += d.delta.x;
        EventSystem* es = eventSystem();
        const float threshold = es ? float(es->pixelDragThreshold) : 0.0f;
        if (d.useDragThreshold && !ShouldStartDrag(threshold, d.useDragThreshold)) return;
        ExecuteEvents::Execute(d.pointerDrag.get(), d, &IBeginDragHandler::OnBeginDrag);
        d.dragging = true;
    }
    // When the dragged object is not the pressed one, as with a button inside a scrolling list,
    // the button gets its pointer-up now and loses the click, so that scrolling does not activate
    // it.
    if (d.pointerPress() != d.pointerDrag.get()) {
        ExecuteEvents::Execute(d.pointerPress(), d, &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        d.setPointerPress(nullptr);
        d.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute(d.pointerDrag.get(), d, &IDragHandler::OnDrag);
}

void LaserInputModule::ProcessMove(PointerEventData& d) {
    // A locked cursor counts as pointing at nothing, so hovered objects are left.
    GameObject* target = Cursor::lockState() == CursorLockMode::Locked ? nullptr
                                                                        : d.pointerCurrentRaycast.gameObject.get();
    HandlePointerExitAndEnter(d, target);
}

void LaserInputModule::ProcessGazePointer() {
    SendUpdateEventToSelectedObject();
    PointerEventData& d = GetPointerEventData();
    ProcessMove(d);
    if (!d.pointerEnter) return;
    GameObject* handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(d.pointerEnter.get());
    if (handler != currentTarget.get()) {
        currentTarget = handler;
        // The deadline is set once per new target. With the guard's values of 0.5 and 1.0, a
        // target first seen at 10.0 seconds is clicked at 11.5.
        currentClickTime = Time::realtimeSinceStartup() + delayTimeInSeconds + gazeTimeInSeconds;
        OnGazeChanged.invoke(handler);
    }
    if (!currentTarget || Time::realtimeSinceStartup() < currentClickTime) return;
    ExecuteEvents::ExecuteHierarchy(currentTarget.get(), d, &IPointerClickHandler::OnPointerClick);
    // Forgetting the target rearms the dwell: if the gaze stays, the next pass sees it as new and
    // starts another full wait, so the click repeats.
    currentTarget = nullptr;
    OnGazeChanged.invoke(nullptr);
}

void LaserInputModule::ActivateModule() {
    EventSystem* es = eventSystem();
    if (!es) return;
    GameObject* toSelect = es->currentSelectedGameObject();
    // An existing selection wins; the configured first object is the fallback.
    if (!toSelect) toSelect = es->firstSelectedGameObject.get();
    es->SetSelectedGameObject(toSelect, &GetBaseEventData());
}

void LaserInputModule::DeactivateModule() {
    if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(nullptr, &GetBaseEventData());
}

// --- the guard ---

void EventSystemEnsurer::EnsureEventSystem() {
    GameObject* go = nullptr;
    // The search includes inactive objects, so a switched-off event system is reused and activated
    // at the end instead of getting a rival.
    if (auto* es = FindObjectOfType<EventSystem>(true)) go = es->gameObject();
    if (!go) {
        go = GameObject::Create("EventSystem");
        go->transform()->SetAsFirstSibling();
    }
    EnsureEventSystemComponents(go);
}

void EventSystemEnsurer::EnsureEventSystemComponents(GameObject* go) {
    if (!go) return;
    kit::VREventSystem::Ensure(go);
    // The plain mouse module would win as the first module on the object.
    for (auto* m : go->GetComponents<StandaloneInputModule>()) m->setEnabled(false);
    // The timings are set only on a module added here, so one already on the object keeps its own.
    // That makes repeated calls after scene loads harmless to its settings.
    if (!go->GetComponent<LaserInputModule>()) {
        auto* m = go->AddComponent<LaserInputModule>();
        m->gazeTimeInSeconds = 1.0f;
        m->delayTimeInSeconds = 0.5f;
    }
    go->SetActive(true);
}

void EventSystemEnsurer::Awake() {
    EnsureEventSystem();
    sceneLoadedId_ = SceneManager::sceneLoaded().add([](Scene&, LoadSceneMode) { EnsureEventSystem(); });
    subscribed_ = true;
}

void EventSystemEnsurer::OnDestroy() {
    if (subscribed_) SceneManager::sceneLoaded().remove(sceneLoadedId_);
    subscribed_ = false;
}

namespace {
// Runs the guard after every scene load (after the interface layer's own default).
class LaserInputSystem : public System {
public:
    const char* systemName() const override { return "LaserInput"; }
    void onSceneLoaded() override { EventSystemEnsurer::EnsureEventSystem(); }
};
}  // namespace

void InstallLaserInput() {
    Engine& eng = Engine::instance();
    // A second call finds the system already registered and adds nothing.
    if (!eng.system<LaserInputSystem>()) eng.addSystem(std::make_unique<LaserInputSystem>());
}

}  // namespace museum
