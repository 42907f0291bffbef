#pragma once
// The developer overlay: small immediate-mode panels (boxed areas, labels, buttons at pixel
// positions, origin at the top left) drawn over the view once a frame. Panels implement
// `DevGuiPanel` and register while enabled; a drawing back end implements `ImmediateGui`.
// Without a back end nothing is drawn. `RecordingGui` keeps the calls, for tests.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.hpp"
#include "engine/core/engine.hpp"

namespace museum {

class ImmediateGui {
public:
    virtual ~ImmediateGui() = default;
    // An area whose contents are laid out one per line from its top; `boxed` draws its frame.
    virtual void BeginArea(const engine::Rect& pixels, bool boxed) = 0;
    virtual void EndArea() = 0;
    virtual void Label(std::string_view text) = 0;
    // True in the pass in which the button was clicked.
    virtual bool Button(std::string_view text) = 0;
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
// the engine on first use.
void SetBackend(std::unique_ptr<ImmediateGui> gui);
ImmediateGui* backend();
}  // namespace DevOverlay

// Keeps every call of a pass; buttons named in `clicks` answer true once.
class RecordingGui : public ImmediateGui {
public:
    struct Call {
        enum class Kind { BeginArea, EndArea, Label, Button } kind;
        std::string text;
        engine::Rect rect{};
        bool boxed = false;
    };
    std::vector<Call> calls;
    std::vector<std::string> clicks;

    void BeginArea(const engine::Rect& pixels, bool boxed) override;
    void EndArea() override;
    void Label(std::string_view text) override;
    bool Button(std::string_view text) override;
    // The labels and button texts, in order.
    std::vector<std::string> texts() const;
};

}  // namespace museum
