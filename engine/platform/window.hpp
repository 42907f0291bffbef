#pragma once
// The platform window (SDL2): opens at a size that fits the display, pumps events,
// hands them to listeners (input), keeps the screen record current, toggles full
// screen with Alt+Return and closes the application on request.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

union SDL_Event;

namespace engine::platform {

// True when a display is reachable (X11, Wayland, or an SDL video driver chosen by hand).
bool HasDisplay();

struct WindowOptions {
    std::string title = "ZELM";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool opengl = true;   // a window for GL drawing
};

class WindowSystem : public System {
public:
    explicit WindowSystem(WindowOptions opts);
    ~WindowSystem() override;
    const char* systemName() const override { return "Window"; }
    int order() const override { return -1000; }
    bool open() const { return window_ != nullptr; }
    void onFrameStart() override;
    void onShutdown() override;
    void* sdlWindow() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);

    // Whether the desktop's screen saver may start now (off while Screen::keepAwake is on),
    // and what the desktop allowed when the window opened.
    bool screenSaverAllowed() const;
    bool desktopScreenSaver() const { return desktopScreenSaver_; }
    bool minimised() const { return minimised_; }

    // Called for every SDL event polled, in order, on the main thread.
    using Listener = std::function<void(const SDL_Event&)>;
    void addEventListener(Listener l) { listeners_.push_back(std::move(l)); }

private:
    void applyScreenSettings();
    void* window_ = nullptr;
    int width_ = 0, height_ = 0;
    bool fullscreen_ = false;
    // Where the window stood before full screen, to go back to.
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
    void readSize();
    void setMinimised(bool on);
    bool desktopScreenSaver_ = true;
    bool minimised_ = false;
    std::vector<Listener> listeners_;
};

}  // namespace engine::platform
