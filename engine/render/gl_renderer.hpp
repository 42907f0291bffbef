#pragma once
// The OpenGL 3.3 drawing pass: meshes, materials, lights and sky for one camera at a
// time, into the screen's off-screen framebuffer or a render texture. Opaque items are
// drawn by material (instanced per mesh, merged into one buffer for small distinct
// meshes), then transparent ones back to front.
#include <memory>
#include <string>

#include "engine/base/math.hpp"
#include "engine/base/geometry.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/texture.hpp"

namespace engine::render {

struct CameraPass {
    ViewInfo view;
    const RenderTexture* target = nullptr;  // null: the screen
    Rect pixelRect{0, 0, 0, 0};
    int clearFlags = 1;                     // 1 sky, 2 colour, 3 depth, 4 nothing
    Color background{0, 0, 0, 1};
    int cullingMask = ~0;
};

struct FrameStats {
    int drawCalls = 0;
    int items = 0;
    int triangles = 0;
};

class GLRenderer {
public:
    GLRenderer();
    ~GLRenderer();
    // Compiles the programs; false with a reason when the context lacks something.
    bool init(std::string& error);
    // Makes the screen's framebuffer this size and clears it to black.
    void beginFrame(int width, int height);
    void renderCamera(const CameraPass& pass, DrawSink& sink);
    // Binds the screen's framebuffer with a viewport over all of it (for drawing of others),
    // and forgets the GL state it had cached.
    void bindScreen();
    // Copies the screen to the current context's default framebuffer, into `at` (pixels from
    // the bottom left), the rest of it black.
    void present(Vector2Int drawable, const Rect& at);
    Bitmap readScreen();
    void finish();
    // Ends a frame that no buffer swap ends (off-screen): its commands go to the driver
    // now, and the frame before the last must be done first, so that the driver never
    // holds more than two frames.
    void endFrame();
    Bitmap readTarget(const RenderTexture& rt);
    Vector2Int screenSize() const;
    const FrameStats& stats() const;
    void resetStats();
    // Frees GPU copies of meshes and textures that are gone.
    void collectGarbage();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace engine::render
