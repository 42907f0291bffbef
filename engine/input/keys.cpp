/*
 * Converts keys and mouse buttons to and from the names used in scripts and logs. Letters, digits
 * and function keys are computed as offsets within Key, so those runs must stay unbroken and in
 * order there. The remaining keys go through kNames, which both directions search from the top.
 * Matching ignores case, and an unknown name gives nullopt.
 */
#include "engine/input/keys.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {
// One spelling of a key. Several rows may share a key, and KeyName takes the first: "Enter" is
// accepted, but Key::Enter is written "Return".
struct Named {
    const char* name;
    Key key;
};
// First entry of a key is its written name.
constexpr Named kNames[] = {
    {"Space", Key::Space}, {"Escape", Key::Escape}, {"Esc", Key::Escape}, {"Tab", Key::Tab},
    {"Return", Key::Enter}, {"Enter", Key::Enter}, {"Backspace", Key::Backspace}, {"Delete", Key::Delete},
    {"Home", Key::Home}, {"End", Key::End}, {"Insert", Key::Insert},
    {"LeftCtrl", Key::LeftCtrl}, {"RightCtrl", Key::RightCtrl}, {"LeftAlt", Key::LeftAlt}, {"RightAlt", Key::RightAlt},
    {"LeftShift", Key::LeftShift}, {"RightShift", Key::RightShift}, {"Ctrl", Key::LeftCtrl}, {"Alt", Key::LeftAlt},
    {"Shift", Key::LeftShift}, {"Up", Key::UpArrow}, {"Down", Key::DownArrow}, {"Left", Key::LeftArrow},
    {"Right", Key::RightArrow}, {"UpArrow", Key::UpArrow}, {"DownArrow", Key::DownArrow},
    {"LeftArrow", Key::LeftArrow}, {"RightArrow", Key::RightArrow},
    {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown}, {"Minus", Key::Minus}, {"Equals", Key::Equals},
    {"Comma", Key::Comma}, {"Period", Key::Period}, {"Slash", Key::Slash},
    {"KeypadPlus", Key::NumpadPlus}, {"KeypadMinus", Key::NumpadMinus}, {"KeypadEnter", Key::NumpadEnter},
    {"NumpadPlus", Key::NumpadPlus}, {"NumpadMinus", Key::NumpadMinus}, {"NumpadEnter", Key::NumpadEnter},
};

bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::optional<Key> KeyFromName(std::string_view n) {
    // For "w" the offset is 'W' - 'A' = 22, which lands on Key::W. Other single characters fall
    // through and match nothing in the table.
    if (n.size() == 1) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
    }
    if (n.size() == 6 && iequal(n.substr(0, 5), "Digit") && n[5] >= '0' && n[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (n[5] - '0'));
    // Decides two and three letter names starting with F here, without reaching the table, so a
    // new short name of that shape would need handling in this branch. "F12" gives v = 12 and
    // Key::F1 + 11; "F0" and "F13" are refused.
    if ((n.size() == 2 || n.size() == 3) && (n[0] == 'F' || n[0] == 'f')) {
        int v = 0;
        for (char c : n.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        if (v >= 1 && v <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + v - 1);
        return std::nullopt;
    }
    for (const auto& e : kNames)
        if (iequal(n, e.name)) return e.key;
    return std::nullopt;
}

std::string KeyName(Key k) {
    int v = static_cast<int>(k);
    if (k >= Key::A && k <= Key::Z) return std::string(1, static_cast<char>('A' + v - static_cast<int>(Key::A)));
    if (k >= Key::Digit0 && k <= Key::Digit9)
        return std::string(1, static_cast<char>('0' + v - static_cast<int>(Key::Digit0)));
    if (k >= Key::F1 && k <= Key::F12) return "F" + std::to_string(v - static_cast<int>(Key::F1) + 1);
    for (const auto& e : kNames)
        if (e.key == k) return e.name;
    // Reached for Key::None and Key::Count. KeyFromName does not accept "None", so this result
    // can't be read back.
    return "None";
}

std::optional<MouseButton> MouseButtonFromName(std::string_view n) {
    if (iequal(n, "left")) return MouseButton::Left;
    if (iequal(n, "right")) return MouseButton::Right;
    if (iequal(n, "middle")) return MouseButton::Middle;
    return std::nullopt;
}

const char* MouseButtonName(MouseButton b) {
    switch (b) {
        case MouseButton::Left: return "left";
        case MouseButton::Right: return "right";
        case MouseButton::Middle: return "middle";
    }
    // Reached only by a value outside the enum; the caller still gets a valid string.
    return "left";
}

}  // namespace engine
