/*
 * Keeps a registry of layout controllers and runs them over the branches that need laying out,
 * widths first and then heights. A frame's pass polls directly set inputs, compares each branch
 * root's change stamp with the remembered one, and hands the controllers of the differing branches
 * to a sorted run from parents to children. Groups and fitters then ask for sizes through
 * LayoutUtility, which combines the answers of an object's layout elements; a group is itself such
 * an element, so the question recurses down nested groups. During a run the answers for the
 * current axis are cached and shared by its controllers.
 */
#include "engine/ui/layout.hpp"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

namespace {
std::vector<LayoutController*>& controllers() {
    // Never destroyed: objects still alive when the process exits unregister during static teardown.
    static auto* list = new std::vector<LayoutController*>();
    return *list;
}

struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
};

// While a pass lays out one axis, the sizes elements ask for do not change: each is
// worked out once.
struct PassCache {
    // The initial -1 equals neither axis, so the cache stays out of use until a run sets the axis.
    int axis = -1;
    std::unordered_map<const RectTransform*, Sizes> sizes;
};
// Null outside a run; sizes asked for then are worked out afresh on each call.
PassCache*& activeCache() {
    static PassCache* c = nullptr;
    return c;
}

// A negative answer is skipped before it can raise `best`, so a high-priority element that says
// nothing does not hide a lower one. With priority 1 answering -1 and priority 0 answering 40 the
// result is 40; with 40 and 60 at equal priority it is 60. The fallback stands when no element
// answers.
template <class F>
float layoutProperty(const std::vector<ILayoutElement*>& elements, F get, float fallback) {
    float value = fallback;
    int best = INT_MIN;
    for (const ILayoutElement* e : elements) {
        int p = e->layoutPriority();
        if (p < best) continue;
        float v = get(e);
        if (v < 0) continue;
        if (p > best) {
            value = v;
            best = p;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

Sizes sizesOf(const RectTransform* rect, int axis) {
    if (!rect) return {};
    PassCache* cache = activeCache();
    if (cache && cache->axis == axis) {
        auto it = cache->sizes.find(rect);
        if (it != cache->sizes.end()) return it->second;
    }
    Sizes s;
    if (auto* list = ComponentIndex<ILayoutElement>::On(rect->gameObject())) {
        s.min = layoutProperty(*list, [axis](const ILayoutElement* e) { return e->layoutMinSize(axis); }, 0.0f);
        // Preferred is never below the minimum, which the interpolation in the group's SetLayout
        // relies on.
        s.preferred = std::max(
            s.min, layoutProperty(*list, [axis](const ILayoutElement* e) { return e->layoutPreferredSize(axis); }, 0.0f));
        s.flexible = layoutProperty(*list, [axis](const ILayoutElement* e) { return e->layoutFlexibleSize(axis); }, 0.0f);
    }
    // Stored only after the elements have answered: a group's answer re-enters this function for
    // its children and adds their entries to the same map.
    if (cache && cache->axis == axis) cache->sizes.emplace(rect, s);
    return s;
}

int depthOf(const Transform* t) {
    int d = 0;
    for (t = t->parent(); t; t = t->parent()) ++d;
    return d;
}

int g_lastPassCount = 0;
// Stored by layoutRoot with each cached root; raising it makes those roots stale. It starts at 1
// while the controllers' copies start at 0.
std::uint64_t g_canvasGeneration = 1;

void runControllers(std::vector<LayoutController*> list) {
    g_lastPassCount = static_cast<int>(list.size());
    std::vector<std::pair<int, LayoutController*>> keyed;
    keyed.reserve(list.size());
    // Parents come before children, and a fitter before the group on its own object, because each
    // controller reads the rectangle left by those before it. At depth 3 a fitter gets key 6 and a
    // group 7; a fitter one level down gets 8.
    for (auto* c : list) keyed.push_back({depthOf(c->transform()) * 2 + (c->selfController() ? 0 : 1), c});
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    PassCache cache;
    // The previous cache is put back at the end, so a run started from within another does not
    // leave the outer one pointing at a dead local.
    PassCache* outer = activeCache();
    activeCache() = &cache;
    for (int axis = 0; axis < 2; ++axis) {
        cache.axis = axis;
        // Cleared for each axis, since the entries do not record which axis they belong to.
        cache.sizes.clear();
        for (auto& [k, c] : keyed)
            if (c->alive() && c->isActiveAndEnabled()) c->SetLayout(axis);
    }
    activeCache() = outer;
}
}  // namespace

namespace LayoutUtility {
float GetMinSize(const RectTransform* rect, int axis) { return sizesOf(rect, axis).min; }
float GetPreferredSize(const RectTransform* rect, int axis) { return sizesOf(rect, axis).preferred; }
float GetFlexibleSize(const RectTransform* rect, int axis) { return sizesOf(rect, axis).flexible; }
bool IgnoresLayout(const GameObject* go) {
    if (auto* list = ComponentIndex<LayoutElement>::On(go))
        for (auto* le : *list)
            if (le->ignoreLayout) return true;
    return false;
}
}  // namespace LayoutUtility

// Enters two indexes: one is read by IgnoresLayout, the other by the size queries and the input
// polling.
void LayoutElement::OnEnable() {
    index_.enter(gameObject(), this);
    element_.enter(gameObject(), this);
    transform()->MarkBranchChanged();
}
void LayoutElement::OnDisable() {
    index_.leave(this);
    element_.leave(this);
    transform()->MarkBranchChanged();
}
// The remembered inputs start at zero while the size fields default to -1, so the first call on an
// untouched element reports a change.
bool LayoutElement::layoutInputsChanged() {
    Inputs now{ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight,
               priority};
    if (now == seen_) return false;
    seen_ = now;
    return true;
}
LayoutElement::~LayoutElement() {
    index_.leave(this);
    element_.leave(this);
}

void HorizontalOrVerticalLayoutGroup::OnEnable() {
    LayoutController::OnEnable();
    element_.enter(gameObject(), this);
}
void HorizontalOrVerticalLayoutGroup::OnDisable() {
    LayoutController::OnDisable();
    element_.leave(this);
}
HorizontalOrVerticalLayoutGroup::~HorizontalOrVerticalLayoutGroup() { element_.leave(this); }

void LayoutController::OnEnable() {
    auto& l = controllers();
    // The search keeps a controller from being listed twice, which would make a run lay it out
    // twice.
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
    transform()->MarkBranchChanged();
}
void LayoutController::OnDisable() {
    std::erase(controllers(), this);
    transform()->MarkBranchChanged();
}

// The cached root holds until some transform is reparented or the canvas generation moves on. The
// walk goes on to the top instead of stopping at the first canvas, so with nested canvases the
// outermost one wins.
Transform* LayoutController::layoutRoot() const {
    if (root_ && rootParenting_ == Transform::parentingCount() && rootCanvases_ == g_canvasGeneration) return root_;
    Transform* top = transform();
    Transform* canvasRoot = nullptr;
    for (Transform* t = top; t; t = t->parent()) {
        top = t;
        if (ComponentIndex<Canvas>::First(t->gameObject())) canvasRoot = t;
    }
    root_ = canvasRoot ? canvasRoot : top;
    rootParenting_ = Transform::parentingCount();
    rootCanvases_ = g_canvasGeneration;
    return root_;
}

bool HorizontalOrVerticalLayoutGroup::layoutInputsChanged() {
    Inputs now{padding.left,     padding.right,      padding.top,           padding.bottom,         spacing,
               childAlignment,   childControlWidth,  childControlHeight,    childForceExpandWidth,  childForceExpandHeight,
               reverseArrangement};
    if (now == seen_) return false;
    seen_ = now;
    return true;
}

bool ContentSizeFitter::controllerInputsChanged() {
    if (horizontalFit == seenHorizontal_ && verticalFit == seenVertical_) return false;
    seenHorizontal_ = horizontalFit;
    seenVertical_ = verticalFit;
    return true;
}
// Erasing again after OnDisable does nothing; this covers destruction while still registered.
LayoutController::~LayoutController() { std::erase(controllers(), this); }

std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform()->children()) {
        GameObject* go = c->gameObject();
        if (!go->activeSelf() || LayoutUtility::IgnoresLayout(go)) continue;
        if (auto* r = RectTransform::Of(go)) out.push_back(r);
    }
    return out;
}

// A child whose size is not controlled asks for exactly its present size and does not flex.
// Force-expand then raises the flexible share to at least 1 in either case, so such a child gets a
// larger cell while keeping its own size.
void HorizontalOrVerticalLayoutGroup::childSizes(const RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (!control) {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand) flexible = std::max(flexible, 1.0f);
}

HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::calc(int axis) const {
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    Totals t{pad, pad, 0};
    // True when the axis runs across the stacking direction: there the largest child decides,
    // while along it the children add up.
    bool across = vertical_ != (axis == 1);
    auto kids = rectChildren();
    for (auto* child : kids) {
        float mn, pr, fl;
        childSizes(child, axis, mn, pr, fl);
        if (across) {
            t.min = std::max(mn + pad, t.min);
            t.preferred = std::max(pr + pad, t.preferred);
            t.flexible = std::max(fl, t.flexible);
        } else {
            t.min += mn + spacing;
            t.preferred += pr + spacing;
            t.flexible += fl;
        }
    }
    // The loop added spacing after every child, so the last one is taken back. Padding of 10 on
    // both sides, spacing 5 and children of 50 and 30 give 20 + 55 + 35 - 5 = 105.
    if (!across && !kids.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

// The alignments are numbered row by row, three to a row, so the remainder is the column and the
// quotient the row. The value 5 gives 1.0 across and 0.5 down.
float HorizontalOrVerticalLayoutGroup::alignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// With 200 available, 10 of padding on each side and 100 required, the surplus is 80 and centring
// starts at 10 + 40 = 50. A negative surplus is shared out the same way, so oversized content
// overhangs according to the alignment.
float HorizontalOrVerticalLayoutGroup::startOffset(int axis, float requiredWithoutPadding) const {
    float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = RectTransform::Of(this)->rect().size()[axis];
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * alignmentOnAxis(axis);
}

namespace {
// Places a child from the top left corner of its parent: `pos` is the distance from the
// left (x) or down from the top (y).
void setChildAlongAxis(RectTransform* child, int axis, float pos, float size, bool setSize) {
    Vector2 mn = child->anchorMin(), mx = child->anchorMax();
    // Both anchors go to the parent's left or top edge, so the position below can be measured from
    // that edge.
    mn[axis] = mx[axis] = axis == 0 ? 0.0f : 1.0f;
    child->setAnchors(mn, mx);
    if (setSize) {
        Vector2 d = child->sizeDelta();
        d[axis] = size;
        child->setSizeDelta(d);
    }
    float s = child->sizeDelta()[axis];
    float pv = child->pivot()[axis];
    Vector2 a = child->anchoredPosition();
    // Converts an edge distance to a pivot position, with y pointing up. For pos 10, size 40 and
    // pivot 0.5, x becomes 30 and y becomes -30.
    a[axis] = axis == 0 ? pos + s * pv : -pos - s * (1.0f - pv);
    child->setAnchoredPosition(a);
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    auto* self = RectTransform::Of(this);
    if (!self) return;
    auto kids = rectChildren();
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    float size = self->rect().size()[axis];
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float align = alignmentOnAxis(axis);
    bool across = vertical_ != (axis == 1);
    if (across) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (auto* child : kids) {
            float mn, pr, fl;
            childSizes(child, axis, mn, pr, fl);
            // A child takes the inner space but no more than its preferred size unless it flexes,
            // and no less than its minimum. With 180 inside and 100 preferred it gets 100, or 180
            // when flexible. The inner max keeps the upper bound from falling below the lower,
            // which std::clamp requires.
            float required = std::clamp(inner, mn, std::max(mn, fl > 0 ? size : pr));
            float start = startOffset(axis, required);
            if (control) {
                setChildAlongAxis(child, axis, start, required, true);
            } else {
                float inCell = (required - child->sizeDelta()[axis]) * align;
                setChildAlongAxis(child, axis, start + inCell, 0, false);
            }
        }
        return;
    }
    Totals tot = calc(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMul = 0;
    // Space beyond the preferred total goes to flexible children in proportion to their share, or,
    // when none flex, shifts the whole row by the alignment. A surplus of 100 over a flexible
    // total of 2 adds 50 per unit.
    float surplus = size - tot.preferred;
    if (surplus > 0) {
        if (tot.flexible == 0)
            pos = startOffset(axis, tot.preferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            flexMul = surplus / tot.flexible;
    }
    float minMaxLerp = 0;
    // Between minimum and preferred all children grow by the same fraction: size 150 with totals
    // 100 and 200 gives 0.5. The test avoids dividing by zero; equal totals mean each child's two
    // sizes are equal too, so 0 serves.
    if (tot.min != tot.preferred) minMaxLerp = Mathf::Clamp01((size - tot.min) / (tot.preferred - tot.min));
    for (auto* child : kids) {
        float mn, pr, fl;
        childSizes(child, axis, mn, pr, fl);
        float childSize = Mathf::Lerp(mn, pr, minMaxLerp) + fl * flexMul;
        if (control) {
            setChildAlongAxis(child, axis, pos, childSize, true);
        } else {
            float inCell = (childSize - child->sizeDelta()[axis]) * align;
            setChildAlongAxis(child, axis, pos + inCell, 0, false);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child still
        // occupies its full share.
        pos += childSize + spacing;
    }
}

// When a group sits on the same object, its totals supply this size, and the group then places its
// children in the resized rectangle.
void ContentSizeFitter::SetLayout(int axis) {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    auto* self = RectTransform::Of(this);
    if (fit == FitMode::Unconstrained || !self) return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(self, axis)
                                         : LayoutUtility::GetPreferredSize(self, axis);
    self->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

namespace {
// Inputs that code sets directly, compared with the last frame's: a change marks the
// element's branch.
void pollInputs() {
    for (auto& [go, list] : ComponentIndex<ILayoutElement>::All()) {
        bool changed = false;
        // The call comes before `|| changed` so that it is never short-circuited: every element
        // must remember its current inputs, or a later one would report the same change again next
        // frame.
        for (ILayoutElement* e : list) changed = e->layoutInputsChanged() || changed;
        if (changed) go->transform()->MarkBranchChanged();
    }
    for (auto* c : controllers())
        if (c->controllerInputsChanged()) c->transform()->MarkBranchChanged();
}

// Each branch's stamp as it was when its last pass began.
std::vector<std::pair<const Transform*, std::uint64_t>>& seenStamps() {
    static auto* seen = new std::vector<std::pair<const Transform*, std::uint64_t>>();
    return *seen;
}

void rebuild(bool all) {
    // Must come before the stamps are read, so that changes found by polling count in this pass.
    pollInputs();
    auto& seen = seenStamps();
    // Kept between passes: a pass that finds nothing to do allocates nothing.
    static std::vector<std::pair<const Transform*, std::uint64_t>> next;
    static std::vector<const Transform*> dirty;
    static std::vector<LayoutController*> list;
    next.clear();
    dirty.clear();
    list.clear();
    for (auto* c : controllers()) {
        if (!c->alive() || !c->isActiveAndEnabled()) continue;
        const Transform* root = c->layoutRoot();
        // `next` also serves as the list of roots already met, so each branch is judged once, by
        // its first enabled controller.
        auto known = std::find_if(next.begin(), next.end(), [root](const auto& e) { return e.first == root; });
        if (known == next.end()) {
            next.push_back({root, root->branchStamp()});
            auto before = std::find_if(seen.begin(), seen.end(), [root](const auto& e) { return e.first == root; });
            if (all || before == seen.end() || before->second != root->branchStamp()) dirty.push_back(root);
        }
        if (std::find(dirty.begin(), dirty.end(), root) != dirty.end()) list.push_back(c);
    }
    // The stamps kept are those read before the controllers run. A stamp raised by the run itself
    // therefore differs next time, and the branch gets another pass.
    seen.swap(next);
    // Reset here because runControllers, which sets the count, is skipped when nothing is dirty.
    g_lastPassCount = 0;
    if (!list.empty()) runControllers(list);
}
}  // namespace

namespace LayoutRebuilder {
// Leaves the remembered stamps alone, so a branch already marked as changed is still laid out by
// the next RebuildChanged.
void ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    std::vector<LayoutController*> list;
    for (auto* c : controllers())
        if (c->transform() == root->transform() || c->transform()->IsChildOf(root->transform())) list.push_back(c);
    runControllers(std::move(list));
}

void RebuildAll() { rebuild(true); }
void RebuildChanged() { rebuild(false); }
int LastPassControllerCount() { return g_lastPassCount; }
void NoteCanvasesChanged() { ++g_canvasGeneration; }
}  // namespace LayoutRebuilder

}  // namespace engine::ui
