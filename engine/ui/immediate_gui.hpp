#pragma once
// The developer overlay: small immediate-mode panels (boxed areas, labels and buttons at
// pixel positions, origin at the top left of the screen) drawn over the view once a frame.
// Panels implement `DevGuiPanel` and register while enabled; a back end implements
// `ImmediateGui`: `CreateImGuiBackend()` draws with Dear ImGui over the window (and in
// off-screen pictures); `RecordingGui` keeps the calls, for tests. Without a back end
// nothing is drawn.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.hpp"

namespace engine::ui {

class ImmediateGui {
public:
    virtual ~ImmediateGui() = default;
    // An area whose contents are laid out one per line from its top; `boxed` draws its frame.
    virtual void BeginArea(const Rect& pixels, bool boxed) = 0;
    virtual void EndArea() = 0;
    virtual void Label(std::string_view text) = 0;
    // True in the pass in which the button was clicked.
    virtual bool Button(std::string_view text) = 0;
    // At a place of their own (in the current area's pixels, else the screen's).
    virtual void Box(const Rect& pixels, std::string_view text) = 0;
    virtual void Label(const Rect& pixels, std::string_view text) = 0;
    virtual bool Button(const Rect& pixels, std::string_view text) = 0;

    // Around each pass of the overlay (screen size in pixels).
    virtual void BeginPass(Vector2Int screen) { (void)screen; }
    virtual void EndPass() {}
    // Whether the overlay wants the mouse this frame (it is over one of its panels).
    virtual bool WantsMouse() const { return false; }
};

class DevGuiPanel {
public:
    virtual ~DevGuiPanel() = default;
    virtual void OnGUI(ImmediateGui& gui) = 0;
};

namespace DevOverlay {
void Register(DevGuiPanel* panel);
void Unregister(DevGuiPanel* panel);
std::size_t panelCount();
// One pass over every registered panel, in registration order.
void Draw(ImmediateGui& gui);
// The back end the frame loop draws with (null: nothing is drawn). Installs the pass into
// the engine on first use; the pass runs after the late step, before drawing.
void SetBackend(std::unique_ptr<ImmediateGui> gui);
ImmediateGui* backend();
}  // namespace DevOverlay

// Keeps every call of a pass; buttons named in `clicks` answer true once.
class RecordingGui : public ImmediateGui {
public:
    struct Call {
        enum class Kind { BeginArea, EndArea, Label, Button, Box } kind;
        std::string text;
        Rect rect{};
        bool boxed = false;
        bool placed = false;  // at a rectangle of its own
    };
    std::vector<Call> calls;
    std::vector<std::string> clicks;

    void BeginArea(const Rect& pixels, bool boxed) override;
    void EndArea() override;
    void Label(std::string_view text) override;
    bool Button(std::string_view text) override;
    void Box(const Rect& pixels, std::string_view text) override;
    void Label(const Rect& pixels, std::string_view text) override;
    bool Button(const Rect& pixels, std::string_view text) override;
    // The labels and button texts, in order.
    std::vector<std::string> texts() const;

private:
    bool click(std::string_view text);
};

// Dear ImGui over the screen: panels' calls become ImGui windows and widgets, the mouse is
// the engine's, and the renderer draws the result after the interface overlays. No file
// is written (no "imgui.ini").
std::unique_ptr<ImmediateGui> CreateImGuiBackend();

}  // namespace engine::ui
