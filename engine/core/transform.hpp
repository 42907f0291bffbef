#pragma once
// Placement of an object: local position, rotation and scale under a parent.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"

namespace engine {

namespace detail { struct Internals; }

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform& o);

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Euler(e)); }

    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void setEulerAngles(const Vector3& e) { setRotation(Euler(e)); }
    Vector3 lossyScale() const;
    void setPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vec3::forward; }
    Vector3 right() const { return rotation() * Vec3::right; }
    Vector3 up() const { return rotation() * Vec3::up; }
    void setForward(const Vector3& f) { setRotation(LookRotation(f)); }
    void setUp(const Vector3& u);

    void Translate(const Vector3& d, Space relativeTo = Space::Self);
    // Euler rotation in the order z, x, y, about the own axes (Self) or the world's.
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vec3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vec3::up);

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    Transform* parent() const { return parent_; }
    // Re-parent; worldPositionStays keeps the world pose, otherwise the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void setParent(Transform* p) { SetParent(p, true); }
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Child by name, or by a slash path of names ("TabPanel/Contents").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    bool hasChanged = false;

    // Grows with every change of any transform's pose, so that caches of world poses
    // (physics) can tell cheaply whether anything moved since they last looked.
    static std::uint64_t changeCount();
    // The frame's counter of this transform's own pose changes: moves with every change of
    // its own or of a parent's pose (a collider re-reads only transforms whose count moved).
    std::uint64_t poseStamp() const { return poseStamp_; }

    // Grows (one counter for all transforms) whenever the children, the active state or the
    // interface rectangle of this transform or of anything below it change; caches of whole
    // branches (the interface's layout) compare it.
    std::uint64_t branchStamp() const { return branchStamp_; }
    // Moves the branch stamp of this transform and of every one above it.
    void MarkBranchChanged();
    // Grows whenever some transform gets another parent (or is made or freed under one).
    static std::uint64_t parentingCount();

private:
    friend class GameObject;
    friend struct detail::Internals;
    void markDirty();
    static void noteParented();
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4x4 world_{1.0f};
    mutable bool dirty_ = true;
    std::uint64_t poseStamp_ = 0;
    std::uint64_t branchStamp_ = 0;
};

}  // namespace engine
