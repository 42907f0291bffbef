#include "frame/doors/room_sign.hpp"

#include <cctype>

namespace museum {

std::string RoomSignName(const std::string& sceneName) {
    std::size_t start = 0;
    while (start < sceneName.size() && (std::isdigit(static_cast<unsigned char>(sceneName[start])) ||
                                        sceneName[start] == '.'))
        ++start;
    const std::string s = sceneName.substr(start);
    auto up = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    auto low = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i > 0) {
            const char p = s[i - 1], c = s[i];
            const bool next = i + 1 < s.size() && low(s[i + 1]);
            // A word begins at a capital after a small letter, at a capital that opens a
            // word after capitals ("PELVOPi"), and at a digit after a letter ("Planet4D").
            if ((up(c) && low(p)) || (up(c) && up(p) && next) || (digit(c) && !digit(p))) out += ' ';
        }
        out += s[i];
    }
    return out.empty() ? sceneName : out;
}

}  // namespace museum
