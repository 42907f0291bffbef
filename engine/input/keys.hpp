#pragma once
// Keyboard keys and mouse buttons, and their names as written in input scripts.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Escape, Tab, Enter, Backspace, Delete, Home, End, Insert,
    LeftCtrl, RightCtrl, LeftAlt, RightAlt, LeftShift, RightShift,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PageUp, PageDown, Minus, Equals, Comma, Period, Slash,
    NumpadPlus, NumpadMinus, NumpadEnter,
    Count
};
inline constexpr int KeyCount = static_cast<int>(Key::Count);

enum class MouseButton { Left, Right, Middle };
inline constexpr int MouseButtonCount = 3;

// "W", "Space", "Up", "F9", "0", "LeftCtrl", "KeypadPlus"... (case-insensitive; a few
// common spellings are accepted, such as "Return" for Enter and "UpArrow" for Up).
std::optional<Key> KeyFromName(std::string_view name);
// The name scripts and logs use for a key ("W", "Up", "Digit0" is written "0").
std::string KeyName(Key k);
std::optional<MouseButton> MouseButtonFromName(std::string_view name);
const char* MouseButtonName(MouseButton b);

}  // namespace engine
