/*
 * Computes interface rectangles on demand from anchors, pivot and size delta, and converts screen
 * points into them. No rectangle is stored: rect() asks the parent for its rectangle, and so on up
 * the tree. Setters that alter the rectangle's shape record the anchored positions of the
 * rectangles below, make the change, put those positions back and mark the branch changed. The
 * parent lookup is cached and checked against a generation counter shared by all rectangles.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/core/tags.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"

namespace engine::ui {

// Tries the index first and falls back to a component search, entering what it finds so that the
// next lookup is quick. An indexed rectangle that is being destroyed is passed over.
RectTransform* RectTransform::Of(const GameObject* go) {
    if (!go) return nullptr;
    if (auto* r = ComponentIndex<RectTransform>::First(go); r && !r->isDestroying()) return r;
    auto* r = go->GetComponent<RectTransform>();
    if (r) r->index_.enter(go, r);
    return r;
}

namespace {
// Changes whenever a rectangle comes or goes (or is marked for destruction).
std::uint64_t& rectGeneration() {
    // Starts at 1 while each rectangle's cachedGen_ starts at 0, so the first parent lookup always
    // misses the cache.
    static std::uint64_t g = 1;
    return g;
}
}  // namespace

RectTransform::RectTransform() { ++rectGeneration(); }
// Copies only the four layout values. The index entry and the cached parent belong to the
// original's object and start fresh here.
RectTransform::RectTransform(const RectTransform& o)
    : Component(o), anchorMin_(o.anchorMin_), anchorMax_(o.anchorMax_), pivot_(o.pivot_), sizeDelta_(o.sizeDelta_) {
    ++rectGeneration();
}
RectTransform::~RectTransform() {
    // Children may still hold this rectangle as their cached parent. The new generation makes them
    // look again before using the pointer.
    ++rectGeneration();
    index_.leave(this);
}
void RectTransform::Awake() { transform()->MarkBranchChanged(); }
void RectTransform::OnDestroy() {
    ++rectGeneration();
    // The destructor leaves the index as well, so this may run twice for one rectangle.
    index_.leave(this);
    transform()->MarkBranchChanged();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    // Both tests are needed: the parent Transform can change, or stay the same while its rectangle
    // comes or goes. A null result is cached as well.
    if (p != cachedParentT_ || cachedGen_ != rectGeneration()) {
        cachedParentT_ = p;
        cachedParent_ = p ? Of(p->gameObject()) : nullptr;
        cachedGen_ = rectGeneration();
    }
    return cachedParent_;
}

Rect RectTransform::parentRectValue() const {
    if (auto* p = parentRect()) return p->rect();
    return {};
}

Vector2 RectTransform::parentSize() const { return parentRectValue().size(); }

// Takes the point at the pivot's fraction between the anchors. With a parent 200 wide and centred
// (x from -100), anchors 0 and 1 and a pivot of 0.25, x is -100 + 200 * 0.25 = -50.
Vector2 RectTransform::anchorReference() const {
    Rect pr = parentRectValue();
    Vector2 f{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
              anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {pr.x + pr.width * f.x, pr.y + pr.height * f.y};
}

Rect RectTransform::rect() const {
    Vector2 ps = parentSize();
    // A parent 200 wide, anchors 0.25 and 0.75 and a size delta of 20 give 200 * 0.5 + 20 = 120.
    // With a pivot of 0.5 the rectangle then starts at x = -60.
    Vector2 size = ps * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 lp = transform()->localPosition();
    return Vector2(lp.x, lp.y) - anchorReference();
}

void RectTransform::setAnchoredPosition(Vector2 p) {
    Vector2 ref = anchorReference();
    Vector3 lp = transform()->localPosition();
    Vector3 next{ref.x + p.x, ref.y + p.y, lp.z};
    // An unchanged position is not written, so the Transform is left alone.
    if (next != lp) transform()->setLocalPosition(next);
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, transform()->localPosition().z};
}

void RectTransform::setAnchoredPosition3D(const Vector3& p) {
    Vector2 ref = anchorReference();
    transform()->setLocalPosition({ref.x + p.x, ref.y + p.y, p.z});
}

std::vector<RectTransform::Kept> RectTransform::captureChildren() const {
    std::vector<Kept> out;
    // Pre-order, so that parents are put back before their children.
    auto visit = [&](auto&& self, const Transform* t) -> void {
        for (Transform* c : t->children()) {
            auto* r = Of(c->gameObject());
            // The walk stops at a child without a rectangle. Anything below it finds no parent
            // rectangle through that child, so this change does not move its anchor reference.
            if (!r) continue;
            out.push_back({r, r->anchoredPosition()});
            self(self, c);
        }
    };
    visit(visit, transform());
    return out;
}

// Each reference point is worked out again from the changed parent. If a centred parent grows from
// 200 to 300, a child anchored to its right edge at -10 moves from local x 90 to 140.
void RectTransform::restoreChildren(const std::vector<Kept>& kept) {
    for (auto& k : kept) k.rect->setAnchoredPosition(k.anchored);
}

void RectTransform::setAnchorMin(Vector2 v) { setAnchors(v, anchorMax_); }
void RectTransform::setAnchorMax(Vector2 v) { setAnchors(anchorMin_, v); }

void RectTransform::setAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    ChangeKeepingChildren([&] {
        // Must be read before the anchors change. The local position stays put, so reading it
        // afterwards would give a different value, measured from the new reference point.
        Vector2 a = anchoredPosition();
        anchorMin_ = min;
        anchorMax_ = max;
        setAnchoredPosition(a);
    });
    // Marked explicitly because the size can change while the local position does not, and then
    // setAnchoredPosition writes nothing.
    transform()->MarkBranchChanged();
}

void RectTransform::setPivot(Vector2 v) {
    if (v == pivot_) return;
    // The children need keeping although the size stays the same, because their reference points
    // are measured from this pivot. At width 100, moving it from 0.5 to 0 shifts the left edge
    // from -50 to 0.
    ChangeKeepingChildren([&] {
        Vector2 a = anchoredPosition();
        pivot_ = v;
        setAnchoredPosition(a);
    });
    transform()->MarkBranchChanged();
}

void RectTransform::setSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    // The own anchored position needs no restoring here, as the reference point does not depend on
    // the size delta.
    ChangeKeepingChildren([&] { sizeDelta_ = v; });
    transform()->MarkBranchChanged();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_); }

// Moves the lower corner and leaves offsetMax alone. With size delta 100, pivot 0.5 and anchored
// position 0, going from -50 to -30 gives offset 20, size delta 80 and position 10; the upper
// offset is still 10 + 40 = 50.
void RectTransform::setOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Vector2 a = anchoredPosition();
    setSizeDelta(sizeDelta_ - offset);
    setAnchoredPosition(a + offset * (Vector2(1, 1) - pivot_));
}

void RectTransform::setOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 a = anchoredPosition();
    setSizeDelta(sizeDelta_ + offset);
    // The mirror case: growing by the offset pushes the pivot by its own fraction of it, which
    // leaves offsetMin where it was.
    setAnchoredPosition(a + offset * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 d = sizeDelta_;
    // Under a parent 200 wide with anchors 0 and 1, a size of 150 gives a delta of -50.
    d[i] = size - parentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    setSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Vector2 mn = anchorMin_, mx = anchorMax_;
    mn[axis] = anchor;
    mx[axis] = anchor;
    // Both anchors meet on this axis first, so their span is zero and the size delta set next is
    // the size itself. The other axis is untouched.
    setAnchors(mn, mx);
    Vector2 d = sizeDelta_;
    d[axis] = size;
    setSizeDelta(d);
    Vector2 a = anchoredPosition();
    // Measured from the chosen edge to the pivot. Right edge, inset 10, size 50 and pivot 0.5 give
    // -10 - 25 = -35, which puts the right side at -10.
    a[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    setAnchoredPosition(a);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    for (auto& p : c) p = transform()->TransformPoint(p);
    return c;
}

Vector3 RectTransform::localScale() const { return transform()->localScale(); }
void RectTransform::setLocalScale(const Vector3& s) { transform()->setLocalScale(s); }
Quaternion RectTransform::localRotation() const { return transform()->localRotation(); }
void RectTransform::setLocalRotation(const Quaternion& q) { transform()->setLocalRotation(q); }
Vector3 RectTransform::position() const { return transform()->position(); }
Quaternion RectTransform::rotation() const { return transform()->rotation(); }

namespace RectTransformUtility {

Ray ScreenPointToRay(const Camera* cam, Vector2 screenPoint) {
    if (cam) return cam->ScreenPointToRay(screenPoint);
    // An overlay ray starts at z = -100, so a plane behind that depth is not met.
    return Ray(Vector3(screenPoint.x, screenPoint.y, -100.0f), Vector3(0, 0, 1));
}

bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                        Vector3& worldPoint) {
    // Set first, so each failing return leaves a zero point.
    worldPoint = Vector3(0);
    if (!rect) return false;
    Ray ray = ScreenPointToRay(cam, screenPoint);
    Plane plane(rect->rotation() * Vector3(0, 0, -1), rect->position());
    float denom = glm::dot(plane.normal, ray.direction);
    if (std::abs(denom) < 1e-12f) return false;
    // Solves the plane equation for the ray. For an overlay point (50, 60) and an unrotated
    // rectangle at z = 0, the normal is (0, 0, -1), so t = -(100 + 0) / -1 = 100 and the point is
    // (50, 60, 0).
    float t = -(glm::dot(plane.normal, ray.origin) + plane.distance) / denom;
    if (t < 0) return false;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                        Vector2& localPoint) {
    localPoint = Vector2(0);
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    Vector3 local = rect->transform()->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    // The point is already in local units, so rotation and scale are undone and an axis-aligned
    // test is enough.
    return rect->rect().Contains(local);
}

Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint) {
    if (!cam) return {worldPoint.x, worldPoint.y};
    Vector3 s = cam->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

}  // namespace RectTransformUtility

// Returns the existing rectangle if there is one, so calling it again adds no second one.
RectTransform* AddRect(GameObject* go) {
    if (auto* r = go->GetComponent<RectTransform>()) return r;
    return go->AddComponent<RectTransform>();
}

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->setLayer(LayerMask::UI);
    AddRect(go);
    return go;
}

}  // namespace engine::ui
