#pragma once
// Rectangles of the interface. A RectTransform sits beside an object's Transform and
// places it inside the rectangle of its parent: the anchors are fractions of the parent
// rectangle (a point when min equals max, a stretch otherwise), the pivot is the point
// of its own rectangle that the anchored position places, and the size delta is what the
// size adds to the anchors' span. Rotation and scale are the Transform's.
//
// The Transform's local position stays the one truth of where the object is: the
// anchored position is read from it. When a rectangle changes size, its children keep
// their anchored positions (so a child anchored to a corner follows that corner).
//
// Rectangle coordinates are local units of the object, relative to the pivot; y is up.
#include <array>

#include "engine/base/geometry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/component_index.hpp"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    // The rectangle of the object's RectTransform (none when it has none).
    static RectTransform* Of(const GameObject* go);
    static RectTransform* Of(const Component* c) { return c ? Of(c->gameObject()) : nullptr; }
    RectTransform();
    RectTransform(const RectTransform& o);
    ~RectTransform() override;
    // Coming and going, and every change of the anchors, pivot or size, mark the branch
    // changed for the layout.
    void Awake() override;
    void OnDestroy() override;
    // The parent's rectangle, or none at the top of an interface tree.
    RectTransform* parentRect() const;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vector2 v);
    void setAnchorMax(Vector2 v);
    void setAnchors(Vector2 min, Vector2 max);
    // Changing the pivot keeps the anchored position: the rectangle moves around it.
    void setPivot(Vector2 v);
    void setSizeDelta(Vector2 v);

    // The pivot's position relative to the anchors' reference point.
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 p);
    // The same with the local depth as z.
    Vector3 anchoredPosition3D() const;
    void setAnchoredPosition3D(const Vector3& p);
    // Corners of the rectangle relative to the anchors' corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(Vector2 v);
    void setOffsetMax(Vector2 v);

    // The rectangle in local units, relative to the pivot.
    Rect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    // Sets the size along one axis, keeping the anchors (the size delta takes the rest).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, at `inset` from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in the order bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Shorthands to the Transform.
    Vector3 localScale() const;
    void setLocalScale(const Vector3& s);
    Quaternion localRotation() const;
    void setLocalRotation(const Quaternion& q);
    Vector3 position() const;
    Quaternion rotation() const;

    // Runs `change` and then puts every rectangle below back at its anchored position.
    template <class F>
    void ChangeKeepingChildren(F&& change) {
        auto kept = captureChildren();
        change();
        restoreChildren(kept);
    }

private:
    struct Kept {
        RectTransform* rect;
        Vector2 anchored;
    };
    std::vector<Kept> captureChildren() const;
    static void restoreChildren(const std::vector<Kept>& kept);
    // The anchors' reference point (at the pivot's fractions) in the parent's local units.
    Vector2 anchorReference() const;
    Vector2 parentSize() const;
    Rect parentRectValue() const;

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    IndexEntry<RectTransform> index_;
    // The parent's rectangle as last looked up, valid while the parent and the set of
    // rectangles are the same.
    mutable const Transform* cachedParentT_ = nullptr;
    mutable RectTransform* cachedParent_ = nullptr;
    mutable std::uint64_t cachedGen_ = 0;
};

// Conversions between screen points and rectangles. A null camera means a screen overlay:
// the ray runs along +z from the screen point (its world coordinates are pixels).
namespace RectTransformUtility {
Ray ScreenPointToRay(const Camera* cam, Vector2 screenPoint);
// Where the screen point's ray meets the rectangle's plane, in world space.
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                        Vector3& worldPoint);
// The same in the rectangle's local units (relative to its pivot).
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                        Vector2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam);
// Screen point of a world point (the point itself with no camera).
Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint);
}  // namespace RectTransformUtility

// An object for interface trees: a GameObject with a RectTransform (under `parent` if given).
GameObject* CreateUIObject(const std::string& name, Transform* parent = nullptr);
RectTransform* AddRect(GameObject* go);

}  // namespace engine::ui
