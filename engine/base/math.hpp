#pragma once
// The engine's frame: left-handed, y up, z forward, angles in degrees; Euler angles
// apply about z, then x, then y, and read back in 0..360. GLM holds the numbers.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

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
inline constexpr float Infinity = __builtin_inff();

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
inline double Clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Interpolation with t held in 0..1; LerpUnclamped lets t run past the ends.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where v lies between a and b, in 0..1 (0 when a equals b).
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// t wrapped into [0, length).
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// t going back and forth between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// The shortest signed difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// current moved towards target by at most maxDelta.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
}
// Hermite interpolation between from and to, t held in 0..1.
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Equal within a few float steps of the larger magnitude.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// Remainder with the sign of the divisor (-1 mod 12 is 11), beside the sign-keeping `%`/fmod.
inline int FloorMod(int a, int n) {
    int r = a % n;
    return (r != 0 && ((r < 0) != (n < 0))) ? r + n : r;
}
inline float FloorMod(float a, float n) { return a - n * std::floor(a / n); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// Nearest whole number, midpoints to the even one (2.5 -> 2).
inline float Round(float v) { return std::nearbyint(v); }
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
// Damped approach of current to target (critically damped spring); velocity is kept by the caller.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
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

// Rotation taking direction `from` to direction `to`.
Quaternion FromToRotation(Vector3 from, Vector3 to);
// Interpolation along the shorter arc, t held in 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// Angle in degrees between two rotations (0..180).
float Angle(const Quaternion& a, const Quaternion& b);
// from turned towards to by at most maxDegrees.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
inline Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
inline Quaternion Normalize(const Quaternion& q) { return glm::normalize(q); }
inline float Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(a, b); }

// Vectors.
inline float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
inline Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline float Distance(const Vector2& a, const Vector2& b) { return glm::length(a - b); }
inline float Magnitude(const Vector3& v) { return glm::length(v); }
inline float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
// Unit vector, or zero for a (near) zero vector.
inline Vector3 Normalized(const Vector3& v) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : Vector3(0.0f);
}
inline Vector2 Normalized(const Vector2& v) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : Vector2(0.0f);
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
inline Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }
inline Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float m = glm::length(v);
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}
inline Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float d = glm::dot(onNormal, onNormal);
    return d < Mathf::Epsilon ? Vector3(0.0f) : onNormal * (glm::dot(v, onNormal) / d);
}
inline Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
// Unsigned angle in degrees between two directions (0..180).
float Angle(const Vector3& from, const Vector3& to);
// Angle with the sign of the turn about `axis` (positive when cross(from, to) points along it).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// Equal within 1e-5 in length.
inline bool Approximately(const Vector3& a, const Vector3& b) { return SqrMagnitude(a - b) < 1e-10f; }
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);

// Matrix of translation, rotation and scale.
Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
inline Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p) {
    Vector4 r = m * Vector4(p, 1.0f);
    return r.w != 0.0f && r.w != 1.0f ? Vector3(r) / r.w : Vector3(r);
}
inline Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& p) { return Vector3(m * Vector4(p, 1.0f)); }
inline Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v) { return Vector3(m * Vector4(v, 0.0f)); }
inline Matrix4x4 Inverse(const Matrix4x4& m) { return glm::inverse(m); }

// The engine's frame is left-handed (z forward); GL's is right-handed (z towards the
// viewer). The drawing boundary mirrors z with this matrix, nowhere else.
inline Matrix4x4 ToGLFrame() { return glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f)); }

// A colour with red, green, blue and alpha in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr operator Vector4() const { return Vector4(r, g, b, a); }
    float& operator[](int i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
    float operator[](int i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // The same colour with another alpha.
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);
    // Hue, saturation and value in 0..1 to an opaque colour (hue wraps around).
    static Color HSVToRGB(float h, float s, float v);
    // Hue, saturation and value of a colour, each in 0..1 (alpha is not used).
    static void RGBToHSV(const Color& c, float& h, float& s, float& v);
};
// 8-bit components.
struct Color32 {
    unsigned char r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};
Color32 ToColor32(const Color& c);
inline Color ToColor(const Color32& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }
// "RRGGBB" or "RRGGBBAA", with or without "#"; none for anything else.
bool ParseHtmlColor(std::string_view text, Color& out);
std::string ToHtmlRGB(const Color& c);    // "FF8000"
std::string ToHtmlRGBA(const Color& c);   // "FF8000FF"
// "RGBA(1.000, 0.500, 0.000, 1.000)"; with a format, each component in it.
std::string ToString(const Color& c, std::string_view format = {});

}  // namespace engine
