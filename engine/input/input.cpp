/*
 * Turns a queue of raw input events into per-frame device state, and answers queries about that
 * state. Backends push events with Queue; once per frame settle clears the last frame's edges and
 * motion, applies the queue in order and copies the fingers into the touch list. An event that
 * would hide an edge from this frame's readers is put back at the front of the queue for the next
 * one. Keyboard, Mouse, Touchscreen and Pointer objects live in one shared state, and their
 * current() calls return pointers into it, or null while the matching presence flag is off.
 * Readers should run after the settling step, since edges last only until the next one.
 */
#include "engine/input/input.hpp"

#include <algorithm>

namespace engine {

// The device classes name this struct as a friend, so their private fields are written here while
// other code sees only their read calls. The presence flags do not stop events: a device marked
// absent still has its state updated, and only current() hides it.
struct InputState {
    Keyboard keyboard;
    Mouse mouse;
    Touchscreen touch;
    Pointer pointer;
    bool keyboardPresent = true, mousePresent = true, touchPresent = false;
    bool cursorVisible = true;
    CursorLockMode lock = CursorLockMode::None;
    std::vector<InputEvent> queue;

    struct Finger {
        Touch t;
        bool changedThisFrame = false;
    };
    std::vector<Finger> fingers;   // fingers down, in the order they touched
    int primaryFinger = -1;        // the finger that presses the pointer, -1 for none

    // Clears what belongs to a single frame: edges, typed text, motion and scroll. Held flags and
    // positions stay, because they last until an event changes them.
    void beginFrame() {
        auto& k = keyboard;
        k.down_.fill(false);
        k.up_.fill(false);
        k.text_.clear();
        mouse.delta_ = {0, 0};
        mouse.scroll_ = {0, 0};
        mouse.down_.fill(false);
        mouse.up_.fill(false);
        pointer.delta_ = {0, 0};
        pointer.down_ = pointer.up_ = false;
        // Ended and cancelled touches were shown for one frame; the rest stand still
        // unless they move again.
        fingers.erase(std::remove_if(fingers.begin(), fingers.end(),
                                     [](const Finger& f) {
                                         return f.t.phase == TouchPhase::Ended || f.t.phase == TouchPhase::Canceled;
                                     }),
                      fingers.end());
        // Must come after the removal above: an ended finger reset to Stationary first would no
        // longer match it and would stay in the list for good.
        for (auto& f : fingers) {
            f.t.phase = TouchPhase::Stationary;
            f.t.deltaPosition = {0, 0};
            f.changedThisFrame = false;
        }
    }

    // The pointer leads into the vector, so it holds only until a finger is added or erased. A
    // finger that ended in this frame is still found.
    Finger* finger(int id) {
        for (auto& f : fingers)
            if (f.t.fingerId == id) return &f;
        return nullptr;
    }

    void pointerFromMouse() {
        pointer.kind_ = Pointer::Kind::Mouse;
        pointer.position_ = mouse.position_;
    }

    // A release of a key or button pressed in this same frame, or a press of one released
    // in it, waits for the next frame (returns false), so that a tap shorter than a frame
    // shows its press, its hold and its release, each once and in order.
    bool keyChange(Key key, bool down, bool deferTap = true) {
        // An invalid key counts as handled; returning false would put the event back in the queue
        // frame after frame.
        if (!Keyboard::valid(key)) return true;
        int i = Keyboard::idx(key);
        if (deferTap && (down ? keyboard.up_[i] && !keyboard.held_[i] : keyboard.down_[i] && keyboard.held_[i]))
            return false;
        // Edges are set only when the held state really changes, so a repeated KeyDown for a held
        // key gives no second press.
        if (down && !keyboard.held_[i]) {
            keyboard.held_[i] = true;
            keyboard.down_[i] = true;
            // The reader list starts afresh at a press, not at the release, so it can still be
            // asked for after the key has gone up.
            keyboard.readers_[i].clear();
        } else if (!down && keyboard.held_[i]) {
            keyboard.held_[i] = false;
            keyboard.up_[i] = true;
        }
        return true;
    }

    bool buttonChange(MouseButton b, bool down, bool deferTap = true) {
        int i = int(b);
        if (deferTap && (down ? mouse.up_[i] && !mouse.held_[i] : mouse.down_[i] && mouse.held_[i])) return false;
        if (down && !mouse.held_[i]) {
            mouse.held_[i] = true;
            mouse.down_[i] = true;
        } else if (!down && mouse.held_[i]) {
            mouse.held_[i] = false;
            mouse.up_[i] = true;
        }
        // Reached only when the change was not deferred, so the pointer's press and release fall
        // in the same frames as the left button's. The pointer also jumps to the mouse position
        // here, even if a touch placed it last.
        if (b == MouseButton::Left) {
            pointerFromMouse();
            pointerPress(down);
        }
        return true;
    }

    // Mouse and first finger share this one held flag. A press while held or a release while free
    // does nothing, so callers need not check first.
    void pointerPress(bool down) {
        if (down && !pointer.held_) {
            pointer.held_ = true;
            pointer.down_ = true;
        } else if (!down && pointer.held_) {
            pointer.held_ = false;
            pointer.up_ = true;
        }
    }

    // Applies one event; returns false when it must wait for the next frame (a finger
    // that began in this frame cannot also end in it, or its begin would never be seen).
    bool apply(const InputEvent& e) {
        using T = InputEvent::Type;
        switch (e.type) {
            case T::KeyDown: return keyChange(e.key, true);
            case T::KeyUp: return keyChange(e.key, false);
            case T::Text: keyboard.text_ += e.text; break;
            case T::MouseMove: {
                // The step is measured before the position is overwritten. Several moves in a
                // frame add up: from x 10 to 12 to 15 gives a delta of 5.
                Vector2 d = e.position - mouse.position_;
                mouse.position_ = e.position;
                mouse.delta_ += d;
                if (primaryFinger < 0) {
                    pointerFromMouse();
                    pointer.delta_ += d;
                }
                break;
            }
            case T::MousePlace:
                mouse.position_ = e.position;
                if (primaryFinger < 0) pointerFromMouse();
                break;
            case T::MouseDelta:
                // Relative motion leaves the position alone; only the deltas grow.
                mouse.delta_ += e.delta;
                if (primaryFinger < 0) pointer.delta_ += e.delta;
                break;
            case T::MouseDown: return buttonChange(e.button, true);
            case T::MouseUp: return buttonChange(e.button, false);
            case T::Scroll: mouse.scroll_ += e.delta; break;
            case T::TouchDown: {
                // The first touch makes the touch screen present, so a backend need not announce
                // it beforehand.
                touchPresent = true;
                // An ended finger with the same id stays listed until the next beginFrame, so a
                // new touch reusing that id waits until the old entry is gone.
                if (Finger* f = finger(e.finger)) {
                    // A second down of a finger already down: treat it as a move.
                    if (f->t.phase == TouchPhase::Ended || f->t.phase == TouchPhase::Canceled) return false;
                    moveFinger(*f, e.position);
                    break;
                }
                Finger f;
                f.t.fingerId = e.finger;
                f.t.position = f.t.startPosition = e.position;
                f.t.phase = TouchPhase::Began;
                f.changedThisFrame = true;
                fingers.push_back(f);
                // Only a new touch can become primary. When the primary finger lifts while others
                // stay down, none of them takes over the pointer.
                if (primaryFinger < 0) {
                    primaryFinger = e.finger;
                    pointer.kind_ = Pointer::Kind::Touch;
                    pointer.position_ = e.position;
                    pointerPress(true);
                }
                break;
            }
            case T::TouchMove: {
                Finger* f = finger(e.finger);
                if (!f || f->t.phase == TouchPhase::Ended || f->t.phase == TouchPhase::Canceled) break;
                moveFinger(*f, e.position);
                break;
            }
            case T::TouchUp:
            case T::TouchCancel: {
                Finger* f = finger(e.finger);
                if (!f || f->t.phase == TouchPhase::Ended || f->t.phase == TouchPhase::Canceled) break;
                if (f->t.phase == TouchPhase::Began) return false;
                f->t.phase = e.type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
                // A finger lifted away from its last known place still gets that final step in its
                // delta.
                if (e.type == T::TouchUp && e.hasPosition && e.position != f->t.position) {
                    f->t.deltaPosition += e.position - f->t.position;
                    f->t.position = e.position;
                }
                if (primaryFinger == e.finger) {
                    primaryFinger = -1;
                    pointer.position_ = f->t.position;
                    pointerPress(false);
                }
                break;
            }
            case T::ReleaseAll: {
                // Deferral is off, so a key pressed earlier in this frame is released at once and
                // shows both its press and release edge together.
                for (int k = 1; k < KeyCount; ++k) keyChange(static_cast<Key>(k), false, false);
                for (int b = 0; b < MouseButtonCount; ++b) buttonChange(static_cast<MouseButton>(b), false, false);
                for (auto& f : fingers)
                    if (f.t.phase != TouchPhase::Began && f.t.phase != TouchPhase::Ended) f.t.phase = TouchPhase::Canceled;
                if (primaryFinger >= 0) {
                    primaryFinger = -1;
                    pointerPress(false);
                }
                break;
            }
        }
        return true;
    }

    void moveFinger(Finger& f, Vector2 pos) {
        Vector2 d = pos - f.t.position;
        f.t.position = pos;
        f.t.deltaPosition += d;
        // A finger that began in this frame keeps Began even if it moves: readers would otherwise
        // miss the start, and a lift in the same frame would no longer be deferred.
        if (f.t.phase != TouchPhase::Began) f.t.phase = TouchPhase::Moved;
        if (primaryFinger == f.t.fingerId) {
            pointer.position_ = pos;
            pointer.delta_ += d;
        }
    }

    void settle() {
        beginFrame();
        std::vector<InputEvent> q;
        q.swap(queue);
        std::vector<InputEvent> later;
        // Fingers, keys and buttons with a deferred event: their later events wait too, so
        // that they keep their order.
        std::vector<int> heldFingers;
        std::vector<Key> heldKeys;
        std::vector<MouseButton> heldButtons;
        auto contains = [](const auto& v, auto x) { return std::find(v.begin(), v.end(), x) != v.end(); };
        for (auto& e : q) {
            using T = InputEvent::Type;
            const bool touchEvent =
                e.type == T::TouchDown || e.type == T::TouchMove || e.type == T::TouchUp || e.type == T::TouchCancel;
            const bool keyEvent = e.type == T::KeyDown || e.type == T::KeyUp;
            const bool buttonEvent = e.type == T::MouseDown || e.type == T::MouseUp;
            // Example: down, up, down of one key in a single frame. The first down applies and the
            // up is deferred. Without this check the second down would find the key still held and
            // be swallowed, leaving the key up after the next frame. With it, the three changes
            // show in three successive frames.
            if ((touchEvent && contains(heldFingers, e.finger)) || (keyEvent && contains(heldKeys, e.key)) ||
                (buttonEvent && contains(heldButtons, e.button))) {
                later.push_back(std::move(e));
                continue;
            }
            // Only key, button and touch events can be refused, so a refused event always lands in
            // one of the three lists. Text, motion and scroll are applied at once, even when an
            // earlier click is waiting.
            if (!apply(e)) {
                if (touchEvent) heldFingers.push_back(e.finger);
                if (keyEvent) heldKeys.push_back(e.key);
                if (buttonEvent) heldButtons.push_back(e.button);
                later.push_back(std::move(e));
            }
        }
        // Deferred events go first next frame, before anything queued meanwhile.
        later.insert(later.end(), std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
        queue = std::move(later);
        touch.touches_.clear();
        // Copied after all events, so fingers that ended in this frame are included one last time.
        for (auto& f : fingers) touch.touches_.push_back(f.t);
    }
};

namespace {
// Built on first use and kept until the program ends. No lock guards it, so callers on several
// threads must synchronise themselves.
InputState& St() {
    static InputState s;
    return s;
}
}  // namespace

void Keyboard::noteReader(int i) const {
    const Component* c = Component::Running();
    // Null stands for code outside any component. Two components of the same type share one entry.
    const std::type_info* type = c ? &typeid(*c) : nullptr;
    auto& readers = readers_[i];
    if (std::find(readers.begin(), readers.end(), type) == readers.end()) readers.push_back(type);
}

std::vector<std::string> Keyboard::readersOf(Key k) const {
    std::vector<std::string> names;
    if (!valid(k)) return names;
    for (const std::type_info* type : readers_[idx(k)]) names.push_back(type ? ShortTypeName(*type) : "");
    return names;
}

bool Keyboard::anyKeyPressed() const {
    return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; });
}

Keyboard* Keyboard::current() { return St().keyboardPresent ? &St().keyboard : nullptr; }
Mouse* Mouse::current() { return St().mousePresent ? &St().mouse : nullptr; }
Touchscreen* Touchscreen::current() { return St().touchPresent ? &St().touch : nullptr; }
Pointer* Pointer::current() {
    auto& s = St();
    if (!s.mousePresent && !s.touchPresent) return nullptr;
    return &s.pointer;
}

namespace Input {
int touchCount() {
    auto* t = Touchscreen::current();
    return t ? static_cast<int>(t->touches().size()) : 0;
}
Touch GetTouch(int index) {
    auto* t = Touchscreen::current();
    // A bad index yields a default Touch, whose phase is Began and which therefore reports
    // isDown(); check touchCount() first.
    if (!t || index < 0 || index >= static_cast<int>(t->touches().size())) return Touch{};
    return t->touches()[index];
}
bool touchSupported() { return St().touchPresent; }
}  // namespace Input

namespace Cursor {
bool visible() { return St().cursorVisible; }
void setVisible(bool on) { St().cursorVisible = on; }
CursorLockMode lockState() { return St().lock; }
// Only records the wanted mode; nothing here touches the real cursor.
void setLockState(CursorLockMode m) { St().lock = m; }
}  // namespace Cursor

void InputSystem::onFrameStart() { St().settle(); }

namespace InputDevices {
void Install() {
    auto& eng = Engine::instance();
    if (!eng.system<InputSystem>()) eng.addSystem(std::make_unique<InputSystem>());
}
void Queue(InputEvent e) { St().queue.push_back(std::move(e)); }
// An additional call within a frame also starts with beginFrame, so edges not yet read are lost.
void Settle() { St().settle(); }
void setKeyboardPresent(bool on) { St().keyboardPresent = on; }
void setMousePresent(bool on) { St().mousePresent = on; }
void setTouchscreenPresent(bool on) { St().touchPresent = on; }
// Assigns into the same object, so pointers from current() stay valid and show the cleared state.
// Events still queued are dropped, and the touch screen is absent again until a touch arrives or
// it is set present.
void Reset() { St() = InputState{}; }
}  // namespace InputDevices

}  // namespace engine
