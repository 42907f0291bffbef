/*
 * Keeps the list of developer panels and draws them with one exchangeable back end after the late
 * updates. Panels register and unregister themselves in any order relative to SetBackend; until a
 * back end is set, nothing is drawn. The recording back end stores the calls it gets and plays
 * back prepared clicks, so panels can be run without a screen.
 */
#include "frame/overlay/dev_overlay.hpp"

#include <algorithm>

namespace museum {

namespace {
struct OverlayState {
    std::vector<DevGuiPanel*> panels;
    std::unique_ptr<ImmediateGui> backend;
    bool installed = false;
};
// Created on first use, so a panel can register before any back end is set.
OverlayState& O() {
    static OverlayState s;
    return s;
}

// Draws the registered panels after the frame's late steps, with the installed back end.
class DevOverlaySystem : public engine::System {
public:
    const char* systemName() const override { return "DevOverlay"; }
    int order() const override { return 900; }
    void onAfterLateUpdate() override {
        if (auto* gui = O().backend.get()) DevOverlay::Draw(*gui);
    }
};
}  // namespace

namespace DevOverlay {
void Register(DevGuiPanel* panel) {
    auto& v = O().panels;
    // Null is ignored, and so is a second registration, which would draw the panel twice per
    // frame.
    if (panel && std::find(v.begin(), v.end(), panel) == v.end()) v.push_back(panel);
}
void Unregister(DevGuiPanel* panel) { std::erase(O().panels, panel); }
std::size_t panelCount() { return O().panels.size(); }

void Draw(ImmediateGui& gui) {
    // A panel may unregister itself (a button that disables it) during the pass.
    auto snapshot = O().panels;
    // Pointers from the copy are compared with the live list before they are used, so a panel
    // removed earlier in the pass is never called. One added during the pass is first drawn in the
    // next.
    for (auto* p : snapshot)
        if (std::find(O().panels.begin(), O().panels.end(), p) != O().panels.end()) p->OnGUI(gui);
}

// The drawing system is added once and looks up the back end each frame, so later calls just swap
// it and null stops the drawing. Call it outside a draw pass, because the previous back end is
// destroyed here.
void SetBackend(std::unique_ptr<ImmediateGui> gui) {
    O().backend = std::move(gui);
    if (!O().installed) {
        O().installed = true;
        engine::Engine::instance().addSystem(std::make_unique<DevOverlaySystem>());
    }
}
ImmediateGui* backend() { return O().backend.get(); }
}  // namespace DevOverlay

void RecordingGui::BeginArea(const engine::Rect& pixels, bool boxed) {
    calls.push_back({Call::Kind::BeginArea, "", pixels, boxed});
}
void RecordingGui::EndArea() { calls.push_back({Call::Kind::EndArea}); }
void RecordingGui::Label(std::string_view text) { calls.push_back({Call::Kind::Label, std::string(text)}); }
bool RecordingGui::Button(std::string_view text) {
    calls.push_back({Call::Kind::Button, std::string(text)});
    // Each entry in clicks answers one press: with a single "Toggle" entry, the first
    // Button("Toggle") returns true and the next returns false. An entry with no matching button
    // stays for a later pass.
    auto it = std::find(clicks.begin(), clicks.end(), text);
    if (it == clicks.end()) return false;
    clicks.erase(it);
    return true;
}
std::vector<std::string> RecordingGui::texts() const {
    std::vector<std::string> out;
    for (auto& c : calls)
        if (c.kind == Call::Kind::Label || c.kind == Call::Kind::Button) out.push_back(c.text);
    return out;
}

}  // namespace museum
