#pragma once
// OpenGL 3.3 core contexts: in the SDL window, or off-screen through EGL (Mesa's
// surfaceless platform, which needs no display).
#include <memory>
#include <string>

#include "engine/base/math.hpp"

namespace engine::render {

class GLContext {
public:
    virtual ~GLContext() = default;
    virtual bool makeCurrent() = 0;
    virtual void swap() {}
    // Size of the default framebuffer; (0, 0) off-screen.
    virtual Vector2Int drawableSize() const { return {0, 0}; }
    virtual const char* kind() const = 0;

    static std::unique_ptr<GLContext> CreateOffscreen(std::string& error);
    static std::unique_ptr<GLContext> CreateForWindow(void* sdlWindow, std::string& error);
};

}  // namespace engine::render
