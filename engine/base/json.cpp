/*
 * Moves JSON between text, files and values, and turns the parser's exceptions into an empty
 * result plus a message. Resource and file loads both end in Parse, so they report bad text in the
 * same way. The Ctx methods build the messages for the typed readers, which push and pop path
 * entries as they descend.
 */
#include "engine/base/json.hpp"

#include <charconv>

#include "engine/base/files.hpp"
#include "engine/base/resources.hpp"

namespace engine::Json {

namespace {
// "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
std::string plainMessage(const char* what) {
    std::string s = what;
    if (s.rfind("[json.exception.", 0) == 0) {
        std::size_t close = s.find("] ");
        if (close != std::string::npos) s.erase(0, close + 2);
    }
    return s;
}
}  // namespace

std::optional<Value> Parse(std::string_view text, std::string* error) {
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        if (error) *error = plainMessage(e.what());
        return std::nullopt;
    }
}

std::string Dump(const Value& v, int indent) {
    // Negative indent gives a single line, which is how WriteFile asks for compact output.
    return v.dump(indent, ' ', false, nlohmann::detail::error_handler_t::replace);
}

double FloatAsDouble(float f) {
    // NaN and infinity have no shortest decimal text to go through, so they return unchanged.
    if (!std::isfinite(f)) return f;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

std::optional<Value> LoadResource(std::string_view path, std::string* error) {
    auto file = Resources::Find(path, {".json"});
    // A .json file wins over another text resource of the same path.
    if (!file) file = Resources::Find(path, Resources::textExtensions());
    if (!file) {
        if (error) *error = "Resource not found: " + std::string(path);
        return std::nullopt;
    }
    return ReadFile(*file, error);
}

std::optional<Value> ReadFile(const std::string& path, std::string* error, std::size_t maxBytes) {
    auto text = File::ReadAllText(path, error, maxBytes);
    if (!text) return std::nullopt;
    // The view points into `text`, which has to stay alive until Parse returns.
    std::string_view t = *text;
    if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);  // a byte-order mark
    return Parse(t, error);
}

bool WriteFile(const std::string& path, const Value& v, std::string* error, bool pretty) {
    return File::WriteAllText(path, Dump(v, pretty ? 4 : -1), error);
}

namespace detail {
bool Ctx::fail(const char* expected, const Value& found) {
    std::string w = where();
    // Numbers are shown by value, since a range failure would make little sense with the type name
    // alone.
    error = (w.empty() ? std::string() : w + ": ") + "expected " + expected + ", found " +
            (found.is_number() ? std::string("the number ") + found.dump() : std::string(found.type_name()));
    return false;
}
std::string Ctx::where() const {
    std::string s;
    for (const auto& p : path) {
        // Index entries attach without a dot: "items", "[2]", "name" become "items[2].name".
        if (!s.empty() && p[0] != '[') s += '.';
        s += p;
    }
    return s;
}
}  // namespace detail

}  // namespace engine::Json
