/*
 * Turns each canvas that sorts on its own into one mesh and hands the mesh's batches to the
 * renderer as draw items. A gather call picks the canvases for a camera or the overlay; Build
 * lists the graphics under each, emits their quads in that order and refills the canvas's mesh
 * when the result differs from the last one. Vertices are in the canvas's own space, and its world
 * placement travels with the draw item. The entry list and the builder are shared by all canvases,
 * so one build must never run inside another.
 */
#include "engine/ui/canvas_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/font.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/component_index.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"

namespace engine::ui {

namespace {

constexpr float kItalicSlant = 0.2f;  // x shift per unit of height above the baseline

// A limit in canvas space; while `on` is false the numbers mean nothing and everything passes. An
// `on` rectangle with x0 past x1 or y0 past y1 is empty and lets nothing through.
struct ClipRect {
    bool on = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// One graphic to draw, with its placement in the canvas's space.
struct Entry {
    // Found once in collect; Build casts the graphic by it, so it must match the real type. Other
    // is listed but draws nothing.
    enum class Kind { Other, Text, Image, Raw } kind = Kind::Other;
    const Graphic* graphic = nullptr;
    Matrix4x4 toCanvas{1.0f};
    ClipRect clip;
};

struct Quad {
    Vector3 p[4];  // bottom left, top left, top right, bottom right
    Vector2 uv[4];
    Color color;
    const Texture* texture = nullptr;
};

// The lists a canvas's mesh is built into. One builder serves every canvas (all are built on
// the main thread) and keeps its storage from frame to frame, so that a canvas drawn again as
// it was allocates nothing.
class Builder {
public:
    std::vector<Vector3> pos;
    std::vector<Color> cols;
    std::vector<Vector2> uvs;
    std::vector<std::vector<int>> tris;   // the first `batches.size()` are in use
    std::vector<CanvasDrawing::Batch> batches;

    // `tris` stays as it is: quad empties each list when its batch begins, which keeps their
    // storage.
    void clear() {
        pos.clear();
        cols.clear();
        uvs.clear();
        batches.clear();
    }

    void quad(const Quad& q, const ClipRect& clip) {
        Quad c = q;
        if (clip.on && !clipQuad(c, clip)) return;
        // Only the last batch can be continued, because quads must be drawn in order: an image
        // between two texts of one atlas makes three batches, not two.
        if (batches.empty() || batches.back().texture != c.texture) {
            batches.push_back({c.texture, static_cast<int>(pos.size()), 0});
            if (tris.size() < batches.size()) tris.emplace_back();
            tris[batches.size() - 1].clear();
        }
        int b = static_cast<int>(pos.size());
        for (int k = 0; k < 4; ++k) {
            pos.push_back(c.p[k]);
            uvs.push_back(c.uv[k]);
            cols.push_back(c.color);
        }
        batches.back().vertexCount += 4;
        // Two-sided (the material does not cull): either winding is fine.
        std::vector<int>& t = tris[batches.size() - 1];
        // Indices count from the start of the whole mesh, not of the batch: a second quad, with b
        // = 4, gives 4, 5, 6 and 4, 6, 7.
        t.insert(t.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }

private:
    // Clips an axis-aligned quad to the rectangle, its UVs with it; a slanted one is kept
    // while its centre is inside. False when nothing is left.
    static bool clipQuad(Quad& q, const ClipRect& r) {
        // Aligned means vertical sides and level top and bottom in this corner order. Italic
        // glyphs fail the test, and so does a quad turned by 90 degrees; these are kept whole or
        // dropped whole.
        bool aligned = std::abs(q.p[0].x - q.p[1].x) < 1e-4f && std::abs(q.p[2].x - q.p[3].x) < 1e-4f &&
                       std::abs(q.p[0].y - q.p[3].y) < 1e-4f && std::abs(q.p[1].y - q.p[2].y) < 1e-4f;
        if (!aligned) {
            Vector3 c = (q.p[0] + q.p[2]) * 0.5f;
            return c.x >= r.x0 && c.x <= r.x1 && c.y >= r.y0 && c.y <= r.y1;
        }
        // A mirrored quad has x0 right of x1 or y0 above y1, so the overlap is found with sorted
        // values and the order is put back afterwards.
        float x0 = q.p[0].x, x1 = q.p[3].x, y0 = q.p[0].y, y1 = q.p[1].y;
        float cx0 = std::max(std::min(x0, x1), r.x0), cx1 = std::min(std::max(x0, x1), r.x1);
        float cy0 = std::max(std::min(y0, y1), r.y0), cy1 = std::min(std::max(y0, y1), r.y1);
        if (cx0 >= cx1 || cy0 >= cy1) return false;
        auto fx = [&](float x) { return std::abs(x1 - x0) > 1e-9f ? (x - x0) / (x1 - x0) : 0.0f; };
        auto fy = [&](float y) { return std::abs(y1 - y0) > 1e-9f ? (y - y0) / (y1 - y0) : 0.0f; };
        Vector2 uv0 = q.uv[0], uvX = q.uv[3] - q.uv[0], uvY = q.uv[1] - q.uv[0];
        // UVs follow the position in the unclipped quad: one from x 0 to 10 cut at x = 5 starts at
        // fx = 0.5, halfway between its left and right UVs.
        auto at = [&](float x, float y) { return uv0 + uvX * fx(x) + uvY * fy(y); };
        // Corners in the same order, at the clipped coordinates (x0 may be right of x1).
        float nx0 = x0 <= x1 ? cx0 : cx1, nx1 = x0 <= x1 ? cx1 : cx0;
        float ny0 = y0 <= y1 ? cy0 : cy1, ny1 = y0 <= y1 ? cy1 : cy0;
        float z = q.p[0].z;
        q.p[0] = {nx0, ny0, z};
        q.p[1] = {nx0, ny1, z};
        q.p[2] = {nx1, ny1, z};
        q.p[3] = {nx1, ny0, z};
        q.uv[0] = at(nx0, ny0);
        q.uv[1] = at(nx0, ny1);
        q.uv[2] = at(nx1, ny1);
        q.uv[3] = at(nx1, ny0);
        return true;
    }
};

// The rectangle in the canvas's space (the box around its transformed corners).
ClipRect clipOf(const RectTransform* rt, const Matrix4x4& toCanvas) {
    Rect r = rt->rect();
    ClipRect c;
    c.on = true;
    c.x0 = c.y0 = 1e30f;
    c.x1 = c.y1 = -1e30f;
    // All four corners are needed since the mask may be turned: a 100 × 100 mask at 45 degrees
    // clips to a box about 141 wide.
    for (Vector2 p : {Vector2(r.x, r.y), Vector2(r.x, r.y + r.height), Vector2(r.x + r.width, r.y),
                      Vector2(r.x + r.width, r.y + r.height)}) {
        Vector3 q = Vector3(toCanvas * Vector4(p.x, p.y, 0, 1));
        c.x0 = std::min(c.x0, q.x);
        c.y0 = std::min(c.y0, q.y);
        c.x1 = std::max(c.x1, q.x);
        c.y1 = std::max(c.y1, q.y);
    }
    return c;
}

ClipRect intersect(const ClipRect& a, const ClipRect& b) {
    if (!a.on) return b;
    if (!b.on) return a;
    // Rectangles that do not meet give an empty one that stays on: 0 to 10 with 20 to 30 makes x0
    // = 20 and x1 = 10, and quad then drops everything.
    return {true, std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Must agree with the stop in collect: a nested canvas that overrides sorting is left out of its
// parent's mesh and gets one of its own, while the others are drawn in the mesh of a canvas above.
bool drawsOnItsOwn(const Canvas* c) { return c->isRootCanvas() || c->overrideSorting; }

// The graphics of a canvas in hierarchy order, stopping at nested canvases that sort apart.
// `toCanvas` places `t` in the canvas's space: the product of the local placements from the
// canvas down, so that a canvas moved as a whole (one following the view) gives the same
// vertices to the last bit and its mesh is not sent again.
void collect(const Transform* t, const Matrix4x4& toCanvas, const Canvas& canvas, ClipRect clip,
             std::vector<Entry>& out) {
    const GameObject* go = t->gameObject();
    // The object's own switch is enough: the walk comes down from a canvas whose activity the
    // gather calls have checked.
    if (!go->activeSelf()) return;
    // The canvas being built is exempt, or one that overrides sorting would stop at itself and
    // draw nothing.
    if (t != canvas.transform())
        if (auto* cs = ComponentIndex<Canvas>::On(go))
            for (auto* c : *cs)
                if (c->overrideSorting) return;
    const RectTransform* rt = RectTransform::Of(go);
    bool hideOwnGraphic = false;
    ClipRect inner = clip;
    if (rt) {
        if (auto* m = ComponentIndex<Mask>::First(go)) {
            inner = intersect(inner, clipOf(rt, toCanvas));
            hideOwnGraphic = !m->showMaskGraphic;
        }
        if (ComponentIndex<RectMask2D>::First(go)) inner = intersect(inner, clipOf(rt, toCanvas));
    }
    if (!hideOwnGraphic && rt)
        if (auto* gs = ComponentIndex<Graphic>::On(go))
            for (const Graphic* g : *gs) {
                if (g->isDestroying()) continue;
                Entry e;
                e.graphic = g;
                if (dynamic_cast<const TextBase*>(g)) e.kind = Entry::Kind::Text;
                else if (dynamic_cast<const Image*>(g)) e.kind = Entry::Kind::Image;
                else if (dynamic_cast<const RawImage*>(g)) e.kind = Entry::Kind::Raw;
                e.toCanvas = toCanvas;
                // A mask clips what lies under it, and its own graphic by its rectangle anyway.
                e.clip = clip;
                out.push_back(std::move(e));
            }
    // Children follow their parent and later siblings follow earlier ones, which makes the list's
    // order the drawing order within the canvas.
    for (const Transform* child : t->children())
        collect(child, toCanvas * TRS(child->localPosition(), child->localRotation(), child->localScale()), canvas, inner,
                out);
}

Color multiplierOf(const Graphic& g) {
    Color m = g.tintColor();
    m.a *= CanvasGroup::EffectiveAlpha(g.transform());
    return m;
}

Quad rectQuad(const Rect& r, const Matrix4x4& M, const Color& color, const Texture* tex, Rect uv) {
    Quad q;
    const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}};
    for (int k = 0; k < 4; ++k) {
        q.p[k] = Vector3(M * Vector4(corners[k].x, corners[k].y, 0, 1));
        q.uv[k] = uvs[k];
    }
    q.color = color;
    q.texture = tex;
    return q;
}

void emitImage(Builder& b, const Entry& e, const Image& img) {
    Rect r = img.rectTransform()->rect();
    Color c = img.drawnColor();
    if (c.a <= 0) return;
    const Texture* tex = nullptr;
    Rect uv{0, 0, 1, 1};
    if (img.sprite && img.sprite->texture()) {
        tex = img.sprite->texture().get();
        const Rect& sr = img.sprite->rect();
        // At least 1, so a texture without a size does not divide by zero. A sprite rectangle at x
        // 64, 128 wide, on a 256 wide texture gives u from 0.25 with width 0.5.
        float tw = static_cast<float>(std::max(tex->width(), 1)), th = static_cast<float>(std::max(tex->height(), 1));
        uv = {sr.x / tw, sr.y / th, sr.width / tw, sr.height / th};
        if (img.preserveAspect && sr.width > 0 && sr.height > 0 && r.width > 0 && r.height > 0) {
            float aspect = sr.width / sr.height;
            // The rectangle is wider than the sprite: keep the height and centre. A square sprite
            // in 200 × 100 gets w = 100 and moves right by 50. The other branch keeps the width.
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r.x += (r.width - w) * 0.5f;
                r.width = w;
            } else {
                float h = r.width / aspect;
                r.y += (r.height - h) * 0.5f;
                r.height = h;
            }
        }
    }
    b.quad(rectQuad(r, e.toCanvas, c, tex, uv), e.clip);
}

void emitRawImage(Builder& b, const Entry& e, const RawImage& img) {
    Color c = img.drawnColor();
    if (c.a <= 0) return;
    b.quad(rectQuad(img.rectTransform()->rect(), e.toCanvas, c, img.texture.get(), img.uvRect), e.clip);
}

void emitText(Builder& b, const Entry& e, const TextBase& text) {
    const RichLayout& l = text.GlyphLayout();
    if (l.glyphs.empty()) return;
    const ParsedRichText& parsed = text.Parse();
    Color mul = multiplierOf(text);
    if (mul.a <= 0) return;
    const Font* font = text.font.get();
    const Outline* outline = ComponentIndex<Outline>::First(text.gameObject());
    // One glyph's quad, moved by `offset` and in `rim`'s colour when one is given.
    auto glyph = [&](const RichGlyph& g, Vector2 offset, const Color* rim) {
        const RichStyle& st = parsed.styles[static_cast<std::size_t>(g.style)];
        Color col = st.color * mul;
        if (g.cp == U' ' || g.cp == U'\t' || col.a <= 0) return;
        Font& face = FaceFor(font, st.bold);
        const Font::Glyph& gl = face.RasterGlyph(g.cp);
        if (!gl.rasterised || gl.uv1.x <= gl.uv0.x) return;
        // Glyph bounds are in units of the font size: gl.x0 = 0.1 at size 20 begins 2 units right
        // of g.x.
        float x0 = g.x + offset.x + gl.x0 * g.size, x1 = g.x + offset.x + gl.x1 * g.size;
        float y0 = g.baseline + offset.y + gl.y0 * g.size, y1 = g.baseline + offset.y + gl.y1 * g.size;
        // Measured from the baseline with the offset taken out, so the rim leans exactly like its
        // glyph. A top 10 above the baseline moves right by 2; a part below it moves left.
        float slant0 = st.italic ? (y0 - g.baseline - offset.y) * kItalicSlant : 0;
        float slant1 = st.italic ? (y1 - g.baseline - offset.y) * kItalicSlant : 0;
        Quad q;
        const Vector2 corners[4] = {{x0 + slant0, y0}, {x0 + slant1, y1}, {x1 + slant1, y1}, {x1 + slant0, y0}};
        q.uv[0] = {gl.uv0.x, gl.uv0.y};
        q.uv[1] = {gl.uv0.x, gl.uv1.y};
        q.uv[2] = {gl.uv1.x, gl.uv1.y};
        q.uv[3] = {gl.uv1.x, gl.uv0.y};
        for (int k = 0; k < 4; ++k) q.p[k] = Vector3(e.toCanvas * Vector4(corners[k].x, corners[k].y, 0, 1));
        // The rim keeps its own colour but fades with the glyph. A glyph with colours of its own
        // takes the graphic's tint and the combined alpha, not the style's colour.
        if (rim) q.color = Color(rim->r, rim->g, rim->b, rim->a * col.a);
        else q.color = gl.color ? Color(mul.r, mul.g, mul.b, col.a) : col;
        q.texture = face.atlas().get();
        b.quad(q, e.clip);
    };
    // The outline's rim under every glyph of the text.
    if (outline) {
        const Vector2 d = outline->effectDistance;
        const Color rim = outline->effectColor;
        // Four copies at the diagonals, made before the plain glyphs so that no rim covers a
        // neighbouring letter.
        for (Vector2 offset : {Vector2(d.x, d.y), Vector2(-d.x, d.y), Vector2(d.x, -d.y), Vector2(-d.x, -d.y)})
            for (const RichGlyph& g : l.glyphs) glyph(g, offset, &rim);
    }
    // Lines under and through runs of glyphs, after the glyphs of the text.
    static std::vector<Quad> decorations;
    // Set aside because lines have no texture: put between the glyphs, each would end the atlas
    // batch and start another.
    decorations.clear();
    for (const RichGlyph& g : l.glyphs) {
        const RichStyle& st = parsed.styles[static_cast<std::size_t>(g.style)];
        Color col = st.color * mul;
        if (st.underline || st.strikethrough) {
            float thick = std::max(g.size * 0.06f, 0.5f);
            for (int k = 0; k < 2; ++k) {
                if (!(k == 0 ? st.underline : st.strikethrough)) continue;
                // At size 20 the underline is centred 2.4 below the baseline, the strike 5.6 above
                // it, both 1.2 thick.
                float y = g.baseline + (k == 0 ? -0.12f : 0.28f) * g.size;
                decorations.push_back(rectQuad({g.x, y - thick / 2, g.advance, thick}, e.toCanvas, col, nullptr, {0, 0, 1, 1}));
            }
        }
        glyph(g, {0, 0}, nullptr);
    }
    for (const Quad& q : decorations) b.quad(q, e.clip);
}

}  // namespace

CanvasDrawing::~CanvasDrawing() { RenderSystem::RemoveContributor(this); }

CanvasDrawing& CanvasDrawing::instance() {
    static CanvasDrawing d;
    return d;
}

std::shared_ptr<Material> CanvasDrawing::DefaultMaterial() {
    static std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>(Shader::Find("Unlit/Transparent Vertex Color"));
        mat->setName("Default UI Material");
        mat->SetTransparent(true);
        return mat;
    }();
    return m;
}

const CanvasDrawing::Built& CanvasDrawing::Build(const Canvas& canvas) {
    Built& out = built_[&canvas];
    out.frame = Time::frameCount();
    if (!out.mesh) {
        out.mesh = std::make_shared<Mesh>();
        out.mesh->setName("Canvas Mesh");
        out.mesh->MarkDynamic();
    }
    static std::vector<Entry> entries;
    entries.clear();
    collect(canvas.transform(), Matrix4x4(1.0f), canvas, ClipRect{}, entries);

    // Texts first lay out and put their glyphs in the atlases: a growing atlas moves the
    // coordinates of glyphs already there, so no quad is made before all are in.
    for (Entry& e : entries)
        if (e.kind == Entry::Kind::Text) {
            auto* t = static_cast<const TextBase*>(e.graphic);
            const RichLayout& l = t->GlyphLayout();
            const ParsedRichText& parsed = t->Parse();
            const Font* font = t->font.get();
            // Called for its effect on the atlas; emitText asks again for the same glyphs and then
            // finds them in place.
            for (const RichGlyph& g : l.glyphs)
                if (g.cp != U' ') FaceFor(font, parsed.styles[static_cast<std::size_t>(g.style)].bold).RasterGlyph(g.cp);
        }
    static Builder b;
    b.clear();
    for (const Entry& e : entries) {
        switch (e.kind) {
            case Entry::Kind::Text: emitText(b, e, *static_cast<const TextBase*>(e.graphic)); break;
            case Entry::Kind::Image: emitImage(b, e, *static_cast<const Image*>(e.graphic)); break;
            case Entry::Kind::Raw: emitRawImage(b, e, *static_cast<const RawImage*>(e.graphic)); break;
            case Entry::Kind::Other: break;
        }
    }

    // The GPU copy is sent again only when something changed.
    bool same = out.batches.size() == b.batches.size() && out.mesh->vertices() == b.pos &&
                out.mesh->colors() == b.cols && out.mesh->uv(0) == b.uvs;
    // Comparing the number of indices is enough, because quad derives them from the vertex count
    // alone. An index pattern of another kind would need a full comparison.
    for (std::size_t i = 0; same && i < b.batches.size(); ++i)
        same = out.batches[i].texture == b.batches[i].texture && out.batches[i].vertexCount == b.batches[i].vertexCount &&
               out.mesh->subMeshCount() > static_cast<int>(i) &&
               out.mesh->indices(static_cast<int>(i)).size() == b.tris[i].size();
    out.batches = b.batches;
    if (same) return out;
    // Into the mesh's own lists, reusing their storage.
    Mesh& m = *out.mesh;
    m.SetVertices(b.pos);
    m.SetColors(b.cols);
    m.SetUVs(0, b.uvs);
    // An empty canvas keeps one submesh, given an empty list below, so that no old triangle points
    // at vertices that are gone.
    const int subs = std::max<int>(1, static_cast<int>(b.batches.size()));
    if (m.subMeshCount() != subs) m.setSubMeshCount(subs);
    if (b.batches.empty()) m.SetTriangles(std::span<const int>(), 0, false);
    for (std::size_t i = 0; i < b.batches.size(); ++i) m.SetTriangles(b.tris[i], static_cast<int>(i), false);
    m.RecalculateBounds();
    return out;
}

void CanvasDrawing::add(const Canvas& canvas, render::DrawSink& sink) {
    const Built& b = Build(canvas);
    if (b.batches.empty()) return;
    const Material* mat = DefaultMaterial().get();
    // The canvas's placement enters here, so moving it changes no vertex.
    Matrix4x4 model = canvas.transform()->localToWorldMatrix();
    int layer = SortingLayer::GetLayerValueFromID(canvas.effectiveSortingLayerID());
    for (std::size_t i = 0; i < b.batches.size(); ++i) {
        render::DrawItem it;
        // Plain pointers: the mesh belongs to the canvas's entry in `built_`, which must stay
        // until the sink has been drawn.
        it.mesh = b.mesh.get();
        it.submesh = static_cast<int>(i);
        it.material = mat;
        it.texture = b.batches[i].texture;
        it.model = model;
        it.sortingLayer = layer;
        it.sortingOrder = canvas.effectiveSortingOrder();
        sink.items.push_back(it);
    }
}

void CanvasDrawing::forgetGone() {
    const int frame = Time::frameCount();
    if (sweptFrame_ == frame) return;
    sweptFrame_ = frame;
    const auto& live = Canvas::allCanvases();
    for (auto it = built_.begin(); it != built_.end();) {
        // Compares addresses without following them, since the canvas may be destroyed. A disabled
        // canvas loses its mesh too and is built anew when enabled.
        if (std::find(live.begin(), live.end(), it->first) == live.end()) it = built_.erase(it);
        else ++it;
    }
}

// World-space canvases are drawn with the scene of every camera; a camera's own canvases
// (screen space with that camera) over its picture.
void CanvasDrawing::gatherFor(const Camera& camera, bool cameraCanvases, render::DrawSink& sink) {
    forgetGone();
    for (Canvas* c : Canvas::allCanvases()) {
        if (!c->alive() || !c->isActiveAndEnabled() || !drawsOnItsOwn(c)) continue;
        Canvas* root = c->rootCanvas();
        // The root's mode and camera decide, also for a nested canvas that sorts on its own.
        bool mine = cameraCanvases ? root->renderMode == RenderMode::ScreenSpaceCamera && root->worldCamera.get() == &camera
                                   : root->renderMode == RenderMode::WorldSpace;
        if (!mine) continue;
        // The layer of the canvas's object counts for its whole mesh; masking with 31 keeps the
        // shift in range. Layer 5 tests the bit of value 32.
        if (!(camera.cullingMask & (1 << (c->gameObject()->layer() & 31)))) continue;
        add(*c, sink);
    }
}

void CanvasDrawing::GatherForCamera(const Camera& camera, render::DrawSink& sink) { gatherFor(camera, false, sink); }

void CanvasDrawing::GatherOverCamera(const Camera& camera, render::DrawSink& sink) { gatherFor(camera, true, sink); }

void CanvasDrawing::GatherOverlay(Vector2Int, render::DrawSink& sink) {
    forgetGone();
    for (Canvas* c : Canvas::allCanvases()) {
        if (!c->alive() || !c->isActiveAndEnabled() || !drawsOnItsOwn(c)) continue;
        Canvas* root = c->rootCanvas();
        // A camera canvas without a camera is drawn here, as UpdatePlacement has sized it for the
        // screen.
        bool overlay = root->renderMode == RenderMode::ScreenSpaceOverlay ||
                       (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera);
        if (overlay) add(*c, sink);
    }
}

}  // namespace engine::ui
