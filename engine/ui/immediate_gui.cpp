/*
 * Runs the developer panels once a frame and turns their calls into either a recorded list or Dear
 * ImGui windows. The panels and the back end sit in one shared state; a system added by the first
 * SetBackend opens a pass, lets the panels draw and closes it. During that pass the ImGui back end
 * only builds draw data, which DrawDirect later puts on the screen. OpenGL is therefore touched
 * only in DrawDirect and at renderer shutdown, and passes can run without it.
 */
#include "engine/ui/immediate_gui.hpp"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/walk_copy.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/render_system.hpp"

namespace engine::ui {

namespace {

struct OverlayState {
    std::vector<DevGuiPanel*> panels;
    std::unique_ptr<ImmediateGui> backend;
    bool installed = false;
};
OverlayState& O() {
    // Built on the first call, so a panel may register before anything else here has run.
    static OverlayState s;
    return s;
}

// Runs the panels' pass after the frame's late steps, before the renderer draws.
class DevOverlaySystem : public System {
public:
    const char* systemName() const override { return "DevOverlay"; }
    int order() const override { return 900; }
    void onAfterLateUpdate() override {
        // Looked up anew in each frame, so the back end can be swapped or cleared while the system
        // stays installed.
        ImmediateGui* gui = O().backend.get();
        if (!gui) return;
        Vector2Int screen{Screen::width(), Screen::height()};
        gui->BeginPass(screen);
        DevOverlay::Draw(*gui);
        gui->EndPass();
    }
};

}  // namespace

namespace DevOverlay {
void Register(DevGuiPanel* panel) {
    auto& v = O().panels;
    // Null and repeated registrations are dropped, so a panel is drawn once per pass however often
    // it registers.
    if (panel && std::find(v.begin(), v.end(), panel) == v.end()) v.push_back(panel);
}
void Unregister(DevGuiPanel* panel) { std::erase(O().panels, panel); }
std::size_t panelCount() { return O().panels.size(); }

void Draw(ImmediateGui& gui) {
    // A panel may unregister itself (a button that disables it) during the pass.
    ForEachInCopy(O().panels, [&](DevGuiPanel* p) {
        // The live list is searched again before the call, because the pointer in the copy may
        // belong to a panel that an earlier one has just removed.
        if (std::find(O().panels.begin(), O().panels.end(), p) != O().panels.end()) p->OnGUI(gui);
    });
}

void SetBackend(std::unique_ptr<ImmediateGui> gui) {
    O().backend = std::move(gui);
    // The flag is never reset: a second back end, or null followed by a new one, must not add a
    // second system, which would run the pass twice a frame.
    if (!O().installed) {
        O().installed = true;
        Engine::instance().addSystem(std::make_unique<DevOverlaySystem>());
    }
}
ImmediateGui* backend() { return O().backend.get(); }
}  // namespace DevOverlay

// ---- recording ----

void RecordingGui::BeginArea(const Rect& pixels, bool boxed) {
    calls.push_back({Call::Kind::BeginArea, "", pixels, boxed});
}
void RecordingGui::EndArea() { calls.push_back({Call::Kind::EndArea}); }
void RecordingGui::Label(std::string_view text) { calls.push_back({Call::Kind::Label, std::string(text)}); }
bool RecordingGui::Button(std::string_view text) {
    calls.push_back({Call::Kind::Button, std::string(text)});
    return click(text);
}
void RecordingGui::Box(const Rect& pixels, std::string_view text) {
    // The two flags are boxed and placed: a box has a frame and a rectangle of its own.
    calls.push_back({Call::Kind::Box, std::string(text), pixels, true, true});
}
void RecordingGui::Label(const Rect& pixels, std::string_view text) {
    calls.push_back({Call::Kind::Label, std::string(text), pixels, false, true});
}
bool RecordingGui::Button(const Rect& pixels, std::string_view text) {
    calls.push_back({Call::Kind::Button, std::string(text), pixels, false, true});
    return click(text);
}
// Uses up one matching entry. With "Save" listed twice, the first two "Save" buttons asked answer
// true and the third answers false.
bool RecordingGui::click(std::string_view text) {
    auto it = std::find(clicks.begin(), clicks.end(), text);
    if (it == clicks.end()) return false;
    clicks.erase(it);
    return true;
}
std::vector<std::string> RecordingGui::texts() const {
    std::vector<std::string> out;
    for (auto& c : calls)
        if (c.kind == Call::Kind::Label || c.kind == Call::Kind::Button || (c.kind == Call::Kind::Box && !c.text.empty()))
            out.push_back(c.text);
    return out;
}

// ---- Dear ImGui ----

namespace {

constexpr ImGuiWindowFlags kFixed = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoFocusOnAppearing |
                                    ImGuiWindowFlags_NoBringToFrontOnFocus;

// Four flags carry the state: open_ between BeginPass and EndPass, inArea_ while an area's window
// is open, framed_ once there is draw data, glReady_ while the OpenGL part is started. Widget
// calls outside a pass do nothing and buttons then answer false.
class ImGuiBackend final : public ImmediateGui, public DrawContributor {
public:
    ImGuiBackend() {
        IMGUI_CHECKVERSION();
        ctx_ = ImGui::CreateContext();
        ImGui::SetCurrentContext(ctx_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no "imgui.ini" in the working folder
        io.LogFilename = nullptr;
        ImGui::StyleColorsDark();
        ImGuiStyle& st = ImGui::GetStyle();
        st.WindowRounding = 0;
        st.WindowBorderSize = 1;
        // The atlas exists before any GL: passes run headless too.
        unsigned char* px = nullptr;
        int w = 0, h = 0;
        // Asking for the pixels is what builds the font atlas; the pixels themselves are not used
        // here.
        io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
        RenderSystem::AddContributor(this);
    }
    ~ImGuiBackend() override {
        // Leaves the renderer first, so that it holds no contributor whose context is gone.
        RenderSystem::RemoveContributor(this);
        ImGui::DestroyContext(ctx_);
    }

    void BeginPass(Vector2Int screen) override {
        ImGui::SetCurrentContext(ctx_);
        ImGuiIO& io = ImGui::GetIO();
        // A minimised window can report 0 by 0; the display is then taken as 1 by 1.
        io.DisplaySize = ImVec2(static_cast<float>(std::max(screen.x, 1)), static_cast<float>(std::max(screen.y, 1)));
        float dt = Time::unscaledDeltaTime();
        // ImGui expects a positive time step, so a frame with no elapsed time counts as 1/60
        // second.
        io.DeltaTime = dt > 0 ? dt : 1.0f / 60;
        if (Mouse* m = Mouse::current()) {
            Vector2 p = m->position();
            // On a screen 1080 high, an engine y of 1000 becomes 80.
            io.MousePos = ImVec2(p.x, io.DisplaySize.y - p.y);  // ImGui counts from the top
            io.MouseDown[0] = m->isPressed(MouseButton::Left);
            io.MouseDown[1] = m->isPressed(MouseButton::Right);
            io.MouseWheel = m->scroll().y;
        } else {
            // ImGui reads this position as no mouse at all. The buttons are released too, or one
            // held when the mouse went away would stay down.
            io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
            io.MouseDown[0] = io.MouseDown[1] = false;
        }
        ImGui::NewFrame();
        // Restarting the counters gives a panel that makes the same calls the same window names
        // and ids in the next frame. ImGui keeps its state under them, and a click spans several
        // frames from press to release.
        areas_ = 0;
        inArea_ = false;
        ids_ = 0;
        open_ = true;
    }

    void EndPass() override {
        if (!open_) return;
        // Closes an area that a panel left open, since ImGui needs its Begin and End calls
        // balanced before Render.
        if (inArea_) EndArea();
        ImGui::Render();
        open_ = false;
        framed_ = true;
    }

    // The current context is compared first, because GetIO reads whichever context is current.
    bool WantsMouse() const override { return ctx_ && ImGui::GetCurrentContext() == ctx_ && ImGui::GetIO().WantCaptureMouse; }

    void BeginArea(const Rect& r, bool boxed) override {
        if (!open_) return;
        // Areas do not nest: starting one ends the one before.
        if (inArea_) EndArea();
        area_ = r;
        ImGui::SetNextWindowPos(ImVec2(r.x, r.y));
        ImGui::SetNextWindowSize(ImVec2(r.width, r.height));
        std::string id = "##area" + std::to_string(areas_++);
        // The result of Begin is ignored on purpose: End is due whether or not the window is
        // visible.
        ImGui::Begin(id.c_str(), nullptr, kFixed | (boxed ? 0 : ImGuiWindowFlags_NoBackground));
        inArea_ = true;
    }
    void EndArea() override {
        if (!open_ || !inArea_) return;
        ImGui::End();
        inArea_ = false;
    }
    void Label(std::string_view text) override {
        if (!open_) return;
        bool own = ensureArea();
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        if (own) EndArea();
    }
    bool Button(std::string_view text) override {
        if (!open_) return false;
        bool own = ensureArea();
        // ImGui derives a button's identity from its label, so the running number keeps two
        // buttons with the same text apart.
        ImGui::PushID(ids_++);
        std::string label(text);
        bool clicked = ImGui::Button(label.c_str());
        ImGui::PopID();
        if (own) EndArea();
        return clicked;
    }
    void Box(const Rect& r, std::string_view text) override {
        placed(r, true, [&] {
            // Leaves only the lambda; placed still pops its id and ends the window.
            if (text.empty()) return;
            float w = ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
            // A text 80 wide in a box 200 wide starts at 60; one wider than the box starts at 0
            // and runs off the right side.
            ImGui::SetCursorPosX(std::max((r.width - w) * 0.5f, 0.0f));
            ImGui::TextUnformatted(text.data(), text.data() + text.size());
        });
    }
    void Label(const Rect& r, std::string_view text) override {
        placed(r, false, [&] { ImGui::TextUnformatted(text.data(), text.data() + text.size()); });
    }
    bool Button(const Rect& r, std::string_view text) override {
        bool clicked = false;
        placed(r, false, [&] {
            // The window has no padding here, so the button covers the whole rectangle.
            ImGui::SetCursorPos(ImVec2(0, 0));
            std::string label(text);
            clicked = ImGui::Button(label.c_str(), ImVec2(r.width, r.height));
        });
        return clicked;
    }

    void OnRendererShutdown() override {
        if (!glReady_) return;
        ImGui::SetCurrentContext(ctx_);
        ImGui_ImplOpenGL3_Shutdown();
        glReady_ = false;
    }

    void DrawDirect(Vector2Int) override {
        // Before the first finished pass there is no draw data to show.
        if (!framed_) return;
        ImGui::SetCurrentContext(ctx_);
        if (!glReady_) {
            glReady_ = ImGui_ImplOpenGL3_Init("#version 330 core");
            if (!glReady_) {
                Debug::LogWarning("[DevOverlay] the OpenGL back end of Dear ImGui could not start; the overlay is not drawn");
                framed_ = false;
                return;
            }
        }
        ImGui_ImplOpenGL3_NewFrame();  // makes its GL objects on first use
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

private:
    // Outside an area, a bare widget gets a transparent one of its own at the screen's top left.
    bool ensureArea() {
        // True tells the caller that the window was opened for its widget alone and that it must
        // call EndArea afterwards.
        if (inArea_) return false;
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        std::string id = "##free" + std::to_string(areas_++);
        ImGui::Begin(id.c_str(), nullptr, kFixed | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_AlwaysAutoResize);
        inArea_ = true;
        return true;
    }

    // A widget at its own rectangle: a window of that size, framed or not, placed in the
    // current area's pixels when inside one.
    template <class F>
    void placed(const Rect& r, bool framed, F&& body) {
        if (!open_) return;
        // Inside an area at (20, 100), a rectangle at (5, 10) opens its window at (25, 110);
        // outside one, at (5, 10).
        float ox = inArea_ ? area_.x : 0, oy = inArea_ ? area_.y : 0;
        ImGui::SetNextWindowPos(ImVec2(ox + r.x, oy + r.y));
        ImGui::SetNextWindowSize(ImVec2(r.width, r.height));
        std::string id = "##placed" + std::to_string(areas_++);
        // Begin takes the padding over into the window, so the style can be popped right after it
        // and does not reach later windows.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, framed ? ImVec2(4, 2) : ImVec2(0, 0));
        ImGui::Begin(id.c_str(), nullptr, kFixed | (framed ? 0 : ImGuiWindowFlags_NoBackground));
        ImGui::PopStyleVar();
        ImGui::PushID(ids_++);
        body();
        ImGui::PopID();
        ImGui::End();
    }

    ImGuiContext* ctx_ = nullptr;
    // Meaningful only for an area opened by BeginArea; the window ensureArea opens does not set
    // it.
    Rect area_{};
    int areas_ = 0, ids_ = 0;
    bool inArea_ = false, open_ = false, framed_ = false, glReady_ = false;
};

}  // namespace

std::unique_ptr<ImmediateGui> CreateImGuiBackend() { return std::make_unique<ImGuiBackend>(); }

}  // namespace engine::ui
