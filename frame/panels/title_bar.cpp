/*
 * Runs a floating panel's title bar and the tooltip balloon. Button and drag handlers change the
 * bar's mode, size or the shared Vodavi::guiAttached flag. While the panel floats, Update() moves
 * and turns it. LateUpdate() compares the flag and display mode with `_applied`, switches the
 * canvas through attach() or restore(), then lays out the attached container. `_applied` records
 * what was really done and decides which half of the code may touch the panel. Awake() must find
 * the panel and Start() record its scale before sizes can be applied.
 */
#include "frame/panels/title_bar.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/graphic.hpp"
#include "frame/mode/vr_mode_detector.hpp"
#include "frame/panels/gui_toggler.hpp"
#include "frame/records/vodavi.hpp"

namespace museum {

using namespace engine;
using engine::ui::RectTransform;

// A null rectangle gives the default state: centred anchors and pivot, zero size, scale 1.
RectState RectState::Of(const RectTransform* r) {
    RectState s;
    if (!r) return s;
    s.anchorMin = r->anchorMin();
    s.anchorMax = r->anchorMax();
    s.pivot = r->pivot();
    s.size = r->sizeDelta();
    s.anchored = r->anchoredPosition3D();
    s.scale = r->localScale();
    s.rotation = r->localRotation();
    return s;
}

// A null target is ignored, so restore() can pass a container that is already gone.
void RectState::ApplyTo(RectTransform* r) const {
    if (!r) return;
    r->setAnchorMin(anchorMin);
    r->setAnchorMax(anchorMax);
    r->setPivot(pivot);
    r->setSizeDelta(size);
    r->setAnchoredPosition3D(anchored);
    r->setLocalScale(scale);
    r->setLocalRotation(rotation);
}

bool PanelsInVRMode() {
    if (VRModeDetector::AwaitingModeConfig()) return VRModeDetector::IsXRDisplayRunning();
    return VRModeDetector::IsVRMode();
}

// ---- TitleBar

TitleBar* TitleBar::AttachedIn(GameObject* menu) {
    // The search includes inactive objects, but IsAttached() then refuses a bar that is not active
    // in the hierarchy.
    if (!menu) return nullptr;
    TitleBar* bar = menu->GetComponentInChildren<TitleBar>(true);
    return bar && bar->IsAttached() ? bar : nullptr;
}

// Handles two layouts: the bar sits inside the container, or the container hangs under the bar's
// parent. Null means that this panel cannot be attached.
RectTransform* TitleBar::container() const {
    Transform* parent = transform()->parent();
    if (!parent) return nullptr;
    if (parent->gameObject()->name() == AttachContainerName) return RectTransform::Of(parent->gameObject());
    if (Transform* c = parent->Find(AttachContainerName)) return RectTransform::Of(c->gameObject());
    return nullptr;
}

// Tells whether the bar should be attached now, not whether it is: syncAttach() compares this with
// `_applied`. The flag is shared by all bars, so the other conditions decide which of them follow
// it.
bool TitleBar::IsAttached() const {
    return btnAttach && Vodavi::guiAttached && gameObject()->activeInHierarchy() && !PanelsInVRMode() &&
           container() != nullptr;
}

// Applies the change to this bar at once; other bars notice the cleared flag in their own
// LateUpdate().
void TitleBar::Detach() {
    Vodavi::guiAttached = false;
    syncAttach();
}

void TitleBar::Awake() {
    Transform* parent = transform()->parent();
    _panel = parent;
    // When the bar lives inside the container, the panel is one level higher, so that moving and
    // scaling act on the whole panel and not on the container.
    if (parent && parent->gameObject()->name() == AttachContainerName && parent->parent()) _panel = parent->parent();
    // Listeners are added once only; a second set would make one click on Face me toggle twice and
    // so do nothing.
    if (_bound) return;
    _bound = true;
    auto bind = [](Ref<ui::Button>& b, std::function<void()> fn) {
        if (b) b->onClick.AddListener(std::move(fn));
    };
    bind(btnClose, [this] { OnClose(); });
    bind(btnFix, [this] { OnFix(); });
    bind(btnFollow, [this] { OnFollow(); });
    bind(btnFaceMe, [this] { OnFaceMe(); });
    bind(btnSizeMinus, [this] { OnSizeMinus(); });
    bind(btnSizePlus, [this] { OnSizePlus(); });
    bind(btnAttach, [this] { OnAttachClicked(); });
}

void TitleBar::Start() {
    // The scale must be recorded before applySize() multiplies it. The default index 3 is the step
    // 1.0, so the panel first keeps its authored size.
    if (_panel) _defaultScale = _panel->localScale();
    _initialized = true;
    _sizeIndex = DefaultSizeIndex;
    applySize();
    tint();
    if (startInFollowMode) enterFollowDefault();
}

void TitleBar::OnEnable() {
    // The first enabling comes before Start(), when the panel's own scale is not yet recorded;
    // Start() does this set-up then.
    if (!_initialized) return;
    // Enabling again resets the mode and facing but keeps the chosen size step.
    _mode = Mode::Fix;
    _continuousFaceMe = true;
    if (!_applied) applySize();
    tint();
    if (startInFollowMode) enterFollowDefault();
}

// Following needs a camera to measure the offset from. Without one the request waits for the first
// Update() that finds a camera.
void TitleBar::enterFollowDefault() {
    if (Camera::main()) OnFollow();
    else _pendingFollowDefault = true;
}

void TitleBar::Update() {
    // An attached panel is placed by layoutAttached(); following or turning it here would work
    // against that.
    if (_applied || !_panel) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    if (_pendingFollowDefault) {
        _pendingFollowDefault = false;
        OnFollow();
    }
    Transform* p = _panel.get();
    if (_mode == Mode::Follow) {
        // The offset is in the camera's local space, so the target moves and turns with the
        // viewer's head.
        const Vector3 target = cam->transform()->TransformPoint(_followLocalOffset);
        // Covers a share of the remaining gap each frame: at 0.02 s and a smoothing of 4 it is 8
        // %. The clamp stops a frame longer than 0.25 s from overshooting the target.
        const float t = std::clamp(Time::deltaTime() * followSmoothing, 0.0f, 1.0f);
        p->setPosition(p->position() + (target - p->position()) * t);
    }
    if (_continuousFaceMe) {
        // Points from the camera to the panel, so the panel's forward axis faces away from the
        // viewer. A panel at the camera's own position has no direction and keeps its rotation.
        const Vector3 dir = p->position() - cam->transform()->position();
        if (glm::length(dir) > 1e-5f) p->setRotation(LookRotation(glm::normalize(dir), Vec3::up));
    }
}

void TitleBar::OnFix() {
    _mode = Mode::Fix;
    tint();
}

// Measures the offset from where the panel is now, so following starts without a jump.
void TitleBar::OnFollow() {
    if (Camera* cam = Camera::main(); cam && _panel)
        _followLocalOffset = cam->transform()->InverseTransformPoint(_panel->position());
    _mode = Mode::Follow;
    tint();
}

void TitleBar::OnFaceMe() {
    _continuousFaceMe = !_continuousFaceMe;
    tint();
}

// Fix and Follow exclude each other; Face me is independent and can be lit beside either.
void TitleBar::tint() {
    auto paint = [this](Ref<ui::Button>& b, bool on) {
        if (b && b->targetGraphic) b->targetGraphic->color = on ? colActive : colInactive;
    };
    paint(btnFix, _mode == Mode::Fix);
    paint(btnFollow, _mode == Mode::Follow);
    paint(btnFaceMe, _continuousFaceMe);
}

// While attached, the panel's scale is left alone: the new `_attachScale` takes effect in the next
// layoutAttached().
void TitleBar::applySize() {
    if (_panel && !_applied) _panel->setLocalScale(_defaultScale * SizeSteps[_sizeIndex]);
    refreshSizeButtons();
}

void TitleBar::refreshSizeButtons() {
    // The 0.001 margin absorbs rounding from repeated 0.1 steps, so a scale a hair above the
    // minimum already disables the button.
    const bool minus = _applied ? _attachScale > minScale + 0.001f : _sizeIndex > 0;
    const bool plus = _applied ? _attachScale < maxScale - 0.001f : _sizeIndex < static_cast<int>(SizeSteps.size()) - 1;
    if (btnSizeMinus) btnSizeMinus->setInteractable(minus);
    if (btnSizePlus) btnSizePlus->setInteractable(plus);
}

// Floating, this moves one entry down SizeSteps, such as 1.0 to 0.8. Attached, it subtracts
// `scaleStep`, such as 1.0 to 0.9. The two sizes are kept apart, so attaching does not lose the
// floating step.
void TitleBar::OnSizeMinus() {
    if (_applied) _attachScale = std::max(minScale, _attachScale - scaleStep);
    else _sizeIndex = std::max(0, _sizeIndex - 1);
    applySize();
}

void TitleBar::OnSizePlus() {
    if (_applied) _attachScale = std::min(maxScale, _attachScale + scaleStep);
    else _sizeIndex = std::min(static_cast<int>(SizeSteps.size()) - 1, _sizeIndex + 1);
    applySize();
}

void TitleBar::OnBeginDrag(ui::PointerEventData& e) {
    if (_applied || !_panel) return;
    // Dragging ends Follow mode, which would otherwise pull the panel back to its old offset.
    OnFix();
    Camera* cam = e.pressEventCamera();
    if (!cam) cam = Camera::main();
    if (!cam) return;
    Vector3 n = -cam->transform()->forward();
    const float len = glm::length(n);
    n = len > 1e-5f ? n / len : Vector3(0, 0, 0);
    // The plane passes through the panel and faces the camera, so the drag keeps the depth it
    // started at.
    _dragPlane = Plane(n, _panel->position());
    const Ray ray = cam->ScreenPointToRay(e.position);
    // Keeps the grabbed point under the pointer; without the offset the panel's origin would jump
    // there.
    if (auto t = _dragPlane.Raycast(ray)) _dragOffset = _panel->position() - ray.GetPoint(*t);
}

void TitleBar::OnDrag(ui::PointerEventData& e) {
    if (_applied || !_panel) return;
    Camera* cam = e.pressEventCamera();
    if (!cam) cam = Camera::main();
    if (!cam) return;
    const Ray ray = cam->ScreenPointToRay(e.position);
    // A ray that misses the plane leaves the panel where it is.
    if (auto t = _dragPlane.Raycast(ray)) _panel->setPosition(ray.GetPoint(*t) + _dragOffset);
}

void TitleBar::OnClose() {
    // Prefers the toggler above this panel, then one found in the scene, and only without either
    // hides the panel directly.
    SimpleGUIToggler* toggler = _panel ? _panel->gameObject()->GetComponentInParent<SimpleGUIToggler>(true) : nullptr;
    if (!toggler) toggler = FindObjectOfType<SimpleGUIToggler>(true);
    if (toggler) toggler->CloseGUI();
    else if (_panel) _panel->gameObject()->SetActive(false);
}

void TitleBar::OnAttachClicked() {
    if (PanelsInVRMode()) return;
    Vodavi::guiAttached = !Vodavi::guiAttached;
    syncAttach();
}

// Acts only when wish and state differ, so it can run every frame without saving the layout twice.
void TitleBar::syncAttach() {
    const bool want = IsAttached();
    if (want != _applied) {
        if (want) attach();
        else restore();
    }
    // Chosen from `_applied` after the switch, so a failed attach() keeps showing the attach icon.
    if (btnAttach && attachIcon && detachIcon)
        if (ui::Image* img = btnAttach->image()) img->sprite = _applied ? detachIcon : attachIcon;
}

void TitleBar::attach() {
    Camera* cam = Camera::main();
    // Each early return leaves `_applied` false and nothing changed, so syncAttach() tries again
    // next frame, for example once a camera exists.
    if (!_panel || !cam) return;
    ui::Canvas* canvas = _panel->gameObject()->GetComponent<ui::Canvas>();
    if (!canvas) canvas = _panel->gameObject()->GetComponentInParent<ui::Canvas>(true);
    RectTransform* box = container();
    if (!canvas || !box) return;
    _canvas = canvas;
    _container = box;
    // Everything is saved before the first change to the canvas, as restore() needs the floating
    // layout.
    _savedRenderMode = canvas->renderMode;
    _savedCamera = canvas->worldCamera;
    _savedPlaneDistance = canvas->planeDistance;
    _canvasState = RectState::Of(RectTransform::Of(_panel->gameObject()));
    _containerState = RectState::Of(box);
    canvas->renderMode = ui::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = planeDistance;
    canvas->UpdatePlacement();
    _applied = true;
    refreshSizeButtons();
}

void TitleBar::restore() {
    // Cleared first, because applySize() below scales the panel only when it is not attached.
    _applied = false;
    // The reference may have gone empty since attach(); then only the remaining parts are
    // restored.
    if (ui::Canvas* canvas = _canvas.get()) {
        canvas->renderMode = _savedRenderMode;
        canvas->worldCamera = _savedCamera;
        canvas->planeDistance = _savedPlaneDistance;
    }
    if (_panel) _canvasState.ApplyTo(RectTransform::Of(_panel->gameObject()));
    _containerState.ApplyTo(_container.get());
    applySize();
}

void TitleBar::LateUpdate() {
    if (btnAttach) {
        const bool show = !PanelsInVRMode();
        if (btnAttach->gameObject()->activeSelf() != show) btnAttach->gameObject()->SetActive(show);
    }
    // Checked every frame, since the flag, the display mode and the bar's visibility can change
    // without a call to this bar.
    syncAttach();
    if (_applied) layoutAttached();
}

void TitleBar::layoutAttached() {
    ui::Canvas* canvas = _canvas.get();
    RectTransform* box = _container.get();
    if (!canvas || !box) return;
    if (!canvas->worldCamera) canvas->worldCamera = Camera::main();
    // The canvas is placed before measuring, so corners and canvas size belong to this frame's
    // camera.
    canvas->UpdatePlacement();
    Transform* ct = box->transform();
    // Starts as an inverted box, so the first corner sets all four bounds.
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    auto grow = [&](GameObject* go) {
        RectTransform* r = RectTransform::Of(go);
        if (!r) return;
        for (const Vector3& w : r->GetWorldCorners()) {
            // Measuring in the container's local space leaves out its own scale, so last frame's
            // result does not feed into this one.
            const Vector3 l = ct->InverseTransformPoint(w);
            minX = std::min(minX, l.x);
            maxX = std::max(maxX, l.x);
            minY = std::min(minY, l.y);
            maxY = std::max(maxY, l.y);
        }
    };
    for (int i = 0; i < ct->childCount(); ++i) {
        GameObject* child = ct->GetChild(i)->gameObject();
        // The bar itself and hidden children do not count towards the content's size.
        if (!child->activeSelf() || child == gameObject()) continue;
        Transform* t = child->transform();
        if (t->childCount() == 0) {
            grow(child);
            continue;
        }
        // A child with children of its own is measured by its active ones, not by its own
        // rectangle.
        for (int k = 0; k < t->childCount(); ++k)
            if (t->GetChild(k)->gameObject()->activeSelf()) grow(t->GetChild(k)->gameObject());
    }
    const float w = maxX - minX, h = maxY - minY;
    // Also catches the case where nothing was measured and the box is still inverted; the previous
    // layout then stays.
    if (!(w > 0) || !(h > 0)) return;
    RectTransform* cr = RectTransform::Of(canvas->gameObject());
    const float ch = cr ? cr->height() : 0, cw = cr ? cr->width() : 0;
    box->setPivot({0, 0});
    box->setAnchors({0, 0}, {0, 0});
    // Fits the content into both limits, then applies the user's scale. With a canvas of 800 by
    // 1000 and content of 1900 by 900, height allows 450/900 = 0.5 and width 760/1900 = 0.4, so
    // 0.4 is used.
    const float scale = _attachScale * std::min(ch * attachedHeight / h, cw * 0.95f / w);
    box->setLocalScale({scale, scale, scale});
    // Turns margins in pixels into canvas units; the lower bound avoids a division by zero.
    const float k = 1.0f / std::max(canvas->scaleFactor, 0.0001f);
    // Subtracting the scaled minimum puts the content's edge, not the container's origin, on the
    // margin. With k = 0.5, a margin of 20, minX = -100 and scale 0.5, x is 10 + 50 = 60 and the
    // left edge lands at 10.
    box->setAnchoredPosition({k * leftMargin - minX * scale, k * bottomMargin - minY * scale});
}

// ---- Tooltips

void TooltipDisplay::Awake() {
    Instance = this;
    if (ui::TextBase* t = tooltipText.get()) {
        t->fontSize = fontSize;
        // Automatic sizing would override the fixed font size set above.
        if (auto* plain = dynamic_cast<ui::Text*>(t)) plain->resizeTextForBestFit = false;
        if (auto* rich = dynamic_cast<ui::RichText*>(t)) rich->enableAutoSizing = false;
        _canvas = t->gameObject()->GetComponentInParent<ui::Canvas>(true);
    }
    if (tooltipBalloon) {
        _balloonRect = RectTransform::Of(tooltipBalloon.get());
        tooltipBalloon->SetActive(false);
    }
}

void TooltipDisplay::OnDestroy() {
    // A newer display may already have taken the place, and must not be cleared by the old one.
    if (Instance == this) Instance = nullptr;
}

// Does nothing without a display. The text and position are set before the balloon is switched on,
// so it does not appear with the previous message; a null source keeps the last position.
void TooltipDisplay::Show(const std::string& message, RectTransform* source) {
    TooltipDisplay* d = Instance;
    if (!d) return;
    if (d->tooltipText) d->tooltipText->text = message;
    if (source && d->tooltipBalloon) d->tooltipBalloon->transform()->setPosition(source->position());
    d->_textSortingOrder = (d->_canvas ? d->_canvas->sortingOrder : 0) + d->textSortingOrderOffset;
    if (d->tooltipText)
        if (ui::Canvas* own = d->tooltipText->GetComponent<ui::Canvas>()) {
            own->overrideSorting = true;
            own->sortingLayerID = d->_canvas ? d->_canvas->sortingLayerID : 0;
            own->sortingOrder = d->_textSortingOrder;
        }
    if (d->tooltipBalloon) d->tooltipBalloon->SetActive(true);
}

void TooltipDisplay::Hide() {
    if (Instance && Instance->tooltipBalloon) Instance->tooltipBalloon->SetActive(false);
}

void TooltipTrigger::OnPointerEnter(ui::PointerEventData&) { TooltipDisplay::Show(message, RectTransform::Of(this)); }
void TooltipTrigger::OnPointerExit(ui::PointerEventData&) { TooltipDisplay::Hide(); }

}  // namespace museum
