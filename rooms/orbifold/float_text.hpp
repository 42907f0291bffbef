#pragma once
// The shortest text that reads back as the same float ("10", "1.75", "0.5").
#include <charconv>
#include <string>

namespace museum {

inline std::string FloatText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace museum
