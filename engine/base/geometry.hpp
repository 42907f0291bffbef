#pragma once
// Small geometric records: rays, axis-aligned rectangles and planes.
#include <optional>

#include "engine/base/math.hpp"

namespace engine {

// A half-line from `origin`; `direction` is kept unit length (zero stays zero).
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o) {
        float len = glm::length(d);
        direction = len > 1e-12f ? d / len : Vector3(0, 0, 0);
    }
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A rectangle from its lower-left corner (x, y) with a width and a height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Inside on the lower and left edges, outside on the upper and right ones.
    bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The points p with dot(normal, p) + distance == 0.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;

    Plane() = default;
    Plane(const Vector3& n, float d) : normal(n), distance(d) {}
    // The plane through `point` with the given normal (normalised here; zero stays zero).
    Plane(const Vector3& n, const Vector3& point) {
        float len = glm::length(n);
        normal = len > 1e-12f ? n / len : Vector3(0, 0, 0);
        distance = -glm::dot(normal, point);
    }
    float GetDistanceToPoint(const Vector3& p) const { return glm::dot(normal, p) + distance; }
    // Distance along the ray to the plane; empty when the ray is parallel to it or the
    // crossing lies behind the origin.
    std::optional<float> Raycast(const Ray& r) const {
        float denom = glm::dot(normal, r.direction);
        if (std::abs(denom) < 1e-12f) return std::nullopt;
        float t = -(glm::dot(normal, r.origin) + distance) / denom;
        if (t <= 0) return std::nullopt;
        return t;
    }
};

}  // namespace engine
