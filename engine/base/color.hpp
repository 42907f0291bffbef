/*
 * Holds colours in two forms that convert into each other implicitly: floats for arithmetic and
 * bytes for compact storage. The float operators work on each channel, alpha included, and do not
 * clamp, so values may leave 0..1 until a conversion to bytes cuts them back.
 */
#pragma once
// Colours: linear RGBA floats (Color) and 8-bit RGBA (Color32).
#include <algorithm>
#include <cstdint>

namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Alpha is subtracted too: the difference of two opaque colours has alpha 0.
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color& o) const = default;

    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Not pure yellow: green is 235/255 and blue 4/255, so it converts to the bytes 255, 235, 4.
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // Interpolation with t held to 0..1.
    static constexpr Color Lerp(const Color& a, const Color& b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color32(const Color& c)
        : r(to8(c.r)), g(to8(c.g)), b(to8(c.b)), a(to8(c.a)) {}
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32& o) const = default;

private:
    static constexpr std::uint8_t to8(float v) {
        // The clamp comes first because casting a float beyond the byte range is undefined. Adding
        // 0.5 makes the truncating cast round to nearest: 0.5 gives 127.5 + 0.5 = 128, and a byte
        // turned into a float comes back unchanged.
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
};

}  // namespace engine
