#pragma once
// The drawing system of the frame loop: after the late step it draws every enabled
// camera (by depth) with the OpenGL renderer, in the window or off-screen, and writes
// requested screenshots. Without a GL context it is the null renderer: every drawing
// object stays as set, nothing is drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class Camera;

namespace render {
class GLContext;
}

// Drawing that does not come from Renderer components: interfaces and overlays add their
// items through this while they are registered with RenderSystem::AddContributor.
class DrawContributor {
public:
    virtual ~DrawContributor() = default;
    // Items for one camera's pass (drawn with the scene, in its sorting).
    virtual void GatherForCamera(const Camera& camera, render::DrawSink& sink) { (void)camera; (void)sink; }
    // Items over one camera's picture once its scene is drawn (the camera's own interface):
    // nothing of the scene covers them, however near it comes.
    virtual void GatherOverCamera(const Camera& camera, render::DrawSink& sink) { (void)camera; (void)sink; }
    // Items over the whole screen after every camera; their world units are pixels, origin
    // at the bottom left.
    virtual void GatherOverlay(Vector2Int screen, render::DrawSink& sink) { (void)screen; (void)sink; }
    // GL drawing of its own into the screen's framebuffer, bound with the viewport set,
    // after the overlay items.
    virtual void DrawDirect(Vector2Int screen) { (void)screen; }
    // The GL context is about to go: free what was made in it (the context is current).
    virtual void OnRendererShutdown() {}
};

class RenderSystem final : public System {
public:
    // Contributors are called in the order they were added; remove one before it goes.
    static void AddContributor(DrawContributor* c);
    static void RemoveContributor(DrawContributor* c);

    // Off-screen through EGL at the given size; falls back to the null renderer (logged)
    // when no context can be made.
    static std::unique_ptr<RenderSystem> CreateOffscreen(int width, int height);
    // In the SDL window (the platform window's handle).
    static std::unique_ptr<RenderSystem> CreateForWindow(void* sdlWindow);
    // Draws nothing.
    static std::unique_ptr<RenderSystem> CreateNull();
    // The live one, added to the engine, or none.
    static RenderSystem* instance();
    ~RenderSystem() override;

    const char* systemName() const override { return "Render"; }
    int order() const override { return 1000; }
    void onAfterLateUpdate() override;
    void onShutdown() override;

    bool isNull() const { return !gl_; }
    const char* backendName() const;

    // Draws every camera now (also done once per frame by the loop).
    void renderFrame();
    // One camera now into its target (the screen when it has none).
    void renderCamera(Camera& cam);
    // The renderers the drawing pass gathers for a camera with this culling mask (those that
    // are live, enabled and not shadow-only), each marked visible in `frame`.
    static void GatherRenderers(int cullingMask, render::DrawSink& sink, int frame);
    // What a camera's pass draws with its scene: its renderers, then the contributors' items.
    static void GatherCamera(const Camera& cam, render::DrawSink& sink, int frame);
    // What is drawn over that camera's picture once its scene is drawn (its own interface).
    static void GatherOverCamera(const Camera& cam, render::DrawSink& sink);
    // The screen as last drawn (rows from the top); empty for the null renderer.
    Bitmap captureScreen();
    // Writes the screen at the end of this frame's drawing (after `frames` more frames
    // when given); the result is logged.
    void requestScreenshot(std::string path, int afterFrames = 0);
    bool hasPendingScreenshots() const { return !pending_.empty(); }
    int screenshotsWritten() const { return written_; }
    const render::FrameStats& stats() const;
    // Waits until the GPU has finished what was asked of it (benchmarks).
    void finishGpu();
    // Off: the frame loop draws nothing (benchmarks of frames without their picture).
    void setDrawing(bool on) { drawing_ = on; }

private:
    RenderSystem() = default;
    bool initGL(std::unique_ptr<render::GLContext> ctx, int w, int h);
    void drawCameras();
    void drawOverlay(Vector2Int size);
    // The window's pixels (the off-screen picture's without one), where the screen sits in
    // them, and its size.
    Vector2Int windowPixels() const;
    Rect screenRect() const;
    Vector2Int screenSize() const;
    // The screen's picture in the window's: black bars beside a portrait screen.
    Bitmap windowPicture(Bitmap screen) const;
    std::unique_ptr<render::GLContext> context_;
    std::unique_ptr<render::GLRenderer> gl_;
    int offscreenW_ = 1280, offscreenH_ = 720;
    bool window_ = false;
    struct Pending { std::string path; int frame; };
    std::vector<Pending> pending_;
    int written_ = 0;
    bool drewThisFrame_ = false;
    bool drawing_ = true;
    render::FrameStats lastStats_;
    // Kept from frame to frame, so that their storage stays.
    render::DrawSink sink_, overSink_, overlaySink_;
    std::vector<Camera*> cameras_;
};

namespace ScreenCapture {
// Writes what the screen shows at the end of the current frame to a PNG file.
void CaptureScreenshot(const std::string& path);
}  // namespace ScreenCapture

}  // namespace engine
