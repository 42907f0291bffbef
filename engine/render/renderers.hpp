#pragma once
// Renderers: mesh filters and mesh renderers, sprites, lines and trails. Each renderer
// carries its materials (one per sub-mesh), a property block, and sorting layer/order.
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"

namespace engine {

namespace render {
class DrawSink;
struct ViewInfo;
}  // namespace render

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Named sorting layers, drawn in the order they were added ("Default" is first, id 0).
namespace SortingLayer {
int NameToID(const std::string& name);    // adds the layer when it is new
std::string IDToName(int id);
int GetLayerValue(int id);                // position in the drawing order
}  // namespace SortingLayer

// Colour along a line or trail, from colour keys and alpha keys at 0..1.
struct Gradient {
    struct ColorKey {
        Color color;
        float time;
        bool operator==(const ColorKey&) const = default;
    };
    struct AlphaKey {
        float alpha;
        float time;
        bool operator==(const AlphaKey&) const = default;
    };
    std::vector<ColorKey> colorKeys{{Color::white(), 0}, {Color::white(), 1}};
    std::vector<AlphaKey> alphaKeys{{1, 0}, {1, 1}};
    void SetKeys(std::vector<ColorKey> c, std::vector<AlphaKey> a) {
        colorKeys = std::move(c);
        alphaKeys = std::move(a);
    }
    Color Evaluate(float t) const;
    static Gradient TwoColors(const Color& a, const Color& b);
};

// A value along 0..1 from keys, straight between them.
struct AnimationCurve {
    struct Key {
        float time;
        float value;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys{{0, 1}, {1, 1}};
    float Evaluate(float t) const;
    static AnimationCurve Linear(float t0, float v0, float t1, float v1) { return {{{t0, v0}, {t1, v1}}}; }
};

class Renderer : public Component {
public:
    Renderer();
    Renderer(const Renderer& o);
    ~Renderer() override;

    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void setSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    // The renderer's own copy of its first material, made (named "... (Instance)") on first use.
    std::shared_ptr<Material> material();
    void setMaterial(std::shared_ptr<Material> m);
    // Own copies of every material.
    std::vector<std::shared_ptr<Material>> materials();
    void setMaterials(std::vector<std::shared_ptr<Material>> m) { setSharedMaterials(std::move(m)); }

    void SetPropertyBlock(const MaterialPropertyBlock& b) {
        block_ = b;
        ++version_;
    }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;
    int sortingLayerID = 0;
    std::string sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }
    void setSortingLayerName(const std::string& n) { sortingLayerID = SortingLayer::NameToID(n); }

    // Box around what it draws, in world space.
    virtual Bounds bounds() const;
    // Drawn by a camera in the last drawn frame.
    bool isVisible() const { return visibleFrame_ >= 0 && visibleFrame_ + 1 >= lastDrawnFrame(); }

    // Live renderers, in creation order.
    static const std::vector<Renderer*>& All();
    // The enabled ones on active objects, in creation order: what the drawing pass reads.
    static const std::vector<Renderer*>& Active();
    void OnEnable() override;
    void OnDisable() override;
    // Adds this renderer's geometry for one camera.
    virtual void Gather(render::DrawSink& sink) = 0;
    void markVisible(int frame) const { visibleFrame_ = frame; }
    static int lastDrawnFrame();
    static void setLastDrawnFrame(int f);

protected:
    // Adds one item per sub-mesh of `mesh` with this renderer's materials.
    void addMesh(render::DrawSink& sink, const Mesh* mesh, const Matrix4x4& model, const Color& tint,
                 const Texture* texture, const Material* fallback) const;
    // The same, kept between frames: made again only when the mesh, the transform's pose,
    // a material, the property block or the sorting changed since the last call.
    void addMeshKept(render::DrawSink& sink, const Mesh* mesh, const Color& tint, const Texture* texture,
                     const Material* fallback) const;
    MaterialPropertyBlock block_;

private:
    std::uint64_t keptKey(const Mesh* mesh, const Color& tint, const Texture* texture, const Material* fallback) const;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;
    mutable int visibleFrame_ = -1;
    bool listed_ = false;           // in the active list
    std::uint64_t version_ = 0;     // moves with the materials and the property block
    mutable std::vector<render::DrawItem> kept_;
    mutable std::uint64_t keptKey_ = 0, keptPose_ = ~0ULL;
    mutable bool keptValid_ = false;
};

class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh() const { return mesh_; }
    const Mesh* sharedMeshPtr() const { return mesh_.get(); }
    void setSharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); owned_ = false; }
    // The filter's own copy of its mesh, made on first use.
    std::shared_ptr<Mesh> mesh();
    void setMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); owned_ = true; }

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    // A copy finds its own object's filter.
    MeshRenderer(const MeshRenderer& o) : Renderer(o) {}
    Bounds bounds() const override;
    void Gather(render::DrawSink& sink) override;

private:
    MeshFilter* filter() const;
    mutable Ref<MeshFilter> filter_;
};

// A sprite on a quad in the world (centred, one unit per pixelsPerUnit pixels).
class SpriteRenderer final : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false, flipY = false;
    Bounds bounds() const override;
    void Gather(render::DrawSink& sink) override;

private:
    std::shared_ptr<Mesh> quad_;
};

enum class LineAlignment { View, TransformZ };
// How the texture's u runs along a line: `Parameter` follows the colour and width parameter
// (the length along a line, the age along a trail); `Stretch` runs from 0 at the first point
// to 1 at the last by length, over the whole line.
enum class LineTextureMode { Parameter, Stretch };

class LineRenderer : public Renderer {
public:
    LineRenderer();
    LineRenderer(const LineRenderer& o);

    int positionCount() const { return static_cast<int>(points_.size()); }
    void setPositionCount(int n);
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    // Copied into the renderer's own list, whose storage is reused.
    void SetPositions(std::span<const Vector3> p) { points_.assign(p.begin(), p.end()); }
    void SetPositions(std::initializer_list<Vector3> p) { points_.assign(p.begin(), p.end()); }
    const std::vector<Vector3>& GetPositions() const { return points_; }

    bool useWorldSpace = true;
    bool loop = false;
    float widthMultiplier = 1.0f;
    AnimationCurve widthCurve;
    Gradient colorGradient;
    int numCornerVertices = 0;
    int numCapVertices = 0;
    LineAlignment alignment = LineAlignment::View;
    LineTextureMode textureMode = LineTextureMode::Parameter;

    float startWidth() const { return widthCurve.keys.front().value; }
    float endWidth() const { return widthCurve.keys.back().value; }
    void setStartWidth(float w);
    void setEndWidth(float w);
    Color startColor() const { return colorGradient.Evaluate(0); }
    Color endColor() const { return colorGradient.Evaluate(1); }
    void setStartColor(const Color& c);
    void setEndColor(const Color& c);

    Bounds bounds() const override;
    void Gather(render::DrawSink& sink) override;
    // The strip built by the last Gather (none before the first), for readers and tests.
    const Mesh* strip() const { return strip_.get(); }

protected:
    // Builds the camera-facing strip of the points into the renderer's mesh, in place; a strip
    // whose points, view and look are those of the last build is kept as it is.
    void buildStrip(std::span<const Vector3> pts, std::span<const float> along, bool closed, const Vector3& eye,
                    bool orthoView, const Vector3& viewDir);
    std::vector<Vector3> points_;
    std::shared_ptr<Mesh> strip_;

private:
    // What the strip was last built from.
    struct Built {
        std::vector<Vector3> points;
        std::vector<float> along;
        std::vector<AnimationCurve::Key> widths;
        std::vector<Gradient::ColorKey> colors;
        std::vector<Gradient::AlphaKey> alphas;
        Vector3 eye{0}, viewDir{0};
        float widthMultiplier = 0;
        int cornerVertices = 0, capVertices = 0;
        bool closed = false, ortho = false, valid = false;
        LineAlignment alignment = LineAlignment::View;
        LineTextureMode textureMode = LineTextureMode::Parameter;
    };
    bool sameAsBuilt(std::span<const Vector3> pts, std::span<const float> along, bool closed, const Vector3& eye,
                     bool ortho, const Vector3& viewDir) const;
    Built built_;
};

class TrailRenderer final : public LineRenderer {
public:
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool autodestruct = false;
    void Clear() { trail_.clear(); }
    int positionCount() const { return static_cast<int>(trail_.size()); }
    void LateUpdate() override;
    Bounds bounds() const override;
    void Gather(render::DrawSink& sink) override;

private:
    struct Point { Vector3 p; float born; };
    std::vector<Point> trail_;
    std::vector<Vector3> pts_;     // the strip's points and their ages, reused every frame
    std::vector<float> along_;
};

// The material every renderer falls back on when it has none.
namespace render {
std::shared_ptr<Material> DefaultMaterial();        // standard lit, white
std::shared_ptr<Material> DefaultLineMaterial();    // unlit lines
std::shared_ptr<Material> DefaultSpriteMaterial();  // "Sprites/Default"
}  // namespace render

}  // namespace engine
