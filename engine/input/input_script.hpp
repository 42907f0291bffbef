#pragma once
// Scripted input: events given in code (tests) or read from a small text file and
// replayed frame by frame (`zelm --input-script FILE`).
//
// File format, one event a line; blank lines and text after '#' are ignored:
//   frame 30 key down W            keys by name: A..Z, 0..9, Space, Escape, Tab, Return,
//   frame 90 key up W              Backspace, LeftCtrl, LeftAlt, LeftShift, Up, F1..F12, ...
//   frame 10 mouse move 640 360    pixels, origin at the bottom left
//   frame 11 mouse delta 15 -4     relative motion (as with a locked cursor)
//   frame 12 mouse down left       left, right or middle
//   frame 13 mouse up left
//   frame 14 scroll 1              wheel notches, up positive
//   frame 20 touch down 1 100 200  finger id, position
//   frame 21 touch move 1 120 200
//   frame 22 touch up 1            (optionally with a last position)
//   frame 23 touch cancel 1
//   frame 24 text hello            the rest of the line, typed
//   frame 25 focus lost            everything held is let go
// Frame numbers start at 1, the first frame of the run; lines may come in any order
// (events of one frame keep the file's order).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"

namespace engine {

namespace ScriptedInput {
void KeyDown(Key k);
void KeyUp(Key k);
void TypeText(const std::string& text);
void MouseMove(Vector2 position);
void MouseDelta(Vector2 delta);
void MouseDown(MouseButton b);
void MouseUp(MouseButton b);
void Scroll(float notches);
void TouchDown(int finger, Vector2 position);
void TouchMove(int finger, Vector2 position);
void TouchUp(int finger);
void TouchCancel(int finger);
void FocusLost();
}  // namespace ScriptedInput

struct InputScript {
    struct Entry {
        int frame = 0;
        InputEvent event;
        std::string description;   // "key down W", as logged when replayed
    };
    std::vector<Entry> entries;    // sorted by frame

    // The script in `text`, or none with `error` set to "line N: reason".
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
};

// Queues each entry at the start of its frame, before the input system settles, and
// logs "[InputScript] frame N: <event>".
class InputScriptPlayer : public System {
public:
    explicit InputScriptPlayer(InputScript script);
    const char* systemName() const override { return "InputScript"; }
    int order() const override { return -950; }
    void onFrameStart() override;
    bool finished() const { return next_ >= script_.entries.size(); }

private:
    InputScript script_;
    std::size_t next_ = 0;
};

}  // namespace engine
