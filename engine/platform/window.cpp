/*
 * Opens the SDL window and, at the start of each frame, first applies the settings recorded in
 * Screen and then drains the event queue. Size changes flow into Screen, focus and minimising go
 * to the engine, and each polled event is then passed to the listeners. If SDL or the window fails
 * to start, window_ stays null and the frame and full-screen work return at once.
 */
#include "engine/platform/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"

namespace engine::platform {

// Looks only at environment variables and makes no connection; a variable set to an empty string
// counts as unset.
bool HasDisplay() {
    auto set = [](const char* v) {
        const char* s = std::getenv(v);
        return s && *s;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

WindowSystem::WindowSystem(WindowOptions opts) {
    // The desktop's screen saver keeps its own setting unless keep-awake asks otherwise.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL reads the screen saver hint while video starts, so the hint has to be set before this
    // call.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogWarning(std::string("[Window] SDL video could not start: ") + SDL_GetError());
        return;
    }
    // Shrink the asked size, keeping its aspect, to fit the display's usable area.
    int w = std::max(opts.width, 64), h = std::max(opts.height, 64);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The 1.0 prevents enlarging, and 0.9 leaves room around the window. For 1280x720 on a
        // usable 1366x728 the scale is 0.91, from the height, giving 1164x655.
        double scale = std::min({1.0, 0.9 * usable.w / w, 0.9 * usable.h / h});
        w = std::max(64, static_cast<int>(w * scale));
        h = std::max(64, static_cast<int>(h * scale));
    }
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opts.opengl) flags |= SDL_WINDOW_OPENGL;
    SDL_Window* win = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win) {
        Debug::LogWarning(std::string("[Window] could not open a window: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowMinimumSize(win, 320, 180);
    window_ = win;
    // Taken before applyScreenSettings can change it, since this is the state to return to when
    // keep-awake ends.
    desktopScreenSaver_ = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    readSize();
    // Clears any earlier request, so the options alone decide how the window opens; otherwise
    // applyScreenSettings below would act on the old one.
    Screen::setFullScreen(false);
    if (opts.fullscreen) setFullscreen(true);
    float ddpi = 0;
    // If the display reports no density, Screen keeps the value it had.
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::setDpi(ddpi);
    applyScreenSettings();
}

WindowSystem::~WindowSystem() { onShutdown(); }

void WindowSystem::readSize() {
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &width_, &height_);
    Screen::setSize(width_, height_);
}

// Full screen covers the display the window is on. The window is also moved and sized to
// the display itself, because without a window manager (a bare X server) the full-screen
// flag alone leaves the window where it was while the picture is drawn at the display's
// size; going back restores the window's place and size.
void WindowSystem::setFullscreen(bool on) {
    // Returning when nothing changes also protects the saved window place from being overwritten
    // with the full-screen one.
    if (!window_ || on == fullscreen_) return;
    auto* win = static_cast<SDL_Window*>(window_);
    if (on) {
        SDL_GetWindowPosition(win, &windowedX_, &windowedY_);
        SDL_GetWindowSize(win, &windowedW_, &windowedH_);
        SDL_Rect bounds;
        // The index is negative on error; the first display is used then.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(win));
        if (SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowPosition(win, bounds.x, bounds.y);
            SDL_SetWindowSize(win, bounds.w, bounds.h);
        }
    }
    if (SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarning(std::string("[Window] full screen could not change: ") + SDL_GetError());
        // Puts the record back to the real state, or applyScreenSettings would try the same change
        // again every frame.
        Screen::setFullScreen(fullscreen_);
        return;
    }
    // The width is above 0 only after a place was saved on the way into full screen.
    if (!on && windowedW_ > 0) {
        SDL_SetWindowSize(win, windowedW_, windowedH_);
        SDL_SetWindowPosition(win, windowedX_, windowedY_);
    }
    fullscreen_ = on;
    // Updates Screen at once instead of waiting for the size event.
    readSize();
    Screen::setFullScreen(on);
}

void WindowSystem::applyScreenSettings() {
    if (Screen::fullScreen() != fullscreen_) setFullscreen(Screen::fullScreen());
    // A screen saver the desktop had switched off is never switched on here, even with keep-awake
    // off.
    const bool allow = desktopScreenSaver_ && !Screen::keepAwake();
    if (screenSaverAllowed() != allow) {
        if (allow) SDL_EnableScreenSaver();
        else SDL_DisableScreenSaver();
    }
}

bool WindowSystem::screenSaverAllowed() const { return SDL_IsScreenSaverEnabled() == SDL_TRUE; }

void WindowSystem::setMinimised(bool on) {
    // Restored and maximised events both arrive as false, so maximising a window that was not
    // minimised sends no pause message.
    if (on == minimised_) return;
    minimised_ = on;
    Engine::instance().sendApplicationPause(on);
}

void WindowSystem::onFrameStart() {
    if (!window_) return;
    applyScreenSettings();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The loop goes on after the request, so listeners still receive this event and those
        // behind it.
        if (e.type == SDL_QUIT) Application::Quit(0, Application::QuitOrigin::Window);
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    width_ = e.window.data1;
                    height_ = e.window.data2;
                    Screen::setSize(width_, height_);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::instance().sendApplicationFocus(true); break;
                // A minimised window pauses the application until it is restored.
                case SDL_WINDOWEVENT_MINIMIZED: setMinimised(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: setMinimised(false); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: Engine::instance().sendApplicationFocus(false); break;
                default: break;
            }
        }
        // Repeats are skipped, so holding the keys toggles once. The key press still reaches the
        // listeners.
        if (e.type == SDL_KEYDOWN && !e.key.repeat && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
            (e.key.keysym.mod & KMOD_ALT))
            setFullscreen(!fullscreen_);
        // A listener must not add another from here: growing the vector would invalidate this
        // loop.
        for (auto& l : listeners_) l(e);
    }
}

// The destructor calls this too; the null window_ makes a second call do nothing.
void WindowSystem::onShutdown() {
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

}  // namespace engine::platform
