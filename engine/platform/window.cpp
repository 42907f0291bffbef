#include "engine/platform/window.hpp"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"

namespace engine::platform {

bool HasDisplay() {
    auto set = [](const char* v) {
        const char* s = std::getenv(v);
        return s && *s;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

WindowSystem::WindowSystem(WindowOptions opts) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogWarning(std::string("[Window] SDL video could not start: ") + SDL_GetError());
        return;
    }
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL;
    if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts.width,
                                     opts.height, flags);
    if (!w) {
        Debug::LogWarning(std::string("[Window] could not open a window: ") + SDL_GetError());
        return;
    }
    window_ = w;
    SDL_GetWindowSize(w, &width_, &height_);
    Screen::setSize(width_, height_);
    Screen::setFullScreen(opts.fullscreen);
}

WindowSystem::~WindowSystem() { onShutdown(); }

void WindowSystem::onFrameStart() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) Application::Quit(0);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            width_ = e.window.data1;
            height_ = e.window.data2;
            Screen::setSize(width_, height_);
        }
    }
}

void WindowSystem::onShutdown() {
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

}  // namespace engine::platform
