#pragma once
// Culture-invariant text of numbers and values, in the composite and numeric formats
// that log lines and labels are written in:
//
//   engine::Format("{0:F1} and {1}", 0.25, "x")   -> "0.3 and x"
//   engine::ToString(2.0, "0.##")                   -> "2"
//   engine::ToString(1.7f)                          -> "1.7"   (shortest text that reads back)
//
// Numeric formats: standard "F2", "D3", "G4", "N1", "P0", "E3", "X4", "R" and custom
// patterns ("000.00", "0.##", "+0;-0;0", "#,##0"). Rounding is half away from zero.
// Enumerations print their name when an `EnumName(e)` is visible by argument-dependent
// look-up, else their number; any type with a `ToString(const T&, std::string_view)` or
// `ToString(const T&)` beside it prints through that.
#include <chrono>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/fwd.hpp>

namespace engine {

// --- numbers --------------------------------------------------------------------------
// Default text: the shortest that reads back as the same value ("0.1", "1E+15", "NaN").
std::string ToString(double v);
std::string ToString(float v);
std::string ToString(double v, std::string_view format);
std::string ToString(float v, std::string_view format);
std::string ToString(long long v, std::string_view format = {});
std::string ToString(unsigned long long v, std::string_view format = {});
inline std::string ToString(int v, std::string_view format = {}) { return ToString(static_cast<long long>(v), format); }
inline std::string ToString(long v, std::string_view format = {}) { return ToString(static_cast<long long>(v), format); }
inline std::string ToString(unsigned v, std::string_view format = {}) {
    return ToString(static_cast<unsigned long long>(v), format);
}
inline std::string ToString(unsigned long v, std::string_view format = {}) {
    return ToString(static_cast<unsigned long long>(v), format);
}
inline std::string ToString(bool b) { return b ? "True" : "False"; }

// Vectors as "(1.00, 2.00, 3.00)"; with a format, each component in that format. AppendText
// writes the same at the end of `out`, in its own storage.
std::string ToString(const glm::vec2& v, std::string_view format = {});
std::string ToString(const glm::vec3& v, std::string_view format = {});
std::string ToString(const glm::vec4& v, std::string_view format = {});
void AppendText(std::string& out, const glm::vec2& v, std::string_view format = {});
void AppendText(std::string& out, const glm::vec3& v, std::string_view format = {});
void AppendText(std::string& out, const glm::vec4& v, std::string_view format = {});
std::string ToString(const glm::ivec2& v, std::string_view format = {});
std::string ToString(const glm::ivec3& v, std::string_view format = {});
std::string ToString(const glm::quat& q, std::string_view format = {});   // "(x, y, z, w)", F5

// Rounding of a value to `decimals` places, midpoints to the even neighbour (12.5 -> 12).
double RoundHalfEven(double v, int decimals = 0);
// Rounding with midpoints away from zero (12.5 -> 13, -0.5 -> -1).
double RoundHalfAway(double v, int decimals = 0);

// --- dates and times (local time) -----------------------------------------------------
using Clock = std::chrono::system_clock;
// Custom patterns: yyyy yy MM M dd d HH H hh h mm m ss s fff ff f tt, quoted 'text', \c.
std::string FormatDateTime(Clock::time_point t, std::string_view pattern);
// The default date-and-time text: "MM/dd/yyyy HH:mm:ss".
std::string FormatDateTime(Clock::time_point t);
inline std::string Now(std::string_view pattern) { return FormatDateTime(Clock::now(), pattern); }

// --- parsing --------------------------------------------------------------------------
// Invariant decimal numbers ("1.5", "-2e3", " 7 "); none on bad text, overflow, NaN or infinity.
std::optional<double> ParseDouble(std::string_view s);
std::optional<float> ParseFloat(std::string_view s);
std::optional<long long> ParseLong(std::string_view s);
std::optional<int> ParseInt(std::string_view s);
// "True"/"False" in any case.
std::optional<bool> ParseBool(std::string_view s);

// --- composite format -----------------------------------------------------------------
// One argument of Format: numbers, text, booleans, enumerations and anything with a
// ToString beside it. It refers to the value; it lives only for the call.
class FormatArg {
public:
    enum class Kind : std::uint8_t { Int, UInt, Float, Double, Bool, Char, Text, Custom };

    template <class T>
    FormatArg(const T& v) {  // NOLINT: implicit on purpose
        set(v);
    }

    std::string text(std::string_view format) const;
    // The same at the end of `out`.
    void appendTo(std::string& out, std::string_view format) const;

private:
    template <class T>
    void set(const T& v);

    Kind kind_ = Kind::Text;
    union {
        long long i_;
        unsigned long long u_;
        float f_;
        double d_;
        bool b_;
        char c_;
    };
    std::string_view s_;
    const void* obj_ = nullptr;
    void (*call_)(const void*, std::string_view, std::string&) = nullptr;
};

namespace detail {
template <class T>
concept HasEnumName = requires(T v) {
    { EnumName(v) } -> std::convertible_to<std::string_view>;
};
// Only the vectors themselves: a type that merely converts to one prints through its own ToString.
template <class T>
concept HasAppendText = std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>;
template <class T>
concept HasToString2 = requires(const T& v, std::string_view f) {
    { ToString(v, f) } -> std::convertible_to<std::string>;
};
template <class T>
concept HasToString1 = requires(const T& v) {
    { ToString(v) } -> std::convertible_to<std::string>;
};
}  // namespace detail

template <class T>
void FormatArg::set(const T& v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        kind_ = Kind::Bool;
        b_ = v;
    } else if constexpr (std::is_same_v<U, char>) {
        kind_ = Kind::Char;
        c_ = v;
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        kind_ = Kind::Int;
        i_ = v;
    } else if constexpr (std::is_integral_v<U>) {
        kind_ = Kind::UInt;
        u_ = v;
    } else if constexpr (std::is_same_v<U, float>) {
        kind_ = Kind::Float;
        f_ = v;
    } else if constexpr (std::is_floating_point_v<U>) {
        kind_ = Kind::Double;
        d_ = static_cast<double>(v);
    } else if constexpr (std::is_pointer_v<U> && std::is_convertible_v<U, const char*>) {
        kind_ = Kind::Text;
        s_ = v ? std::string_view(v) : std::string_view();
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        kind_ = Kind::Text;
        s_ = std::string_view(v);
    } else if constexpr (std::is_enum_v<U>) {
        if constexpr (detail::HasEnumName<U>) {
            kind_ = Kind::Custom;
            obj_ = &v;
            call_ = [](const void* p, std::string_view, std::string& out) { out += EnumName(*static_cast<const U*>(p)); };
        } else {
            kind_ = Kind::Int;
            i_ = static_cast<long long>(v);
        }
    } else if constexpr (detail::HasAppendText<U>) {
        kind_ = Kind::Custom;
        obj_ = &v;
        call_ = [](const void* p, std::string_view f, std::string& out) { AppendText(out, *static_cast<const U*>(p), f); };
    } else if constexpr (detail::HasToString2<U>) {
        kind_ = Kind::Custom;
        obj_ = &v;
        call_ = [](const void* p, std::string_view f, std::string& out) { out += ToString(*static_cast<const U*>(p), f); };
    } else if constexpr (detail::HasToString1<U>) {
        kind_ = Kind::Custom;
        obj_ = &v;
        call_ = [](const void* p, std::string_view, std::string& out) { out += ToString(*static_cast<const U*>(p)); };
    } else {
        static_assert(sizeof(U) == 0, "engine::Format: no text for this type (give it a ToString)");
    }
}

// "{index[,alignment][:format]}" with "{{" and "}}" for braces. A hole whose index has
// no argument, or whose alignment is beyond ±kMaxAlignment, is written as it stands.
inline constexpr int kMaxAlignment = 1000;
std::string FormatList(std::string_view format, std::span<const FormatArg> args);
// The same into `out`, replacing what it held and reusing its storage.
void FormatListTo(std::string& out, std::string_view format, std::span<const FormatArg> args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return FormatList(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatList(format, std::span<const FormatArg>(list, sizeof...(A)));
    }
}

// Format into `out` (its old text replaced; no argument may be `out` itself): a text written
// again every frame allocates nothing once its string has the room, as long as each number's
// text is short.
template <class... A>
void FormatTo(std::string& out, std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        FormatListTo(out, format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        FormatListTo(out, format, std::span<const FormatArg>(list, sizeof...(A)));
    }
}

}  // namespace engine
