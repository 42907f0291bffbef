/*
 * Turns a value of nearly any type into text and logs it. The build check comes before the
 * conversion, so other builds skip the formatting, though the caller's argument is still
 * evaluated.
 */
#pragma once
// Development-only logging: ZelmLog::D(anything) writes a plain message; in a build that
// is not a development build the call does nothing.
#include <charconv>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace museum {

class ZelmLog {
public:
    template <class T>
    static void D(const T& message) {
        if (!engine::Application::isDevelopmentBuild()) return;
        engine::Debug::Log(text(message));
    }

private:
    template <class T>
    static std::string text(const T& v) {
        // bool and char come before the arithmetic branch because they are arithmetic types too:
        // std::to_chars does not accept bool, and it would write 'A' as 65.
        if constexpr (std::is_same_v<T, bool>) {
            return v ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, v);
        } else if constexpr (std::is_arithmetic_v<T>) {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, v);
            // std::to_chars writes no terminator, so the end of the text is taken from r.ptr.
            return std::string(buf, r.ptr);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(v));
        } else {
            std::ostringstream os;
            os << v;
            return os.str();
        }
    }
};

}  // namespace museum
