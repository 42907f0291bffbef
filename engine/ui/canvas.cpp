/*
 * Keeps the list of enabled canvases and the sorting layers, and puts screen-space root canvases
 * where they fill the screen or their camera's view. A canvas enters the list and the component
 * index when enabled and leaves both when disabled or destroyed; the lookups of parent, root,
 * event camera and sorting order climb the transform tree through that index. After each late
 * update the UI system first places the canvases and then has the layout rebuilt, since layout
 * works from the sizes that placement sets.
 */
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_drawing.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/core/walk_copy.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/layout.hpp"

namespace engine::ui {

std::string EnumName(RenderMode m) {
    switch (m) {
        case RenderMode::ScreenSpaceOverlay: return "ScreenSpaceOverlay";
        case RenderMode::ScreenSpaceCamera: return "ScreenSpaceCamera";
        case RenderMode::WorldSpace: return "WorldSpace";
    }
    return "Unknown";
}

std::string EnumName(AdditionalCanvasShaderChannels c) {
    static const std::pair<AdditionalCanvasShaderChannels, const char*> names[] = {
        {AdditionalCanvasShaderChannels::TexCoord1, "TexCoord1"},
        {AdditionalCanvasShaderChannels::TexCoord2, "TexCoord2"},
        {AdditionalCanvasShaderChannels::TexCoord3, "TexCoord3"},
        {AdditionalCanvasShaderChannels::Normal, "Normal"},
        {AdditionalCanvasShaderChannels::Tangent, "Tangent"}};
    std::string out;
    // The table's order decides the order of the names: TexCoord2 | Tangent is 18 and gives
    // "TexCoord2, Tangent". Bits without an entry add nothing, so a value made of such bits alone
    // gives "None".
    for (auto& [flag, name] : names)
        if (HasChannel(c, flag)) out += (out.empty() ? "" : ", ") + std::string(name);
    return out.empty() ? "None" : out;
}

namespace SortingLayer {
namespace {
struct LayerEntry {
    int id;
    std::string name;
};
std::vector<LayerEntry>& layers() {
    static std::vector<LayerEntry> l{{0, "Default"}};
    return l;
}
}  // namespace

int NameToID(const std::string& name) {
    for (auto& l : layers())
        if (l.name == name) return l.id;
    return 0;
}
std::string IDToName(int id) {
    for (auto& l : layers())
        if (l.id == id) return l.name;
    return "";
}
int GetLayerValueFromID(int id) {
    auto& l = layers();
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i].id == id) return static_cast<int>(i);
    return 0;
}
int Add(const std::string& name) {
    for (auto& l : layers())
        if (l.name == name) return l.id;
    // Starts from the highest id in use: with "Default" alone the first layer added gets 1, the
    // next 2.
    int id = 0;
    for (auto& l : layers()) id = std::max(id, l.id);
    layers().push_back({id + 1, name});
    return id + 1;
}
}  // namespace SortingLayer

namespace {
std::vector<Canvas*>& canvasList() {
    // Never destroyed: objects still alive when the process exits unregister during static teardown.
    static auto* list = new std::vector<Canvas*>();
    return *list;
}

// Starts at the parent, so a canvas on the same object does not count. Disabled canvases have left
// the index and are passed over, which makes a canvas under a disabled one a root.
Canvas* parentCanvas(const Canvas* c) {
    for (Transform* t = c->transform()->parent(); t; t = t->parent())
        if (Canvas* other = ComponentIndex<Canvas>::First(t->gameObject())) return other;
    return nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const { return parentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = parentCanvas(c)) c = p;
    return const_cast<Canvas*>(c);
}

Camera* Canvas::eventCamera() const {
    // The root's mode decides, so a nested canvas's own renderMode has no effect here. A camera
    // canvas without a camera gives null, as an overlay does.
    const Canvas* root = rootCanvas();
    switch (root->renderMode) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root->worldCamera.get();
        case RenderMode::WorldSpace: return root->worldCamera ? root->worldCamera.get() : Camera::main();
    }
    return nullptr;
}

int Canvas::effectiveSortingOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    // The parent exists, since a root returned above. With a root of order 5, a nested canvas of
    // order 9 that does not override counts as 5.
    return parentCanvas(this)->effectiveSortingOrder();
}

int Canvas::effectiveSortingLayerID() const {
    if (overrideSorting || isRootCanvas()) return sortingLayerID;
    return parentCanvas(this)->effectiveSortingLayerID();
}

const std::vector<Canvas*>& Canvas::allCanvases() { return canvasList(); }

void Canvas::OnEnable() {
    index_.enter(gameObject(), this);
    LayoutRebuilder::NoteCanvasesChanged();
    transform()->MarkBranchChanged();
    // UpdatePlacement gives up without a RectTransform, so the rectangle comes before it.
    AddRect(gameObject());
    auto& l = canvasList();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
    UpdatePlacement();
}

void Canvas::OnDisable() {
    index_.leave(this);
    std::erase(canvasList(), this);
    LayoutRebuilder::NoteCanvasesChanged();
    transform()->MarkBranchChanged();
}

Canvas::~Canvas() {
    // The list holds plain pointers, so a canvas must leave it before its memory goes, even if
    // OnDisable never ran. Erasing one that has left already does nothing.
    index_.leave(this);
    std::erase(canvasList(), this);
    LayoutRebuilder::NoteCanvasesChanged();
}

namespace {
// Moves only when the pose differs, so that an unchanged screen leaves the tree's matrices be.
void place(Transform* t, const Vector3& p, const Quaternion& q) {
    if (glm::length(t->position() - p) > 1e-6f || std::abs(glm::dot(t->rotation(), q)) < 1.0f - 1e-7f)
        t->setPositionAndRotation(p, q);
}
}  // namespace

float CanvasScaler::ScaleFor(Vector2 screen) const {
    const float rw = referenceResolution.x > 0 ? referenceResolution.x : 1.0f;
    const float rh = referenceResolution.y > 0 ? referenceResolution.y : 1.0f;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float byWidth = std::max(screen.x, 1.0f) / rw, byHeight = std::max(screen.y, 1.0f) / rh;
    // Blends the logarithms, so doubling one side and halving the other cancel at 0.5. A 1600 ×
    // 600 screen over 800 × 600 has ratios 2 and 1: factor 2 at 0, 1 at 1 and about 1.41 at 0.5.
    // The lower bound of one pixel above keeps the logarithms finite.
    return std::exp((1.0f - m) * std::log(byWidth) + m * std::log(byHeight));
}

void Canvas::UpdatePlacement() {
    if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    auto* rt = RectTransform::Of(this);
    if (!rt) return;
    // Null also for a camera canvas that has no camera, which is then laid over the screen like an
    // overlay.
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
        const Vector2 screen = cam ? Vector2(float(cam->pixelWidth()), float(cam->pixelHeight()))
                                   : Vector2(float(Screen::width()), float(Screen::height()));
        scaleFactor = scaler->ScaleFor(screen);
    }
    float sf = scaleFactor > 0 ? scaleFactor : 1.0f;
    Transform* t = transform();
    // The parent's scale is divided out below, so the canvas keeps its size in the world under a
    // scaled parent.
    Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3(1);
    auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
    float w, h, unit;
    if (!cam) {
        w = static_cast<float>(Screen::width());
        h = static_cast<float>(Screen::height());
        unit = sf;
        place(t, {w * 0.5f, h * 0.5f, 0.0f}, Quaternion(1, 0, 0, 0));
    } else {
        w = static_cast<float>(cam->pixelWidth());
        h = static_cast<float>(cam->pixelHeight());
        float d = planeDistance;
        float worldHeight = cam->orthographic ? 2.0f * cam->orthographicSize
                                              : 2.0f * d * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
        // The world size of one canvas unit. With an orthographicSize of 5, a height of 1000
        // pixels and a factor of 2 it is 10 * 2 / 1000 = 0.02; the canvas is 1000 / 2 = 500 units
        // high, and 500 * 0.02 fills the 10 units of view.
        unit = h > 0 ? worldHeight * sf / h : 1.0f;
        Transform* ct = cam->transform();
        place(t, ct->position() + ct->forward() * d, ct->rotation());
    }
    Vector3 scale{safeDiv(unit, parentScale.x), safeDiv(unit, parentScale.y), safeDiv(unit, parentScale.z)};
    if (scale != t->localScale()) t->setLocalScale(scale);
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0.5f, 0.5f});
    // The anchors are a point and the parent has no rectangle: the local position is the pivot.
    rt->setSizeDelta({w / sf, h / sf});
}

namespace {
void placeScreenCanvases() {
    ForEachInCopy(canvasList(), [](Canvas* c) {
        if (c->alive() && c->isActiveAndEnabled()) c->UpdatePlacement();
    });
}
}  // namespace

void Canvas::ForceUpdateCanvases() {
    placeScreenCanvases();
    LayoutRebuilder::RebuildAll();
}

float CanvasGroup::EffectiveAlpha(const Transform* t) {
    float a = 1.0f;
    for (; t; t = t->parent()) {
        bool stop = false;
        auto* groups = ComponentIndex<CanvasGroup>::On(t->gameObject());
        if (!groups) continue;
        for (auto* g : *groups) {
            a *= g->alpha;
            if (g->ignoreParentGroups) stop = true;
        }
        // Two nested groups of 0.5 give 0.25, or 0.5 when the lower one ignores its parents.
        if (stop) break;
    }
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const Transform* t) {
    for (; t; t = t->parent()) {
        bool stop = false;
        auto* groups = ComponentIndex<CanvasGroup>::On(t->gameObject());
        if (!groups) continue;
        for (auto* g : *groups) {
            // Tested before the flag that stops the climb: a group that is not interactable
            // refuses even when it ignores its parents.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return true;
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(RectTransform::Of(this), screenPoint, eventCamera);
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(RectTransform::Of(this), screenPoint, eventCamera);
}

void UISystem::onAfterLateUpdate() {
    // Runs each frame, because the screen, the camera or the scale factor may change without any
    // notice to the canvas.
    placeScreenCanvases();
    LayoutRebuilder::RebuildChanged();
}

void UISystem::onSceneLoaded() { EventSystem::EnsureDefault(); }

void Install() {
    auto& eng = Engine::instance();
    if (!eng.system<UISystem>()) eng.addSystem(std::make_unique<UISystem>());
    RenderSystem::AddContributor(&CanvasDrawing::instance());
}

}  // namespace engine::ui
