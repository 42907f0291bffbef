/*
 * Stores a pose as local values and derives the world pose from the parent chain. Setters write
 * the local value and call markDirty, which flags the subtree; localToWorldMatrix rebuilds the
 * cached matrix when it is next read. World setters convert into the parent's space and end in the
 * local setters. SetParent and SetSiblingIndex change the tree itself and also move the branch
 * stamps that caches compare.
 */
#include "engine/core/transform.hpp"

#include <algorithm>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

using detail::Internals;

// Copies the local pose alone: the copy starts with no parent, no children and zero stamps, and
// dirty, so its matrix is built at the first read.
Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

namespace {
std::uint64_t g_changeCount = 0;
std::uint64_t g_branchCount = 0;
std::uint64_t g_parentingCount = 0;
}

std::uint64_t Transform::changeCount() { return g_changeCount; }
std::uint64_t Transform::parentingCount() { return g_parentingCount; }
void Transform::noteParented() { ++g_parentingCount; }

// One new stamp goes to this transform and its ancestors, so a cache at a higher level sees a
// change below it; descendants keep theirs.
void Transform::MarkBranchChanged() {
    const std::uint64_t stamp = ++g_branchCount;
    for (Transform* t = this; t; t = t->parent_) t->branchStamp_ = stamp;
}

void Transform::markDirty() {
    ++g_changeCount;
    hasChanged = true;
    poseStamp_ = g_changeCount;
    // A dirty transform's descendants are dirty too, with a stamp at least as new as the
    // last read of their matrices.
    if (dirty_) return;
    // Reading a child's matrix rebuilds its dirty ancestors first, so no clean transform hangs
    // below a dirty one and the walk may end at the first dirty one.
    dirty_ = true;
    for (auto* c : children_) c->markDirty();
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    // markDirty returns early on a dirty transform; clearing the flag lets it reach the children,
    // whose poseStamp must move even if no matrix was read since the last change.
    dirty_ = false;  // force propagation
    markDirty();
}
void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    dirty_ = false;
    markDirty();
}
void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    dirty_ = false;
    markDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4x4 local = TRS(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}
Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }
// Example: under an unrotated, unscaled parent at (10, 0, 0), world (12, 0, 0) is stored as local
// (2, 0, 0).
void Transform::setPosition(const Vector3& p) {
    setLocalPosition(parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)) : p);
}
Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
void Transform::setRotation(const Quaternion& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}
// Multiplies the scales axis by axis and leaves rotation out, so it is not exact when a rotated
// child sits under a parent of uneven scale.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setUp(const Vector3& u) {
    // Shortest rotation taking the current up to u.
    Vector3 from = up();
    Vector3 to = glm::normalize(u);
    setRotation(glm::rotation(from, to) * rotation());
}

void Transform::Translate(const Vector3& d, Space rel) {
    setPosition(position() + (rel == Space::Self ? TransformDirection(d) : d));
}
void Transform::Rotate(const Vector3& e, Space rel) {
    Quaternion q = Euler(e);
    // A factor on the right turns about the object's own axes, one on the left about the world's.
    if (rel == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}
void Transform::Rotate(const Vector3& axis, float degrees, Space rel) {
    if (rel == Space::Self) setLocalRotation(localRotation_ * AngleAxis(degrees, axis));
    else setRotation(AngleAxis(degrees, axis) * rotation());
}
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = AngleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}
void Transform::LookAt(const Vector3& p, const Vector3& up) {
    Vector3 d = p - position();
    if (glm::length(d) < 1e-9f) return;
    setRotation(LookRotation(d, up));
}
void Transform::LookAt(const Transform* t, const Vector3& up) {
    if (t) LookAt(t->position(), up);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
// w = 0 drops the translation but keeps the scale, while TransformDirection applies rotation alone
// and so keeps the length.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.0f)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const { return Vector3(worldToLocalMatrix() * Vector4(v, 0.0f)); }

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_ || p == this) return;
    if (p && p->IsChildOf(this)) return;  // would make a cycle
    GameObject* go = gameObject();
    bool wasActive = go->activeInHierarchy();
    // The world values must be read before parent_ changes, because the getters walk up through
    // parent_.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    ++g_parentingCount;
    if (parent_) {
        // Stamps the old ancestors while parent_ still leads to them; the call near the end
        // reaches the new ones.
        parent_->MarkBranchChanged();
        std::erase(parent_->children_, this);
    } else {
        Internals::removeRoot(go);
    }
    parent_ = p;
    if (p) {
        p->children_.push_back(this);
        if (p->gameObject()->scene() != go->scene()) go->setSceneRecursive(p->gameObject()->scene());
    } else {
        Internals::addRoot(go, go->scene());
    }
    if (worldPositionStays) {
        Vector3 ps = p ? p->lossyScale() : Vector3(1.0f);
        // World scale 6 under a parent scale of 2 becomes local 3; an axis where the parent's
        // scale is 0 cannot be divided and takes the world value.
        localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
        localRotation_ = p ? glm::normalize(glm::inverse(p->rotation()) * wr) : wr;
        localPosition_ = p ? Vector3(p->worldToLocalMatrix() * Vector4(wp, 1.0f)) : wp;
    }
    dirty_ = false;
    markDirty();
    MarkBranchChanged();
    if (detail::world().deferDepth == 0) go->propagateActive(wasActive);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[i];
}

// Takes one name per round: "TabPanel/Contents" finds "TabPanel", strips 9 characters and goes on
// with "Contents". The first live child of that name is followed, with no return to a later
// namesake if the rest of the path fails. An empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->alive() && c->gameObject()->name() == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* a) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == a) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    if (Scene* s = gameObject()->scene()) {
        auto& roots = s->roots_;
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return static_cast<int>(it - roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [&](auto& vec, auto* item) {
        auto it = std::find(vec.begin(), vec.end(), item);
        if (it == vec.end()) return;
        vec.erase(it);
        // The index counts after the removal: in [A, B, C], moving A to 1 gives [B, A, C].
        // Clamping turns a negative index into 0 and the huge one from SetAsLastSibling into the
        // end.
        index = std::clamp(index, 0, static_cast<int>(vec.size()));
        vec.insert(vec.begin() + index, item);
    };
    if (parent_) move(parent_->children_, this);
    else if (Scene* s = gameObject()->scene()) move(s->roots_, gameObject());
    MarkBranchChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
    // Walks a copy, because SetParent erases each child from children_.
    auto kids = children_;
    for (auto* c : kids) c->SetParent(nullptr, true);
}

}  // namespace engine
