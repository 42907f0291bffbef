/*
 * Opens OpenGL 3.3 core contexts, either without a window through EGL or on an existing SDL
 * window, and makes each one current before handing it out, so the caller can issue GL calls at
 * once. Both factories fill the object step by step; on a failure they put the reason in `error`
 * and return null, and the destructor of the half-made object deals with whatever had been
 * reached.
 */
#include "engine/render/gl_context.hpp"

// epoxy's headers come before anything that could pull in EGL's own.
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <SDL.h>

namespace engine::render {

namespace {

class EglContext final : public GLContext {
public:
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    ~EglContext() override {
        // Only released: the context and display live until the process ends. Tearing
        // them down stops the driver's threads and unloads it, which races with the
        // leak checker's scan at exit and leaves the driver's last allocations unowned.
        if (display != EGL_NO_DISPLAY) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    bool makeCurrent() override { return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context); }
    const char* kind() const override { return "EGL surfaceless"; }
};

class SdlContext final : public GLContext {
public:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The window is borrowed and stays with whoever passed it in; the context made on it is what
    // gets released.
    ~SdlContext() override {
        if (context) SDL_GL_DeleteContext(context);
    }
    bool makeCurrent() override { return SDL_GL_MakeCurrent(window, context) == 0; }
    void swap() override { SDL_GL_SwapWindow(window); }
    Vector2Int drawableSize() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {w, h};
    }
    const char* kind() const override { return "SDL window"; }
};

}  // namespace

std::unique_ptr<GLContext> GLContext::CreateOffscreen(std::string& error) {
    auto ctx = std::make_unique<EglContext>();
    // Asked without a display, since the surfaceless platform is a client extension that must be
    // known before a display of that kind can be requested.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform";
        return nullptr;
    }
    ctx->display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (ctx->display == EGL_NO_DISPLAY || !eglInitialize(ctx->display, &major, &minor)) {
        error = "eglInitialize failed";
        // The destructor makes an EGL call on any display that is set, so one that failed to
        // initialise is forgotten here.
        ctx->display = EGL_NO_DISPLAY;
        return nullptr;
    }
    // The API is a per-thread EGL setting that starts as OpenGL ES. It has to be chosen before
    // eglCreateContext, or that call would aim at an ES context.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL has no desktop OpenGL";
        return nullptr;
    }
    // Surface type 0: no window or pbuffer is wanted (the default asks for a window).
    const EGLint cfgAttr[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8,
                              EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_NONE};
    EGLConfig cfg = nullptr;
    EGLint n = 0;
    if (!eglChooseConfig(ctx->display, cfgAttr, &cfg, 1, &n) || n < 1) {
        error = "no EGL configuration for OpenGL";
        return nullptr;
    }
    const EGLint ctxAttr[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    ctx->context = eglCreateContext(ctx->display, cfg, EGL_NO_CONTEXT, ctxAttr);
    if (ctx->context == EGL_NO_CONTEXT) {
        error = "eglCreateContext failed for OpenGL 3.3 core";
        return nullptr;
    }
    if (!ctx->makeCurrent()) {
        error = "eglMakeCurrent failed";
        return nullptr;
    }
    return ctx;
}

std::unique_ptr<GLContext> GLContext::CreateForWindow(void* sdlWindow, std::string& error) {
    if (!sdlWindow) {
        error = "no window";
        return nullptr;
    }
    // SDL reads the version and profile when it creates the context, so they are set before
    // SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    auto ctx = std::make_unique<SdlContext>();
    ctx->window = static_cast<SDL_Window*>(sdlWindow);
    ctx->context = SDL_GL_CreateContext(ctx->window);
    if (!ctx->context) {
        error = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
        return nullptr;
    }
    if (!ctx->makeCurrent()) {
        error = std::string("SDL_GL_MakeCurrent: ") + SDL_GetError();
        return nullptr;
    }
    // Buffer swaps do not wait for the display's refresh. The interval belongs to the current
    // context, hence its place after makeCurrent.
    SDL_GL_SetSwapInterval(0);
    return ctx;
}

}  // namespace engine::render
