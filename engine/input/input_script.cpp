/*
 * Feeds input events into the InputDevices queue, either straight from code or from a text script.
 * The ScriptedInput functions build one event and queue it at once. A script takes a longer path:
 * Load reads the file, Parse cuts it into lines and words, parseEvent turns the words after the
 * frame number into an event, and the entries come out sorted by frame. InputScriptPlayer walks
 * that sorted list with a single forward cursor and queues what is due at each frame start. Errors
 * grow on the way up: parseEvent gives the reason, Parse puts the line number before it and Load
 * the path.
 */
#include "engine/input/input_script.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/base/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

namespace ScriptedInput {
namespace {
// Lets fill set just the fields that matter for type t; the others keep InputEvent's defaults. The
// event is moved into the queue, so fill must not keep a reference to it.
void q(InputEvent::Type t, auto&& fill) {
    InputEvent e;
    e.type = t;
    fill(e);
    InputDevices::Queue(std::move(e));
}
}  // namespace
void KeyDown(Key k) { q(InputEvent::Type::KeyDown, [&](InputEvent& e) { e.key = k; }); }
void KeyUp(Key k) { q(InputEvent::Type::KeyUp, [&](InputEvent& e) { e.key = k; }); }
void TypeText(const std::string& text) { q(InputEvent::Type::Text, [&](InputEvent& e) { e.text = text; }); }
void MouseMove(Vector2 p) { q(InputEvent::Type::MouseMove, [&](InputEvent& e) { e.position = p; }); }
void MouseDelta(Vector2 d) { q(InputEvent::Type::MouseDelta, [&](InputEvent& e) { e.delta = d; }); }
void MouseDown(MouseButton b) { q(InputEvent::Type::MouseDown, [&](InputEvent& e) { e.button = b; }); }
void MouseUp(MouseButton b) { q(InputEvent::Type::MouseUp, [&](InputEvent& e) { e.button = b; }); }
void Scroll(float n) { q(InputEvent::Type::Scroll, [&](InputEvent& e) { e.delta = {0, n}; }); }
void TouchDown(int f, Vector2 p) {
    q(InputEvent::Type::TouchDown, [&](InputEvent& e) { e.finger = f, e.position = p; });
}
void TouchMove(int f, Vector2 p) {
    q(InputEvent::Type::TouchMove, [&](InputEvent& e) { e.finger = f, e.position = p; });
}
// No position is given here, and hasPosition says so, so that the default position is not read as
// the place where the finger lifted.
void TouchUp(int f) { q(InputEvent::Type::TouchUp, [&](InputEvent& e) { e.finger = f, e.hasPosition = false; }); }
void TouchCancel(int f) { q(InputEvent::Type::TouchCancel, [&](InputEvent& e) { e.finger = f; }); }
// Uses the same ReleaseAll event that the SDL backend queues when the window loses focus.
void FocusLost() { q(InputEvent::Type::ReleaseAll, [](InputEvent&) {}); }
}  // namespace ScriptedInput

namespace {
constexpr std::size_t kMaxScriptBytes = 4u << 20;
// Well under the largest 32-bit int, so Parse can narrow a checked frame number to Entry::frame
// without loss.
constexpr long long kMaxFrame = 100000000;
// Bounds both signs, and applies to scroll notches as well as to positions and deltas.
constexpr float kMaxCoordinate = 1e6f;

// Succeeds only if the whole word is a number: from_chars stops at the first character it can't
// use, so "12x" is caught by the end pointer check. Overflow and an empty word show up in ec.
bool toInt(std::string_view s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// from_chars also accepts "inf" and "nan", hence the isfinite test. "640" passes, "1e7" is over
// the limit and fails.
bool toFloat(std::string_view s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out) &&
           std::abs(out) <= kMaxCoordinate;
}
std::string lower(std::string_view s) {
    std::string o(s);
    for (auto& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return o;
}
// Stream formatting drops trailing zeros, so 640 is logged as "640", where std::to_string would
// give "640.000000".
std::string fmtNum(float v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// Parses one line without its frame prefix; returns an error text or "".
std::string parseEvent(const std::vector<std::string_view>& w, std::string_view rest, InputScript::Entry& out) {
    using T = InputEvent::Type;
    // Fields are filled in as parsing goes on, so after an error the entry may be half written;
    // Parse then drops it.
    InputEvent& e = out.event;
    if (w.empty()) return "an event is missing after the frame number";
    std::string kind = lower(w[0]);
    // The count includes the event word itself: "key down W" is three words.
    auto need = [&](std::size_t n) { return w.size() == n; };
    if (kind == "key") {
        if (!need(3)) return "expected: key down|up KEY";
        std::string dir = lower(w[1]);
        if (dir != "down" && dir != "up") return "expected down or up, not '" + std::string(w[1]) + "'";
        auto k = KeyFromName(w[2]);
        if (!k || *k == Key::None) return "unknown key '" + std::string(w[2]) + "'";
        e.type = dir == "down" ? T::KeyDown : T::KeyUp;
        e.key = *k;
        // Built from the key rather than the word typed, so different spellings log alike: "key
        // down esc" becomes "key down Escape".
        out.description = "key " + dir + " " + KeyName(*k);
        return "";
    }
    if (kind == "mouse") {
        if (w.size() < 2) return "expected: mouse move|delta|down|up ...";
        std::string what = lower(w[1]);
        if (what == "move" || what == "delta") {
            float x = 0, y = 0;
            if (!need(4) || !toFloat(w[2], x) || !toFloat(w[3], y)) return "expected: mouse " + what + " X Y";
            e.type = what == "move" ? T::MouseMove : T::MouseDelta;
            (what == "move" ? e.position : e.delta) = {x, y};
            out.description = "mouse " + what + " " + fmtNum(x) + " " + fmtNum(y);
            return "";
        }
        if (what == "down" || what == "up") {
            if (!need(3)) return "expected: mouse " + what + " left|right|middle";
            auto b = MouseButtonFromName(w[2]);
            if (!b) return "unknown mouse button '" + std::string(w[2]) + "'";
            e.type = what == "down" ? T::MouseDown : T::MouseUp;
            e.button = *b;
            out.description = "mouse " + what + " " + MouseButtonName(*b);
            return "";
        }
        return "unknown mouse event '" + std::string(w[1]) + "'";
    }
    if (kind == "scroll") {
        float y = 0;
        if (!need(2) || !toFloat(w[1], y)) return "expected: scroll NOTCHES";
        e.type = T::Scroll;
        e.delta = {0, y};
        out.description = "scroll " + fmtNum(y);
        return "";
    }
    if (kind == "touch") {
        if (w.size() < 3) return "expected: touch down|move|up|cancel ID ...";
        std::string what = lower(w[1]);
        long long id = 0;
        // The range is checked before the cast to int. Its upper end also keeps scripted fingers
        // apart from SdlInputBackend::kMouseFinger, which is far larger.
        if (!toInt(w[2], id) || id < 0 || id > 1000000) return "bad finger id '" + std::string(w[2]) + "'";
        e.finger = static_cast<int>(id);
        out.description = "touch " + what + " " + std::to_string(id);
        float x = 0, y = 0;
        // True only for exactly five words with two good numbers. "touch up 1 100" has four, so it
        // is neither the short form nor the long one and is refused below.
        bool withPos = w.size() == 5 && toFloat(w[3], x) && toFloat(w[4], y);
        if (what == "down" || what == "move") {
            if (!withPos) return "expected: touch " + what + " ID X Y";
            e.type = what == "down" ? T::TouchDown : T::TouchMove;
        } else if (what == "up") {
            if (!need(3) && !withPos) return "expected: touch up ID [X Y]";
            e.type = T::TouchUp;
            e.hasPosition = withPos;
        } else if (what == "cancel") {
            if (!need(3)) return "expected: touch cancel ID";
            e.type = T::TouchCancel;
        } else {
            return "unknown touch event '" + std::string(w[1]) + "'";
        }
        // Without a position this stores {0, 0}; for a touch up, hasPosition tells the two cases
        // apart.
        e.position = {x, y};
        if (withPos) out.description += " " + fmtNum(x) + " " + fmtNum(y);
        return "";
    }
    if (kind == "text") {
        if (rest.empty()) return "expected: text WORDS";
        e.type = T::Text;
        // Taken from the line rather than joined from the words, so that spaces between typed
        // words survive as written.
        e.text = std::string(rest);
        out.description = "text " + e.text;
        return "";
    }
    if (kind == "focus") {
        if (!need(2) || lower(w[1]) != "lost") return "expected: focus lost";
        e.type = T::ReleaseAll;
        out.description = "focus lost";
        return "";
    }
    return "unknown event '" + std::string(w[0]) + "'";
}
}  // namespace

// Stops at the first bad line and returns nothing of the script. Empty text is no error and gives
// a script without entries.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript s;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // The cut comes before the words are split, so it holds inside typed text too: "text a#b"
        // types "a".
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> words;
        // Offset of each word within line, in step with words; needed to find where the raw text
        // of an event begins.
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < line.size();) {
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            std::size_t b = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            // Blanks at the end of a line leave b at the end with nothing after it, which must not
            // count as a word.
            if (i > b) {
                words.push_back(line.substr(b, i - b));
                starts.push_back(b);
            }
        }
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        // Returning nullopt lets a caller set the error and leave Parse in one statement.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        long long frame = 0;
        if (lower(words[0]) != "frame" || words.size() < 2) return fail("expected 'frame N' at the start");
        if (!toInt(words[1], frame) || frame < 1 || frame > kMaxFrame)
            return fail("bad frame number '" + std::string(words[1]) + "'");
        Entry entry;
        entry.frame = static_cast<int>(frame);
        std::vector<std::string_view> ev(words.begin() + 2, words.end());
        std::string_view rest;
        // Words 0 to 2 are "frame", the number and the event, so the raw text starts at word 3:
        // "frame 24 text hello  world" gives "hello  world".
        if (words.size() > 3) {
            rest = line.substr(starts[3]);
            while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
        }
        if (std::string why = parseEvent(ev, rest, entry); !why.empty()) return fail(why);
        s.entries.push_back(std::move(entry));
        if (end == text.size()) break;
    }
    // The player stops at the first entry that is not yet due, so ascending order is required. The
    // sort must be stable: a key down and up on one frame would otherwise be free to swap.
    std::stable_sort(s.entries.begin(), s.entries.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    return s;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::string why;
    const std::optional<std::string> text = File::ReadAllText(path, &why, kMaxScriptBytes);
    if (!text) {
        // Cuts why at its last ": ", so "a: b: c" becomes "a: b". With no such separator rfind
        // gives npos and the whole text stays.
        error = "cannot read " + path + ": " + why.substr(0, why.rfind(": "));
        return std::nullopt;
    }
    auto s = Parse(*text, error);
    if (!s) error = path + " " + error;
    return s;
}

// The entries must already be in ascending frame order, as Parse leaves them; a script built by
// hand has to be sorted first.
InputScriptPlayer::InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

// Comparing with <= means that entries whose frame has already passed are queued late rather than
// lost. With entries at 10, 10 and 12, frame 10 queues two and leaves next_ on the third. The
// logged number is the current frame, not the entry's.
void InputScriptPlayer::onFrameStart() {
    int frame = Time::frameCount();
    while (next_ < script_.entries.size() && script_.entries[next_].frame <= frame) {
        const auto& e = script_.entries[next_++];
        InputDevices::Queue(e.event);
        Debug::Log("[InputScript] frame " + std::to_string(frame) + ": " + e.description);
    }
}

}  // namespace engine
