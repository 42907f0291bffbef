#pragma once
// The engine's frame: left-handed, y up, z forward, angles in degrees; Euler angles
// apply about z, then x, then y, and read back in 0..360. GLM holds the numbers.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;   // glm::quat(w, x, y, z)
using Matrix4x4 = glm::mat4;

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;
}  // namespace Mathf

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
}  // namespace Vec3

inline Quaternion QuaternionIdentity() { return Quaternion(1, 0, 0, 0); }

// Rotation of `degrees` about `axis` (normalised here).
Quaternion AngleAxis(float degrees, Vector3 axis);
// Rotation about z, then x, then y, by the given degrees.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
// Euler angles of a rotation, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
// Rotation whose forward (+z) is `forward` and whose up lies in the plane of `forward` and `up`.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vec3::up);

inline Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

// Matrix of translation, rotation and scale.
Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);

}  // namespace engine
