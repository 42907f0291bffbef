#pragma once
// The platform window (SDL2): opens, pumps events, closes the application on request.
#include <memory>
#include <string>

#include "engine/core/engine.hpp"

namespace engine::platform {

// True when a display is reachable (X11, Wayland, or an SDL video driver chosen by hand).
bool HasDisplay();

struct WindowOptions {
    std::string title = "ZELM";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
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

private:
    void* window_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace engine::platform
