#pragma once
// Automatic layout: elements report minimum, preferred and flexible sizes; horizontal and
// vertical layout groups size and place their children from them; a content size fitter
// sizes its own rectangle to its content. Each pass does the widths of the whole tree
// first, top down, then the heights, so that a wrapped text knows its width before it
// reports its height.
//
// After the late step of every frame the layout runs for the canvases whose branch
// changed: a rectangle's anchors, pivot or size, a child added, removed, moved or
// (de)activated, a layout component enabled or disabled, or a layout input that code sets
// directly (a text, its font or size, a group's or element's settings), which is compared
// with the last frame's each frame. A pass that moved something runs once more the next
// frame, so that layouts needing two passes settle as before. Canvas::ForceUpdateCanvases
// and LayoutRebuilder::ForceRebuildLayoutImmediate lay out at once, changed or not.
#include "engine/core/component.hpp"
#include "engine/render/text_anchor.hpp"
#include "engine/ui/component_index.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

// Alignments are the renderer's: UpperLeft .. LowerRight, row by row.
using engine::TextAnchor;

// What an element asks of the layout along an axis (0 horizontal, 1 vertical); a negative
// value says nothing. Among the elements of one object the highest priority speaks, and
// the largest value among equals.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float layoutMinSize(int axis) const { (void)axis; return -1; }
    virtual float layoutPreferredSize(int axis) const { (void)axis; return -1; }
    virtual float layoutFlexibleSize(int axis) const { (void)axis; return -1; }
    virtual int layoutPriority() const { return 0; }
    // Whether the inputs that code sets directly differ from those of the last call (which
    // remembers them).
    virtual bool layoutInputsChanged() { return false; }
};

// Sizes set by hand on an object, and the switch that takes it out of its parent's layout.
class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int priority = 1;

    float layoutMinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
    float layoutPreferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
    float layoutFlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
    int layoutPriority() const override { return priority; }
    bool layoutInputsChanged() override;

    void OnEnable() override;
    void OnDisable() override;
    ~LayoutElement() override;

private:
    IndexEntry<LayoutElement> index_;
    IndexEntry<ILayoutElement> element_;
    struct Inputs {
        bool ignoreLayout;
        float minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight;
        int priority;
        bool operator==(const Inputs&) const = default;
    } seen_{};
};


namespace LayoutUtility {
float GetMinSize(const RectTransform* rect, int axis);
float GetPreferredSize(const RectTransform* rect, int axis);
float GetFlexibleSize(const RectTransform* rect, int axis);
inline float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
inline float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
// Whether the object stays out of its parent's layout (an enabled LayoutElement says so).
bool IgnoresLayout(const GameObject* go);
}  // namespace LayoutUtility

// Something the layout pass runs: groups place their children, fitters size themselves.
class LayoutController : public Component {
public:
    virtual void SetLayout(int axis) = 0;
    // Fitters run before the groups of the same object.
    virtual bool selfController() const { return false; }
    // As ILayoutElement's (groups answer there).
    virtual bool controllerInputsChanged() { return false; }
    // The branch laid out with this controller: the outermost canvas above it, or the top
    // of its tree when no canvas is above.
    Transform* layoutRoot() const;
    void OnEnable() override;
    void OnDisable() override;
    ~LayoutController() override;

private:
    mutable Transform* root_ = nullptr;
    mutable std::uint64_t rootParenting_ = 0, rootCanvases_ = 0;
};

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class HorizontalOrVerticalLayoutGroup : public LayoutController, public ILayoutElement {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true, childControlHeight = true;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;

    void SetLayout(int axis) override;
    float layoutMinSize(int axis) const override { return calc(axis).min; }
    float layoutPreferredSize(int axis) const override { return calc(axis).preferred; }
    float layoutFlexibleSize(int axis) const override { return calc(axis).flexible; }
    bool layoutInputsChanged() override;

    // The children the group lays out: active, with a rectangle, not ignoring layout.
    std::vector<RectTransform*> rectChildren() const;

    void OnEnable() override;
    void OnDisable() override;
    ~HorizontalOrVerticalLayoutGroup() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    Totals calc(int axis) const;
    void childSizes(const RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    float alignmentOnAxis(int axis) const;
    float startOffset(int axis, float requiredWithoutPadding) const;
    bool vertical_;
    IndexEntry<ILayoutElement> element_;
    struct Inputs {
        float left, right, top, bottom, spacing;
        TextAnchor alignment;
        bool controlWidth, controlHeight, expandWidth, expandHeight, reverse;
        bool operator==(const Inputs&) const = default;
    } seen_{};
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Sizes its own rectangle to its content's minimum or preferred size.
class ContentSizeFitter : public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis) override;
    bool selfController() const override { return true; }
    bool controllerInputsChanged() override;

private:
    FitMode seenHorizontal_ = FitMode::Unconstrained, seenVertical_ = FitMode::Unconstrained;
};

namespace LayoutRebuilder {
// Lays out the branch under `root` now (both axes).
void ForceRebuildLayoutImmediate(RectTransform* root);
// Lays out every branch with an enabled layout controller.
void RebuildAll();
// Lays out the branches that changed since their last pass (the frame's pass).
void RebuildChanged();
// How many controllers the last RebuildChanged or RebuildAll ran (0: nothing had changed).
int LastPassControllerCount();
// Canvases came or went: the branches are looked up again.
void NoteCanvasesChanged();
}  // namespace LayoutRebuilder

}  // namespace engine::ui
