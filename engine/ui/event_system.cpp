/*
 * Turns mouse and touch state into events on scene objects, once a frame. The event system at the
 * front of a shared list picks one input module and lets it process; the module casts rays through
 * the registered raycasters, takes the frontmost hit and works out hover, press, click, drag and
 * scroll from it. What a pointer has pressed, entered or dragged is kept in per-pointer data
 * between frames, so the order in which the steps read and change that data matters. Selection is
 * held by the event system and changes through one method, which sends the deselect before the
 * select.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/base/small_sort.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/walk_copy.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

std::string EnumName(InputButton b) {
    switch (b) {
        case InputButton::Left: return "Left";
        case InputButton::Right: return "Right";
        case InputButton::Middle: return "Middle";
    }
    return "Unknown";
}

BaseInputModule* BaseEventData::currentInputModule() const {
    return eventSystem_ ? eventSystem_->currentInputModule() : nullptr;
}
GameObject* BaseEventData::selectedObject() const {
    return eventSystem_ ? eventSystem_->currentSelectedGameObject() : nullptr;
}
// Passes itself along, so the select and deselect handlers receive this same event data.
void BaseEventData::setSelectedObject(GameObject* go) {
    if (eventSystem_) eventSystem_->SetSelectedGameObject(go, this);
}

Camera* PointerEventData::enterEventCamera() const {
    auto* m = pointerCurrentRaycast.module.get();
    return m ? m->eventCamera() : nullptr;
}
// Uses the hit saved at the press, so the answer does not follow the pointer onto other canvases
// during a drag.
Camera* PointerEventData::pressEventCamera() const {
    auto* m = pointerPressRaycast.module.get();
    return m ? m->eventCamera() : nullptr;
}

namespace ExecuteEvents::detail {
// An object that is disabled or on its way out does not count as a receiver.
bool receives(const Component* c) { return c && !c->isDestroying() && c->isActiveAndEnabled(); }
void reportFailure(const Component* c, const char* what) {
    Debug::LogException(std::string("[EventSystem] ") + (c ? c->typeName() : std::string("handler")) +
                        " failed: " + what);
}
}  // namespace ExecuteEvents::detail

// ---- raycasters ----

namespace {
std::vector<BaseRaycaster*>& raycasterList() {
    // Never destroyed: objects still alive when the process exits unregister during static teardown.
    static auto* list = new std::vector<BaseRaycaster*>();
    return *list;
}
std::vector<EventSystem*>& systemList() {
    // Never destroyed: objects still alive when the process exits unregister during static teardown.
    static auto* list = new std::vector<EventSystem*>();
    return *list;
}
}  // namespace

const std::vector<BaseRaycaster*>& BaseRaycaster::all() { return raycasterList(); }

// Registers twice: by object for look-ups, and in the list that RaycastAll walks. The search keeps
// a raycaster from being listed, and so asked, twice.
void BaseRaycaster::OnEnable() {
    index_.enter(gameObject(), this);
    auto& l = raycasterList();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}
void BaseRaycaster::OnDisable() {
    index_.leave(this);
    std::erase(raycasterList(), this);
}
// Repeats the removal done on disabling; when that has already happened, both calls find nothing
// to do.
BaseRaycaster::~BaseRaycaster() {
    index_.leave(this);
    std::erase(raycasterList(), this);
}

// Goes all the way up, and each raycaster found replaces the last, so the topmost one wins; with
// none above, it is this one. Nested canvases under one root thus give the same answer, which lets
// their depths be compared.
BaseRaycaster* BaseRaycaster::rootRaycaster() const {
    const BaseRaycaster* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<BaseRaycaster>()) root = r;
    return const_cast<BaseRaycaster*>(root);
}

// ---- input module base ----

EventSystem* BaseInputModule::eventSystem() const { return GetComponent<EventSystem>(); }

void BaseInputModule::OnEnable() {
    if (auto* es = eventSystem()) es->UpdateModules();
}
void BaseInputModule::OnDisable() {
    if (auto* es = eventSystem()) es->UpdateModules();
}

// One object is reused for all calls, so a later call resets what an earlier caller was handed.
BaseEventData& BaseInputModule::GetBaseEventData() {
    if (!baseEventData_) baseEventData_ = std::make_unique<BaseEventData>(eventSystem());
    baseEventData_->Reset();
    return *baseEventData_;
}

// Expects sorted results, so the first with an object is the frontmost. With none, the result
// returned has no object, which callers treat as being over nothing.
RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) {
    for (auto& r : results)
        if (r.gameObject) return r;
    return {};
}

// The outer loop climbs from a, so the first match is the nearest shared ancestor. It can be one
// of the two themselves: for a parent and its child it is the parent. Objects in separate
// hierarchies give null.
GameObject* BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t1 = a->transform(); t1; t1 = t1->parent())
        for (Transform* t2 = b->transform(); t2; t2 = t2->parent())
            if (t1 == t2) return t1->gameObject();
    return nullptr;
}

// Moves the hover from one branch to another and leaves shared ancestors alone. Going from C in
// A/B/C to D in A/D, the common root is A: C and B get an exit, D gets an enter, and A hears
// nothing because the pointer never left it.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget) {
    if (!newEnterTarget || !data.pointerEnter) {
        // The walk is over a copy, so a handler that causes the hovered list to change does not
        // disturb the loop.
        auto hovered = data.hovered;
        for (auto& h : hovered)
            if (h) ExecuteEvents::Execute(h.get(), data, &IPointerExitHandler::OnPointerExit);
        // With a new target but no previous one, the code goes on from here with an empty list and
        // enters the whole chain afresh.
        data.hovered.clear();
        if (!newEnterTarget) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.get() == newEnterTarget) return;
    GameObject* common = FindCommonRoot(data.pointerEnter.get(), newEnterTarget);
    if (GameObject* old = data.pointerEnter.get()) {
        for (Transform* t = old->transform(); t; t = t->parent()) {
            if (common && common->transform() == t) break;
            ExecuteEvents::Execute(t->gameObject(), data, &IPointerExitHandler::OnPointerExit);
            std::erase_if(data.hovered, [&](const Ref<GameObject>& h) { return h.get() == t->gameObject(); });
        }
    }
    data.pointerEnter = newEnterTarget;
    // Runs from the target upwards and stops below the common root. When the pointer goes from a
    // child back to its parent, the parent is the common root, so it gets no second enter.
    for (Transform* t = newEnterTarget->transform(); t && t->gameObject() != common; t = t->parent()) {
        ExecuteEvents::Execute(t->gameObject(), data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.emplace_back(t->gameObject());
    }
}

// ---- pointer module ----

bool PointerInputModule::GetPointerData(int id, PointerEventData*& data, bool create) {
    // The return value tells whether an entry was made, not whether one was found; for that, look
    // at data.
    auto it = pointerData.find(id);
    if (it != pointerData.end()) {
        data = it->second.get();
        return false;
    }
    if (!create) {
        data = nullptr;
        return false;
    }
    auto d = std::make_unique<PointerEventData>(eventSystem());
    d->pointerId = id;
    data = d.get();
    pointerData[id] = std::move(d);
    return true;
}

// The map owns the data, so the pointer passed in must not be used afterwards.
void PointerInputModule::RemovePointerData(PointerEventData* data) {
    if (data) pointerData.erase(data->pointerId);
}

PointerInputModule::MouseState& PointerInputModule::GetMousePointerEventData() {
    Mouse* mouse = Mouse::current();
    Vector2 pos = mouse ? mouse->position() : Vector2(0);
    PointerEventData* left = nullptr;
    bool created = GetPointerData(kMouseLeftId, left, true);
    left->Reset();
    // A new entry starts at the mouse, so its first delta is zero and not a jump from the default
    // position.
    if (created) left->position = pos;
    if (Cursor::lockState() == CursorLockMode::Locked) {
        left->position = {-1, -1};
        left->delta = {0, 0};
    } else {
        // The delta has to be taken before the position is overwritten: from (100, 50) to (104,
        // 47) it is (4, -3).
        left->delta = pos - left->position;
        left->position = pos;
    }
    left->scrollDelta = mouse ? mouse->scroll() : Vector2(0);
    left->button = InputButton::Left;
    // Cast after the position is updated, so the hit belongs to this frame.
    if (auto* es = eventSystem()) es->RaycastAll(*left, raycastResultCache);
    left->pointerCurrentRaycast = FindFirstRaycast(raycastResultCache);
    raycastResultCache.clear();

    PointerEventData* right = nullptr;
    PointerEventData* middle = nullptr;
    GetPointerData(kMouseRightId, right, true);
    GetPointerData(kMouseMiddleId, middle, true);
    // The three buttons share one position and one ray, so the left button's hit is copied and not
    // cast again. Press and drag state stays separate for each button.
    for (auto [d, b] : {std::pair{right, InputButton::Right}, std::pair{middle, InputButton::Middle}}) {
        d->Reset();
        d->position = left->position;
        d->delta = left->delta;
        d->scrollDelta = left->scrollDelta;
        d->pointerCurrentRaycast = left->pointerCurrentRaycast;
        d->button = b;
    }
    auto stateOf = [mouse](MouseButton b) {
        bool down = mouse && mouse->wasPressedThisFrame(b);
        bool up = mouse && mouse->wasReleasedThisFrame(b);
        // A click shorter than a frame has both edges in it; the combined state lets the press and
        // the release both be handled, in that order.
        if (down && up) return PointerEventData::FramePressState::PressedAndReleased;
        if (down) return PointerEventData::FramePressState::Pressed;
        if (up) return PointerEventData::FramePressState::Released;
        return PointerEventData::FramePressState::NotChanged;
    };
    mouseState_.buttons[0] = {InputButton::Left, left, stateOf(MouseButton::Left)};
    mouseState_.buttons[1] = {InputButton::Right, right, stateOf(MouseButton::Right)};
    mouseState_.buttons[2] = {InputButton::Middle, middle, stateOf(MouseButton::Middle)};
    return mouseState_;
}

PointerEventData* PointerInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released) {
    PointerEventData* data = nullptr;
    bool created = GetPointerData(touch.fingerId, data, true);
    data->Reset();
    // A finger seen for the first time counts as pressed even if its Began phase was not observed,
    // so its data is set up by a press before anything else uses it.
    pressed = created || touch.phase == TouchPhase::Began;
    // A cancelled touch is let go like one that ended.
    released = touch.phase == TouchPhase::Canceled || touch.phase == TouchPhase::Ended;
    if (created) data->position = touch.position;
    // A press reports no movement. Otherwise the delta is measured from the position of the last
    // frame, which the next line replaces.
    data->delta = pressed ? Vector2(0) : touch.position - data->position;
    data->position = touch.position;
    data->button = InputButton::Left;
    data->scrollDelta = {0, 0};
    if (auto* es = eventSystem()) es->RaycastAll(*data, raycastResultCache);
    data->pointerCurrentRaycast = FindFirstRaycast(raycastResultCache);
    raycastResultCache.clear();
    return data;
}

PointerEventData* PointerInputModule::GetLastPointerEventData(int id) const {
    auto it = pointerData.find(id);
    return it == pointerData.end() ? nullptr : it->second.get();
}

// Answers from the last hover processed, without casting a ray; an unknown pointer is over
// nothing.
bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    auto* d = GetLastPointerEventData(pointerId);
    return d && d->pointerEnter;
}

bool PointerInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold) {
    if (!useDragThreshold) return true;
    Vector2 d = pressPos - currentPos;
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64 =
    // 100, which just starts the drag.
    return d.x * d.x + d.y * d.y >= threshold * threshold;
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
    // A locked cursor points at nothing, so whatever was hovered gets its exit.
    GameObject* target = Cursor::lockState() == CursorLockMode::Locked ? nullptr
                                                                        : data.pointerCurrentRaycast.gameObject.get();
    HandlePointerExitAndEnter(data, target);
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || Cursor::lockState() == CursorLockMode::Locked || !data.pointerDrag) return;
    EventSystem* es = eventSystem();
    float threshold = es ? static_cast<float>(es->pixelDragThreshold) : 10.0f;
    // The start of the drag and its first drag event come in the same frame; the dragging flag is
    // still false while OnBeginDrag runs.
    if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position, threshold, data.useDragThreshold)) {
        ExecuteEvents::Execute(data.pointerDrag.get(), data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    if (data.dragging) {
        // When the drag belongs to another object than the one pressed, such as a scrolling area
        // around a button, the pressed one is let go and loses its click. An object that handles
        // both the press and the drag keeps its press and can still be clicked on release.
        if (data.pointerPress() != data.pointerDrag.get()) {
            ExecuteEvents::Execute(data.pointerPress(), data, &IPointerUpHandler::OnPointerUp);
            data.eligibleForClick = false;
            data.setPointerPress(nullptr);
            data.rawPointerPress = nullptr;
        }
        ExecuteEvents::Execute(data.pointerDrag.get(), data, &IDragHandler::OnDrag);
    }
}

void PointerInputModule::ClearSelection() {
    auto& base = GetBaseEventData();
    // The exits are sent while the pointer data still exists; clearing the map first would leave
    // hovered objects without one.
    for (auto& [id, d] : pointerData) HandlePointerExitAndEnter(*d, nullptr);
    pointerData.clear();
    if (auto* es = eventSystem()) es->SetSelectedGameObject(nullptr, &base);
}

// Compares the handler found for the object under the pointer, not that object itself. It only
// clears the old selection; nothing here selects the new object.
void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    EventSystem* es = eventSystem();
    if (es && selectHandler != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr, &data);
}

// ---- standalone module ----

bool StandaloneInputModule::IsModuleSupported() const {
    return forceModuleActive || Mouse::current() || Input::touchSupported();
}

bool StandaloneInputModule::ShouldActivateModule() const {
    if (!BaseInputModule::ShouldActivateModule()) return false;
    // A mouse or touch support merely being present is enough; no click or movement is waited for.
    return forceModuleActive || Mouse::current() || Input::touchCount() > 0 || Input::touchSupported();
}

// An existing selection is kept, and selecting it again sends no events; the configured first
// object is used only when nothing is selected.
void StandaloneInputModule::ActivateModule() {
    EventSystem* es = eventSystem();
    if (!es) return;
    GameObject* toSelect = es->currentSelectedGameObject();
    if (!toSelect) toSelect = es->firstSelectedGameObject.get();
    es->SetSelectedGameObject(toSelect, &GetBaseEventData());
}

void StandaloneInputModule::DeactivateModule() { ClearSelection(); }

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    EventSystem* es = eventSystem();
    if (!es || !es->currentSelectedGameObject()) return false;
    auto& data = GetBaseEventData();
    ExecuteEvents::Execute(es->currentSelectedGameObject(), data, &IUpdateSelectedHandler::OnUpdateSelected);
    // True when a handler has consumed the event.
    return data.used();
}

// The selected object is updated first, so a focused field gets this frame's typing before a click
// can take the selection away. Mouse events are skipped in a frame with touches.
void StandaloneInputModule::Process() {
    SendUpdateEventToSelectedObject();
    if (!ProcessTouchEvents() && Mouse::current()) ProcessMouseEvent();
}

void StandaloneInputModule::ProcessMouseEvent() {
    MouseState& mouse = GetMousePointerEventData();
    ButtonState& left = mouse.get(InputButton::Left);
    // The press comes before the move, so a release is judged before this frame's hover is brought
    // up to date.
    ProcessMousePress(left);
    ProcessMove(*left.data);
    ProcessDrag(*left.data);
    // Right and middle get no move step, so plain mouse movement sends its hover events once,
    // through the left button's data.
    for (InputButton b : {InputButton::Right, InputButton::Middle}) {
        ButtonState& s = mouse.get(b);
        ProcessMousePress(s);
        ProcessDrag(*s.data);
    }
    PointerEventData& d = *left.data;
    if (d.IsScrolling()) {
        GameObject* handler = ExecuteEvents::GetEventHandler<IScrollHandler>(d.pointerCurrentRaycast.gameObject.get());
        ExecuteEvents::ExecuteHierarchy(handler, d, &IScrollHandler::OnScroll);
    }
}

void StandaloneInputModule::Press(PointerEventData& data, GameObject* currentOverGo) {
    data.eligibleForClick = true;
    data.delta = {0, 0};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    DeselectIfSelectionChanged(currentOverGo, data);
    // The enter is sent before the down event. This matters for a finger, which can land on an
    // object without having hovered over it.
    if (data.pointerEnter.get() != currentOverGo) {
        HandlePointerExitAndEnter(data, currentOverGo);
        data.pointerEnter = currentOverGo;
    }
    GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(currentOverGo, data, &IPointerDownHandler::OnPointerDown);
    GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // An object that handles clicks but not the down event still counts as the one pressed.
    if (!newPressed) newPressed = newClick;
    float now = Time::unscaledTime();
    // Repeated presses on one object count up while each comes less than 0.3 after the one before:
    // presses at 0.0, 0.2 and 0.4 count 1, 2, 3, and one at 0.8 starts again at 1.
    if (newPressed == data.lastPress()) {
        if (now - data.clickTime < 0.3f) ++data.clickCount;
        else data.clickCount = 1;
    } else {
        data.clickCount = 1;
    }
    data.setPointerPress(newPressed);
    data.rawPointerPress = currentOverGo;
    data.pointerClick = newClick;
    data.clickTime = now;
    // The drag target is fixed at the press and does not change with what the pointer passes over
    // later.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
    // Sent after the threshold flag is set to true, so a handler can turn it off here and have the
    // drag start with the first movement.
    if (data.pointerDrag)
        ExecuteEvents::Execute(data.pointerDrag.get(), data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void StandaloneInputModule::Release(PointerEventData& data, GameObject* currentOverGo) {
    ExecuteEvents::Execute(data.pointerPress(), data, &IPointerUpHandler::OnPointerUp);
    GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // A click needs the press and the release to resolve to the same click handler: pressing one
    // button and letting go over another clicks neither.
    if (data.pointerClick && data.pointerClick.get() == upHandler && data.eligibleForClick)
        ExecuteEvents::Execute(data.pointerClick.get(), data, &IPointerClickHandler::OnPointerClick);
    // The drop goes to what lies under the pointer and comes before the end of the drag, while
    // pointerDrag still names the object being dropped.
    if (data.pointerDrag && data.dragging)
        ExecuteEvents::ExecuteHierarchy(currentOverGo, data, &IDropHandler::OnDrop);
    data.eligibleForClick = false;
    data.setPointerPress(nullptr);
    data.rawPointerPress = nullptr;
    data.pointerClick = nullptr;
    // By now the press has been cleared, but the drag fields are reset only after this event, so
    // its handler can still read them.
    if (data.pointerDrag && data.dragging)
        ExecuteEvents::Execute(data.pointerDrag.get(), data, &IEndDragHandler::OnEndDrag);
    data.dragging = false;
    data.pointerDrag = nullptr;
}

void StandaloneInputModule::ProcessMousePress(ButtonState& state) {
    PointerEventData& data = *state.data;
    GameObject* over = data.pointerCurrentRaycast.gameObject.get();
    // Two separate tests, not an either-or, because both hold for a press and release within one
    // frame.
    if (state.PressedThisFrame()) Press(data, over);
    if (state.ReleasedThisFrame()) {
        Release(data, over);
        // If the pointer has moved on since the last hover update, everything is exited and the
        // new chain entered in full, so shared ancestors get both events here, unlike in a plain
        // move.
        if (over != data.pointerEnter.get()) {
            HandlePointerExitAndEnter(data, nullptr);
            HandlePointerExitAndEnter(data, over);
        }
    }
}

bool StandaloneInputModule::ProcessTouchEvents() {
    int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        Touch touch = Input::GetTouch(i);
        bool pressed = false, released = false;
        PointerEventData* data = GetTouchPointerEventData(touch, pressed, released);
        ProcessTouchPress(*data, pressed, released);
        if (!released) {
            ProcessMove(*data);
            ProcessDrag(*data);
        } else {
            // Comes last because it destroys the data. A later touch with the same finger id then
            // starts as a new press.
            RemovePointerData(data);
        }
    }
    return n > 0;
}

// Both flags can be set for a very short tap, so the press is handled first and the release finds
// its state ready.
void StandaloneInputModule::ProcessTouchPress(PointerEventData& data, bool pressed, bool released) {
    GameObject* over = data.pointerCurrentRaycast.gameObject.get();
    if (pressed) Press(data, over);
    if (released) {
        Release(data, over);
        // A finger that lifts leaves whatever it was over.
        HandlePointerExitAndEnter(data, nullptr);
    }
}

// ---- event system ----

EventSystem* EventSystem::current() {
    // The front of the list is the current system; the others wait behind it in the order they
    // were enabled.
    auto& l = systemList();
    return l.empty() ? nullptr : l.front();
}

// Moves a listed system to the front and keeps the rest in order: choosing C in A, B, C gives C,
// A, B. One that is not enabled is not in the list and is ignored.
void EventSystem::setCurrent(EventSystem* es) {
    auto& l = systemList();
    auto it = std::find(l.begin(), l.end(), es);
    if (it == l.end()) return;
    l.erase(it);
    l.insert(l.begin(), es);
}

void EventSystem::EnsureDefault() {
    if (FindObjectOfType<EventSystem>(true)) return;
    GameObject* go = GameObject::Create("EventSystem");
    // Both components go on one object, because a module finds its event system with GetComponent.
    go->AddComponent<EventSystem>();
    go->AddComponent<StandaloneInputModule>();
}

void EventSystem::OnEnable() {
    auto& l = systemList();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
    UpdateModules();
}

void EventSystem::OnDisable() {
    // Deactivated while this system is still in place, since the module clears the hover and the
    // selection through it.
    if (auto* m = currentModule_.get()) m->DeactivateModule();
    currentModule_ = nullptr;
    std::erase(systemList(), this);
}

EventSystem::~EventSystem() { std::erase(systemList(), this); }

void EventSystem::UpdateModules() {
    gameObject()->GetComponents(modules_);
    std::erase_if(modules_, [](const BaseInputModule* m) { return !m->isActiveAndEnabled(); });
}

// The old module must be deactivated first: that clears the selection, and in the opposite order
// it would wipe out what the new module has just selected.
void EventSystem::changeModule(BaseInputModule* m) {
    if (currentModule_.get() == m) return;
    if (auto* old = currentModule_.get()) old->DeactivateModule();
    if (m) m->ActivateModule();
    currentModule_ = m;
}

void EventSystem::Update() {
    if (current() != this) return;
    // Placements are refreshed before any ray is cast, so hits are tested against where the
    // canvases are now.
    for (Canvas* c : Canvas::allCanvases()) c->UpdatePlacement();
    UpdateModules();
    for (auto* m : modules_) m->UpdateModule();
    bool changed = false;
    // The first module that is supported and wants to be active wins, so earlier components take
    // precedence over later ones.
    for (auto* m : modules_) {
        if (m->IsModuleSupported() && m->ShouldActivateModule()) {
            if (currentModule_.get() != m) {
                changeModule(m);
                changed = true;
            }
            break;
        }
    }
    // With no module asking to be active and none in use, the first supported one is taken.
    if (!currentModule_) {
        for (auto* m : modules_)
            if (m->IsModuleSupported()) {
                changeModule(m);
                changed = true;
                break;
            }
    }
    // A frame that switches modules processes no input; the new module starts with the next one.
    if (!changed && currentModule_) currentModule_->Process();
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData* data) {
    // Handlers run in the middle of the swap, so a selection made from inside one is refused with
    // an error and the outer change is completed.
    if (selecting_) {
        Debug::LogError("[EventSystem] Attempting to select " + (go ? go->name() : std::string("null")) +
                        " while already selecting an object.");
        return;
    }
    if (go == selected_.get()) return;
    selecting_ = true;
    if (!data) {
        if (!dummyData_) dummyData_ = std::make_unique<BaseEventData>(this);
        dummyData_->Reset();
        data = dummyData_.get();
    }
    // During OnDeselect the old object is still the selected one; during OnSelect it is already
    // the new one.
    ExecuteEvents::Execute(selected_.get(), *data, &IDeselectHandler::OnDeselect);
    selected_ = go;
    ExecuteEvents::Execute(selected_.get(), *data, &ISelectHandler::OnSelect);
    selecting_ = false;
}

namespace {
// Negative means l lies in front of r. The tests run from coarse to fine, and the first difference
// decides.
int compareResults(const RaycastResult& l, const RaycastResult& r) {
    BaseRaycaster* lm = l.module.get();
    BaseRaycaster* rm = r.module.get();
    if (lm != rm && lm && rm) {
        Camera* lc = lm->eventCamera();
        Camera* rc = rm->eventCamera();
        // The camera with the greater depth comes first, ahead of all sorting within canvases.
        if (lc && rc && lc->depth != rc->depth) return lc->depth < rc->depth ? 1 : -1;
        if (lm->sortOrderPriority() != rm->sortOrderPriority())
            return lm->sortOrderPriority() < rm->sortOrderPriority() ? 1 : -1;
        if (lm->renderOrderPriority() != rm->renderOrderPriority())
            return lm->renderOrderPriority() < rm->renderOrderPriority() ? 1 : -1;
    }
    if (l.sortingLayer != r.sortingLayer) {
        // Layers are ranked by their value, as an id says nothing about the order.
        int lv = SortingLayer::GetLayerValueFromID(l.sortingLayer);
        int rv = SortingLayer::GetLayerValueFromID(r.sortingLayer);
        if (lv != rv) return lv < rv ? 1 : -1;
    }
    if (l.sortingOrder != r.sortingOrder) return l.sortingOrder < r.sortingOrder ? 1 : -1;
    // Depths are weighed only between hits that share a root raycaster; otherwise distance is the
    // next test.
    if (l.depth != r.depth && lm && rm && lm->rootRaycaster() == rm->rootRaycaster()) return l.depth < r.depth ? 1 : -1;
    if (l.distance != r.distance) return l.distance < r.distance ? -1 : 1;
    if (l.index != r.index) return l.index < r.index ? -1 : 1;
    return 0;
}
}  // namespace

// Uses pointer data of its own, so asking leaves the hover and press state of real pointers
// untouched. The hits stay in the caller's vector, frontmost first.
bool EventSystem::AnyHitAt(Vector2 screenPos, std::vector<RaycastResult>& hits) {
    hits.clear();
    EventSystem* es = current();
    if (!es) return false;
    PointerEventData data(es);
    data.position = screenPos;
    es->RaycastAll(data, hits);
    return !hits.empty();
}

void EventSystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    // Walks a copy, as raycasters may register or leave meanwhile, and so checks the state of each
    // again before its turn.
    ForEachInCopy(BaseRaycaster::all(), [&](BaseRaycaster* r) {
        if (r->alive() && r->isActiveAndEnabled()) r->Raycast(eventData, results);
    });
    // Hits that compare equal keep the order in which they were found.
    StableSortSmall(results.begin(), results.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return compareResults(a, b) < 0; });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto* m = currentModule_.get();
    return m && m->IsPointerOverGameObject(pointerId);
}

}  // namespace engine::ui
