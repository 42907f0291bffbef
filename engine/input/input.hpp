#pragma once
// Input devices of the desktop and the phone: keyboard, mouse, touch, the platform
// pointer and the cursor. A backend (SDL in the application, a script in tests and
// headless runs) queues raw events; the input system applies them once at the start
// of each frame, so every reader in a frame sees the same held state and the same
// pressed/released edges, however many read and in whatever order.
//
// Positions are pixels with the origin at the bottom left of the screen.
#include <array>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/keys.hpp"

namespace engine {

struct InputEvent {
    enum class Type {
        KeyDown, KeyUp, Text,
        MouseMove,      // absolute position
        MousePlace,     // absolute position that is no motion: the pointer's first place in the
                        // window, or where it stands after leaving it, a focus change or a lock
        MouseDelta,     // relative motion only (locked cursor)
        MouseDown, MouseUp, Scroll,
        TouchDown, TouchMove, TouchUp, TouchCancel,
        ReleaseAll      // focus lost: everything held is let go
    };
    Type type = Type::KeyDown;
    Key key = Key::None;
    MouseButton button = MouseButton::Left;
    Vector2 position{0, 0};   // mouse or touch position
    Vector2 delta{0, 0};      // MouseDelta motion; Scroll (x, y) in notches
    int finger = 0;           // touch id
    bool hasPosition = true;  // TouchUp: false keeps the finger's last position
    std::string text;         // typed text (UTF-8)
};

class Keyboard {
public:
    // The keyboard, or null when none is present.
    static Keyboard* current();
    bool isPressed(Key k) const { return valid(k) && read(idx(k), held_[idx(k)]); }
    bool wasPressedThisFrame(Key k) const { return valid(k) && read(idx(k), down_[idx(k)]); }
    bool wasReleasedThisFrame(Key k) const { return valid(k) && read(idx(k), up_[idx(k)]); }
    bool anyKeyPressed() const;
    // Text typed in this frame (UTF-8), for text fields.
    const std::string& textThisFrame() const { return text_; }
    // Who asked about `k` from its last press to its release: the type names of the
    // components whose lifecycle calls asked ("" for code outside them), each once, in the
    // order they first asked. Shows which parts of a room answer a key.
    std::vector<std::string> readersOf(Key k) const;

private:
    friend struct InputState;
    static bool valid(Key k) { return k > Key::None && k < Key::Count; }
    static int idx(Key k) { return static_cast<int>(k); }
    // Returns `value`; notes the asking component while the key is down or just let go.
    bool read(int i, bool value) const {
        if (held_[i] || down_[i] || up_[i]) noteReader(i);
        return value;
    }
    void noteReader(int i) const;
    std::array<bool, KeyCount> held_{}, down_{}, up_{};
    // The dynamic types of the components that asked (null: no component), per key.
    mutable std::array<std::vector<const std::type_info*>, KeyCount> readers_;
    std::string text_;
};

class Mouse {
public:
    // The mouse, or null when none is present.
    static Mouse* current();
    Vector2 position() const { return position_; }
    // Movement since the last frame, in pixels (y up).
    Vector2 delta() const { return delta_; }
    // Wheel movement in this frame: y is vertical, one unit per notch, up positive.
    Vector2 scroll() const { return scroll_; }
    bool isPressed(MouseButton b) const { return held_[int(b)]; }
    bool wasPressedThisFrame(MouseButton b) const { return down_[int(b)]; }
    bool wasReleasedThisFrame(MouseButton b) const { return up_[int(b)]; }

private:
    friend struct InputState;
    Vector2 position_{0, 0}, delta_{0, 0}, scroll_{0, 0};
    std::array<bool, MouseButtonCount> held_{}, down_{}, up_{};
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};   // since the last frame
    Vector2 startPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
    // The finger is on the screen: neither lifted nor cancelled this frame.
    bool isDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

class Touchscreen {
public:
    // The touch screen, or null when none is present.
    static Touchscreen* current();
    // Touches of this frame: new ones begin, ended and cancelled ones show once more.
    const std::vector<Touch>& touches() const { return touches_; }

private:
    friend struct InputState;
    std::vector<Touch> touches_;
};

// Shorthands over the touch screen (no touches when there is none).
namespace Input {
int touchCount();
Touch GetTouch(int index);   // index in 0..touchCount()-1
bool touchSupported();
}  // namespace Input

// The platform's pointer: whichever of mouse, touch or pen was used last. Its press
// is the left mouse button or the first finger down.
class Pointer {
public:
    enum class Kind { Mouse, Touch, Pen };
    // The pointer, or null when neither a mouse nor a touch screen is present.
    static Pointer* current();
    Kind kind() const { return kind_; }
    Vector2 position() const { return position_; }
    Vector2 delta() const { return delta_; }
    bool isPressed() const { return held_; }
    bool wasPressedThisFrame() const { return down_; }
    bool wasReleasedThisFrame() const { return up_; }

private:
    friend struct InputState;
    Kind kind_ = Kind::Mouse;
    Vector2 position_{0, 0}, delta_{0, 0};
    bool held_ = false, down_ = false, up_ = false;
};

enum class CursorLockMode { None, Locked, Confined };

// The mouse cursor; the platform backend applies changes at the start of the next frame.
namespace Cursor {
bool visible();
void setVisible(bool on);
CursorLockMode lockState();
void setLockState(CursorLockMode m);
}  // namespace Cursor

// The settling step: applies the queued events at the start of each frame.
class InputSystem : public System {
public:
    const char* systemName() const override { return "Input"; }
    int order() const override { return -900; }   // after the window's event pump
    void onFrameStart() override;
};

namespace InputDevices {
// Adds the input system to the engine unless it is there.
void Install();
// Queues a raw event for the next settling step.
void Queue(InputEvent e);
// Applies the queued events now (what the input system does each frame).
void Settle();
void setKeyboardPresent(bool on);
void setMousePresent(bool on);
void setTouchscreenPresent(bool on);
// Back to the start-up state: devices present, nothing held, cursor visible and free.
void Reset();
}  // namespace InputDevices

}  // namespace engine
