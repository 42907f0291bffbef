/*
 * Implements the rotation, vector, smoothing and colour operations that are too long to sit
 * inline. Rotations take and return degrees, and convert to radians only around the trigonometric
 * calls. Much of the code guards degenerate input (zero vectors, parallel directions, nearly equal
 * rotations), where a division or a normalisation would otherwise yield NaN. Clamped
 * interpolations mostly limit t and hand over to an unclamped twin, and RotateTowards builds on
 * Angle and SlerpUnclamped. The functions keep no state; SmoothDamp's velocity lives with its
 * caller.
 */
#include "engine/base/math.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/format.hpp"

namespace engine {

Quaternion AngleAxis(float degrees, Vector3 axis) {
    float len = glm::length(axis);
    // A near-zero axis has no direction, and dividing by its length would give NaN or infinity.
    if (len < 1e-12f) return QuaternionIdentity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / len);
}

Quaternion Euler(float x, float y, float z) {
    Quaternion qx = glm::angleAxis(x * Mathf::Deg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(y * Mathf::Deg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(z * Mathf::Deg2Rad, Vector3(0, 0, 1));
    // Products apply right to left, so z turns first, then x, then y. EulerAngles reads its matrix
    // by this same order; change both together.
    return qy * qx * qz;
}

namespace {
// fmod keeps the sign, so -90 becomes 270. A tiny negative angle plus 360 can round to exactly
// 360, which the last test brings back to 0.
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
    // Rounding can push the value slightly past 1, where asin returns NaN.
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = 90 or -90 degrees the cosine of x vanishes, and both atan2 calls here would work on
    // rounding noise.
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
    // The operand order matters in this frame: up (0,1,0) cross forward (0,0,1) gives right
    // (1,0,0).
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

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = Normalized(from), b = Normalized(to);
    // Normalized returns an exact zero for very short vectors, so comparing with 0 is enough.
    if (SqrMagnitude(a) == 0 || SqrMagnitude(b) == 0) return QuaternionIdentity();
    float d = glm::clamp(glm::dot(a, b), -1.0f, 1.0f);
    // Below about 0.08 degrees the cross product is too short to give a dependable axis, so the
    // turn counts as none.
    if (d > 0.999999f) return QuaternionIdentity();
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis at right angles.
        Vector3 axis = glm::cross(Vector3(1, 0, 0), a);
        // The first cross product vanishes when `a` lies along x; the y axis then serves instead.
        if (SqrMagnitude(axis) < 1e-6f) axis = glm::cross(Vector3(0, 1, 0), a);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    return glm::normalize(glm::angleAxis(std::acos(d), glm::normalize(glm::cross(a, b))));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion bb = b;
    float d = glm::dot(a, b);
    // q and -q are the same rotation; flipping one when the dot product is negative selects the
    // shorter arc.
    if (d < 0) {
        bb = -b;
        d = -d;
    }
    // For nearly equal rotations sin(th) approaches 0 and the weights below would divide by it, so
    // a normalised straight blend stands in.
    if (d > 0.9995f) return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t,
                                                      a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
    float th = std::acos(glm::clamp(d, -1.0f, 1.0f));
    float s = std::sin(th);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. A t outside that range carries on
    // along the same arc.
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return glm::normalize(Quaternion(a.w * wa + bb.w * wb, a.x * wa + bb.x * wb, a.y * wa + bb.y * wb,
                                     a.z * wa + bb.z * wb));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Blends along the chord and renormalises: same ends and path as Slerp, but the turning speed
// varies along the way.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                     a.z + (bb.z - a.z) * t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q count as equal. The acos gives half the turn, hence the
    // factor 2 below: a dot product of 0.7071 means 45, so 90 degrees.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Angle reports tiny differences as exactly 0, so this both snaps to the goal and avoids
    // dividing by 0.
    if (angle == 0.0f) return to;
    // With 40 degrees left and a limit of 10, t is 0.25; the min prevents overshoot.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    float d = glm::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    // Parallel directions have a zero cross product and keep the positive sign.
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float m = glm::length(d);
    // The zero test matters when maxDistance is negative, since the division by m would still be
    // reached.
    if (m <= maxDistance || m == 0.0f) return target;
    return current + d / m * maxDistance;
}

// Direction and length are interpolated separately: halfway from (2,0,0) to (0,4,0) is 45 degrees
// round at length 3, about (2.12, 2.12, 0).
Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float d = glm::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    float th = std::acos(d) * t;
    // The part of nb at right angles to na; once normalised, the two span the plane of the turn.
    Vector3 rel = nb - na * d;
    if (glm::length(rel) < 1e-6f) {
        // Same direction needs only a length blend. Opposite directions define no plane, so a
        // perpendicular is picked.
        if (d > 0) return LerpUnclamped(a, b, t);
        rel = glm::cross(na, std::fabs(na.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0));
    }
    rel = glm::normalize(rel);
    return (na * std::cos(th) + rel * std::sin(th)) * (la + (lb - la) * t);
}

namespace Mathf {
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance the spring sees limits its speed; the target is shifted to match, and
    // `original` keeps the real one for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step has passed the real target; the result then stops on it and the velocity
    // drops to 0.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = deltaTime > 0 ? (out - original) / deltaTime : 0.0f;
    }
    return out;
}
}  // namespace Mathf

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color Color::HSVToRGB(float h, float s, float v) {
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    // Repeat can return its upper bound through rounding; hue 1 is the same red as hue 0.
    if (h >= 6.0f) h = 0.0f;
    // i is the sixth of the colour wheel, f the position within it. Hue 0.25 with full s and v
    // gives 1.5, so i = 1, f = 0.5 and the colour (0.5, 1, 0).
    int i = static_cast<int>(h);
    float f = h - i;
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    // Greys have no hue; returning 0 also avoids dividing by d.
    if (d <= 0) {
        h = 0;
        return;
    }
    if (mx == c.r) h = (c.g - c.b) / d;
    else if (mx == c.g) h = 2 + (c.b - c.r) / d;
    else h = 4 + (c.r - c.g) / d;
    h /= 6;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, wrapped to 0.917.
    if (h < 0) h += 1;
}

Color32 ToColor32(const Color& c) {
    auto q = [](float x) { return static_cast<unsigned char>(std::lround(Mathf::Clamp01(x) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

bool ParseHtmlColor(std::string_view t, Color& out) {
    if (!t.empty() && t.front() == '#') t.remove_prefix(1);
    if (t.size() != 6 && t.size() != 8) return false;
    // Alpha stays 255 when only six digits are given.
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < t.size(); i += 2) {
        unsigned x = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            char ch = t[k];
            int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                  : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            if (d < 0) return false;
            x = x * 16 + static_cast<unsigned>(d);
        }
        v[i / 2] = x;
    }
    // Assigned only after every digit has passed, so `out` is untouched on failure.
    out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
    return true;
}

std::string ToHtmlRGBA(const Color& c) {
    Color32 k = ToColor32(c);
    return ToString(k.r, "X2") + ToString(k.g, "X2") + ToString(k.b, "X2") + ToString(k.a, "X2");
}
// Cutting at 6 relies on each component taking exactly two digits.
std::string ToHtmlRGB(const Color& c) { return ToHtmlRGBA(c).substr(0, 6); }

std::string ToString(const Color& c, std::string_view f) {
    std::string_view use = f.empty() ? std::string_view("F3") : f;
    return "RGBA(" + ToString(c.r, use) + ", " + ToString(c.g, use) + ", " + ToString(c.b, use) + ", " +
           ToString(c.a, use) + ")";
}

Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4x4 m = glm::mat4_cast(r);
    // Scaling the rotation's columns equals multiplying by the scale on the right, so points are
    // scaled first, then rotated, then moved.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(t, 1.0f);
    return m;
}

}  // namespace engine
