#pragma once
// Drawing of the canvases by the renderer. Each canvas that sorts on its own (a root, or a
// nested one that overrides sorting) becomes one mesh in its own space, built once a frame
// from its graphics in hierarchy order (later ones in front): images and raw images as
// textured quads (render textures and video frames included), texts as glyph quads from
// their fonts' atlases. Masks clip what lies under them to their rectangles.
//
// World-space canvases (and screen-space camera canvases, for their camera) are drawn in
// each camera's pass as transparent quads at their sorting layer and order; overlays (and
// camera canvases without a camera) are drawn over the whole screen after every camera.
// Hit-testing reads none of this.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/render_system.hpp"

namespace engine {
class Material;
class Mesh;
class Texture;
}  // namespace engine

namespace engine::ui {

class Canvas;

class CanvasDrawing final : public DrawContributor {
public:
    static CanvasDrawing& instance();
    // Leaves the contributors when static objects are torn down, before a renderer that was
    // never shut down ends.
    ~CanvasDrawing() override;

    void GatherForCamera(const Camera& camera, render::DrawSink& sink) override;
    void GatherOverCamera(const Camera& camera, render::DrawSink& sink) override;
    void GatherOverlay(Vector2Int screen, render::DrawSink& sink) override;

    // What a canvas draws this frame, in order: one batch per run of one texture.
    struct Batch {
        const Texture* texture = nullptr;  // null: plain colour
        int firstVertex = 0, vertexCount = 0;
    };
    struct Built {
        std::shared_ptr<Mesh> mesh;
        std::vector<Batch> batches;
        int frame = -1;
    };
    // Builds the canvas's mesh (in its own space) from its graphics as they are now.
    const Built& Build(const Canvas& canvas);

    static std::shared_ptr<Material> DefaultMaterial();

private:
    void add(const Canvas& canvas, render::DrawSink& sink);
    void gatherFor(const Camera& camera, bool cameraCanvases, render::DrawSink& sink);
    void forgetGone();
    std::unordered_map<const Canvas*, Built> built_;
    int sweptFrame_ = -1;
};

}  // namespace engine::ui
