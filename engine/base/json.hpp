#pragma once
// JSON of plain records on nlohmann-json. Include this only where JSON is read or written.
//
//   struct Data { float speed = 1; std::string name; ZELM_FIELDS(speed, name) };
//   Data d;
//   std::string err;
//   if (!Json::Overlay(text, d, &err)) Debug::LogWarning("[X] Load failed: " + err);
//   File::WriteAllText(path, Json::ToJson(d));
//
// Reading: keys present replace the field, absent keys keep it, unknown keys are ignored,
// null reads as an empty string (or list); a wrong type or invalid text is a failure with
// a message, the record is then left as it was, and nothing is thrown. Writing: one key
// per line in declaration order (4 spaces), floats as the shortest text that reads back
// as the same float. Vectors and colours are objects {"x":..} / {"r":..}; enums numbers.
// Other types join in with `bool JsonRead(const Json::Value&, T&, std::string& error)`
// and `Json::Value JsonWrite(const T&)` beside them.
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/fields.hpp"
#include "engine/base/math.hpp"

namespace engine::Json {

using Value = nlohmann::ordered_json;

// None on invalid text, with the reason in `error`.
std::optional<Value> Parse(std::string_view text, std::string* error = nullptr);
// Indented text (indent < 0: one line); bad UTF-8 in strings is replaced, never thrown.
std::string Dump(const Value& v, int indent = 4);
// The double that prints as the float's shortest text (1.7f -> 1.7, not 1.7000000476837158).
double FloatAsDouble(float f);
// A JSON text resource (Resources path without extension), parsed.
std::optional<Value> LoadResource(std::string_view path, std::string* error = nullptr);
// Settings-like files (settings, preferences, autopilot settings, presets) are at most this
// large; a larger one is refused unread as "too large".
inline constexpr std::size_t kMaxSettingsBytes = std::size_t{1} << 20;
// Reads a file; none when missing, larger than `maxBytes` or invalid (the reason in `error`).
std::optional<Value> ReadFile(const std::string& path, std::string* error = nullptr,
                              std::size_t maxBytes = static_cast<std::size_t>(-1));

namespace detail {

template <class T>
concept Record = requires(T& t) { t.Fields([](const char*, auto&) {}); };
template <class T>
concept CustomRead = requires(const Value& j, T& t, std::string& e) {
    { JsonRead(j, t, e) } -> std::convertible_to<bool>;
};
template <class T>
concept CustomWrite = requires(const T& t) {
    { JsonWrite(t) } -> std::convertible_to<Value>;
};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsArray : std::false_type {};
template <class T, std::size_t N> struct IsArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class T, class C, class A> struct IsMap<std::map<std::string, T, C, A>> : std::true_type {};

// Where a read is, for messages: "items[2].name".
struct Ctx {
    std::vector<std::string> path;
    std::string error;
    bool fail(const char* expected, const Value& found);
    std::string where() const;
};

template <class T>
bool readInto(const Value& j, T& out, Ctx& c);

template <class V>
bool readComponents(const Value& j, V& out, const char* const* names, int n, Ctx& c) {
    if (j.is_null()) return true;
    if (!j.is_object()) return c.fail("an object", j);
    for (int i = 0; i < n; ++i) {
        auto it = j.find(names[i]);
        if (it == j.end()) continue;
        c.path.emplace_back(names[i]);
        bool ok = readInto(*it, out[i], c);
        c.path.pop_back();
        if (!ok) return false;
    }
    return true;
}

template <class T>
bool readInto(const Value& j, T& out, Ctx& c) {
    if constexpr (CustomRead<T>) {
        std::string e;
        if (JsonRead(j, out, e)) return true;
        c.error = (c.path.empty() ? "" : c.where() + ": ") + e;
        return false;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return c.fail("true or false", j);
        out = j.template get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> u{};
        if (!readInto(j, u, c)) return false;
        out = static_cast<T>(u);
    } else if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) {
            auto v = j.template get<unsigned long long>();
            if (!std::in_range<T>(v)) return c.fail("a number in range", j);
            out = static_cast<T>(v);
        } else if (j.is_number_integer()) {
            auto v = j.template get<long long>();
            if (!std::in_range<T>(v)) return c.fail("a number in range", j);
            out = static_cast<T>(v);
        } else if (j.is_number_float()) {
            double d = j.template get<double>();
            if (d != std::floor(d) || !(d >= -9.2e18 && d <= 9.2e18) || !std::in_range<T>(static_cast<long long>(d)))
                return c.fail("a whole number", j);
            out = static_cast<T>(d);
        } else {
            return c.fail("a whole number", j);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return c.fail("a number", j);
        double d = j.template get<double>();
        if (std::is_same_v<T, float> && std::fabs(d) > 3.4028234663852886e38) return c.fail("a float in range", j);
        out = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_null()) out.clear();
        else if (!j.is_string()) return c.fail("a string", j);
        else out = j.template get<std::string>();
    } else if constexpr (IsVector<T>::value) {
        if (j.is_null()) {
            out.clear();
            return true;
        }
        if (!j.is_array()) return c.fail("a list", j);
        T tmp(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            c.path.push_back("[" + std::to_string(i) + "]");
            bool ok = readInto(j[i], tmp[i], c);
            c.path.pop_back();
            if (!ok) return false;
        }
        out = std::move(tmp);
    } else if constexpr (IsArray<T>::value) {
        if (j.is_null()) return true;
        if (!j.is_array()) return c.fail("a list", j);
        for (std::size_t i = 0; i < j.size() && i < out.size(); ++i) {
            c.path.push_back("[" + std::to_string(i) + "]");
            bool ok = readInto(j[i], out[i], c);
            c.path.pop_back();
            if (!ok) return false;
        }
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type v = out ? *out : typename T::value_type{};
        if (!readInto(j, v, c)) return false;
        out = std::move(v);
    } else if constexpr (IsMap<T>::value) {
        if (j.is_null()) {
            out.clear();
            return true;
        }
        if (!j.is_object()) return c.fail("an object", j);
        T tmp;
        for (auto it = j.begin(); it != j.end(); ++it) {
            c.path.push_back(it.key());
            bool ok = readInto(it.value(), tmp[it.key()], c);
            c.path.pop_back();
            if (!ok) return false;
        }
        out = std::move(tmp);
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
                         std::is_same_v<T, Vector2Int> || std::is_same_v<T, Vector3Int>) {
        static const char* const names[] = {"x", "y", "z", "w"};
        return readComponents(j, out, names, T::length(), c);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        static const char* const names[] = {"x", "y", "z", "w"};
        float q[4] = {out.x, out.y, out.z, out.w};
        if (!readComponents(j, q, names, 4, c)) return false;
        out = Quaternion(q[3], q[0], q[1], q[2]);
    } else if constexpr (std::is_same_v<T, Color>) {
        static const char* const names[] = {"r", "g", "b", "a"};
        return readComponents(j, out, names, 4, c);
    } else if constexpr (Record<T>) {
        if (j.is_null()) return true;
        if (!j.is_object()) return c.fail("an object", j);
        bool ok = true;
        out.Fields([&](const char* key, auto& field) {
            if (!ok) return;
            auto it = j.find(key);
            if (it == j.end()) return;
            c.path.emplace_back(key);
            ok = readInto(*it, field, c);
            c.path.pop_back();
        });
        return ok;
    } else {
        static_assert(sizeof(T) == 0, "Json: no reader for this type (give it ZELM_FIELDS or a JsonRead)");
    }
    return true;
}

template <class T>
Value toValue(const T& v) {
    if constexpr (CustomWrite<T>) {
        return JsonWrite(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        return Value(v);
    } else if constexpr (std::is_enum_v<T>) {
        return Value(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T>) {
        return Value(v);
    } else if constexpr (std::is_same_v<T, float>) {
        return Value(FloatAsDouble(v));
    } else if constexpr (std::is_floating_point_v<T>) {
        return Value(static_cast<double>(v));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return Value(std::string(std::string_view(v)));
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        Value a = Value::array();
        for (const auto& e : v) a.push_back(toValue(e));
        return a;
    } else if constexpr (IsOptional<T>::value) {
        return v ? toValue(*v) : Value(nullptr);
    } else if constexpr (IsMap<T>::value) {
        Value o = Value::object();
        for (const auto& [k, e] : v) o[k] = toValue(e);
        return o;
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
                         std::is_same_v<T, Vector2Int> || std::is_same_v<T, Vector3Int>) {
        static const char* const names[] = {"x", "y", "z", "w"};
        Value o = Value::object();
        for (int i = 0; i < T::length(); ++i) o[names[i]] = toValue(v[i]);
        return o;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return Value{{"x", toValue(v.x)}, {"y", toValue(v.y)}, {"z", toValue(v.z)}, {"w", toValue(v.w)}};
    } else if constexpr (std::is_same_v<T, Color>) {
        return Value{{"r", toValue(v.r)}, {"g", toValue(v.g)}, {"b", toValue(v.b)}, {"a", toValue(v.a)}};
    } else if constexpr (Record<T>) {
        Value o = Value::object();
        v.Fields([&](const char* key, const auto& field) { o[key] = toValue(field); });
        return o;
    } else {
        static_assert(sizeof(T) == 0, "Json: no writer for this type (give it ZELM_FIELDS or a JsonWrite)");
    }
}

}  // namespace detail

// Lays a JSON value over `out`; on failure `out` is unchanged and `error` says why.
template <class T>
bool Overlay(const Value& j, T& out, std::string* error = nullptr) {
    detail::Ctx c;
    T tmp = out;
    if (!detail::readInto(j, tmp, c)) {
        if (error) *error = c.error;
        return false;
    }
    out = std::move(tmp);
    return true;
}
template <class T>
bool Overlay(std::string_view text, T& out, std::string* error = nullptr) {
    auto j = Parse(text, error);
    return j && Overlay(*j, out, error);
}
template <class T>
bool Overlay(const char* text, T& out, std::string* error = nullptr) {
    return Overlay(std::string_view(text), out, error);
}
template <class T>
bool Overlay(const std::string& text, T& out, std::string* error = nullptr) {
    return Overlay(std::string_view(text), out, error);
}
// A fresh value from text: the type's defaults, overlaid.
template <class T>
std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
    T v{};
    if (!Overlay(text, v, error)) return std::nullopt;
    return v;
}
// Overlays the file's content; a missing file is a failure too (callers that skip a missing
// file check File::Exists first).
template <class T>
bool OverlayFile(const std::string& path, T& out, std::string* error = nullptr,
                 std::size_t maxBytes = static_cast<std::size_t>(-1)) {
    auto j = ReadFile(path, error, maxBytes);
    return j && Overlay(*j, out, error);
}

template <class T>
Value ToValue(const T& v) {
    return detail::toValue(v);
}
template <class T>
std::string ToJson(const T& v, bool pretty = true) {
    return Dump(detail::toValue(v), pretty ? 4 : -1);
}
// Writes the record atomically.
bool WriteFile(const std::string& path, const Value& v, std::string* error = nullptr, bool pretty = true);
template <class T>
bool WriteFile(const std::string& path, const T& v, std::string* error = nullptr, bool pretty = true) {
    return WriteFile(path, detail::toValue(v), error, pretty);
}

}  // namespace engine::Json
