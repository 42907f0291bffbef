/*
 * Translates SDL window events into InputEvents and applies the cursor state to SDL. The
 * constructor registers a listener that maps an SDL event to one InputEvent, and sometimes adds a
 * touch event for the left mouse button. onFrameStart works the other way, passing changes of
 * Cursor on to SDL. Both share pointerPlaced_: whatever makes the pointer jump clears it, and the
 * next mouse motion is then not taken as movement.
 */
#include "engine/input/sdl_input.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/window.hpp"

namespace engine {

namespace {
// A scancode stands for a key's place on the keyboard, not the letter printed there, so results
// don't depend on the layout. SDL puts 0 after 9 while Key puts it before 1, which is why the
// digit range covers 1 to 9 and 0 has its own case.
Key FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<Key>(int(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return static_cast<Key>(int(Key::Digit1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return static_cast<Key>(int(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0: return Key::Digit0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_RETURN: return Key::Enter;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        case SDL_SCANCODE_KP_PLUS: return Key::NumpadPlus;
        case SDL_SCANCODE_KP_MINUS: return Key::NumpadMinus;
        case SDL_SCANCODE_KP_ENTER: return Key::NumpadEnter;
        default: return Key::None;
    }
}

// Leaves out alone when it returns false, as for the extra side buttons, which the listener then
// ignores.
bool ToButton(Uint8 b, MouseButton& out) {
    switch (b) {
        case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
        case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
        case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
        default: return false;
    }
}
}  // namespace

SdlInputBackend::SdlInputBackend(platform::WindowSystem& window) : window_(window) {
    InputDevices::setKeyboardPresent(true);
    InputDevices::setMousePresent(true);
    // Asked once, here; a touch device plugged in later doesn't change it.
    InputDevices::setTouchscreenPresent(SDL_GetNumTouchDevices() > 0);
    window.addEventListener([this](const SDL_Event& e) {
        using T = InputEvent::Type;
        InputEvent ev;
        // Window pixels have their origin at the top left; ours at the bottom left, in the
        // screen (which a portrait scene narrows to a part of the window).
        auto flipY = [this](float y) { return static_cast<float>(window_.height()) - 1.0f - y; };
        // In a window 720 pixels high, y = 0 at the top becomes 719 and y = 719 becomes 0, before
        // the move from window to screen.
        auto toScreen = [&flipY](float x, float y) { return Screen::WindowToScreenPoint({x, flipY(y)}); };
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // The system repeats a held key; dropping repeats leaves one KeyDown for each
                // press.
                if (e.key.repeat) return;
                ev.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
                ev.key = FromScancode(e.key.keysym.scancode);
                if (ev.key == Key::None) return;
                break;
            case SDL_TEXTINPUT:
                ev.type = T::Text;
                // The text lies in a buffer inside the SDL event, so it is copied rather than
                // pointed to.
                ev.text = e.text.text;
                break;
            case SDL_MOUSEMOTION:
                // SDL also makes mouse events out of touches. The finger events below already
                // report those, so the copies are dropped here, and for buttons and the wheel too.
                if (e.motion.which == SDL_TOUCH_MOUSEID) return;
                // The first report after the pointer was lost is where it stands, not a motion
                // of the hand: taken as a delta it would turn a view by hundreds of pixels.
                if (SDL_GetRelativeMouseMode()) {
                    if (!pointerPlaced_) {
                        pointerPlaced_ = true;
                        return;
                    }
                    ev.type = T::MouseDelta;
                    // SDL counts y downwards, so yrel = 4 becomes -4.
                    ev.delta = {float(e.motion.xrel), -float(e.motion.yrel)};
                } else {
                    // Unlike the locked case, a first report here carries a useful position, so it
                    // goes out as MousePlace instead of being dropped.
                    ev.type = pointerPlaced_ ? T::MouseMove : T::MousePlace;
                    ev.position = toScreen(float(e.motion.x), float(e.motion.y));
                    pointerPlaced_ = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || !ToButton(e.button.button, ev.button)) return;
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
                // With the direction flipped, SDL delivers the amounts with opposite sign;
                // multiplying by -1 turns them back.
                float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                ev.type = T::Scroll;
                ev.delta = {sign * e.wheel.preciseX, sign * e.wheel.preciseY};
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                ev.type = e.type == SDL_FINGERDOWN ? T::TouchDown : e.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove;
                // SDL's id has 64 bits; keeping the low 31 makes a non-negative int.
                ev.finger = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
                // SDL gives finger positions as fractions of the window. At y = 1 in a 720 pixel
                // window the product is 720, which would flip to -1; the limit of 719 makes it 0.
                ev.position = toScreen(e.tfinger.x * window_.width(), std::min(e.tfinger.y * window_.height(),
                                                                               window_.height() - 1.0f));
                break;
            case SDL_WINDOWEVENT:
                // Outside the window or away from it, the pointer's next report is a new place.
                if (e.window.event == SDL_WINDOWEVENT_ENTER || e.window.event == SDL_WINDOWEVENT_LEAVE ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    pointerPlaced_ = false;
                // The other window events have done their work by clearing pointerPlaced_ and
                // queue nothing.
                if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
                ev.type = T::ReleaseAll;
                // ReleaseAll covers the mouse's finger too, so the button's later release must not
                // send a second end for it.
                mouseFingerDown_ = false;
                break;
            default: return;
        }
        // The left button as a finger too, where asked.
        InputEvent finger;
        bool asFinger = false;
        if ((ev.type == T::MouseDown || ev.type == T::MouseUp) && ev.button == MouseButton::Left) {
            // The callback is asked only at the press. The release looks at mouseFingerDown_
            // instead, so a touch that has begun still gets its end if the callback's answer
            // changes meanwhile.
            if (ev.type == T::MouseDown && mouseAsTouch_ && mouseAsTouch_()) {
                finger.type = T::TouchDown;
                mouseFingerDown_ = asFinger = true;
            } else if (ev.type == T::MouseUp && mouseFingerDown_) {
                finger.type = T::TouchUp;
                mouseFingerDown_ = false;
                asFinger = true;
            }
            // Reads e.button, which holds valid data here because MouseDown and MouseUp come only
            // from the button cases above.
            finger.position = toScreen(float(e.button.x), float(e.button.y));
        } else if (ev.type == T::MouseMove && mouseFingerDown_) {
            // A MouseDelta has no position and a MousePlace is no movement, so neither drags the
            // finger.
            finger.type = T::TouchMove;
            finger.position = ev.position;
            asFinger = true;
        }
        // The mouse event goes first and its finger twin follows. ev is moved away here, so finger
        // must have its position by now.
        InputDevices::Queue(std::move(ev));
        if (asFinger) {
            finger.finger = kMouseFinger;
            InputDevices::Queue(std::move(finger));
        }
    });
}

// Compares with the values last applied, so SDL is called only when something changed.
void SdlInputBackend::onFrameStart() {
    bool visible = Cursor::visible();
    int lock = static_cast<int>(Cursor::lockState());
    if (visible != visibleApplied_) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        visibleApplied_ = visible;
    }
    if (lock != lockApplied_) {
        auto* w = static_cast<SDL_Window*>(window_.sdlWindow());
        // Relative mode is for Locked alone, while the grab below holds for any lock state but
        // None. Relative mode is not tied to a window, so only the grab needs w.
        SDL_SetRelativeMouseMode(lock == int(CursorLockMode::Locked) ? SDL_TRUE : SDL_FALSE);
        if (w) SDL_SetWindowGrab(w, lock != int(CursorLockMode::None) ? SDL_TRUE : SDL_FALSE);
        lockApplied_ = lock;
        // Locking and freeing the cursor warps it.
        pointerPlaced_ = false;
    }
}

}  // namespace engine
