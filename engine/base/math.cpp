#include "engine/base/math.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Quaternion AngleAxis(float degrees, Vector3 axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return QuaternionIdentity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / len);
}

Quaternion Euler(float x, float y, float z) {
    Quaternion qx = glm::angleAxis(x * Mathf::Deg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(y * Mathf::Deg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(z * Mathf::Deg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

namespace {
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // Rotation matrix of q = Ry * Rx * Rz; read x from m[2][1] (row 1, column 2).
    glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vector3(Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg));
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    float len = glm::length(forward);
    if (len < 1e-12f) return QuaternionIdentity();
    Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // forward parallel to up: pick any perpendicular right.
        r = glm::cross(std::abs(f.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4x4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(t, 1.0f);
    return m;
}

}  // namespace engine
