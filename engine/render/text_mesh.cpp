/*
 * Lays text out as glyph quads in one mesh and hands that mesh to the draw sink. Gather calls
 * rebuild, which compares the current text and settings with the key of the last build, and on a
 * difference wraps the text, rasterises its glyphs and refills the mesh. The setters and public
 * fields therefore need no dirty flag. Layout runs in font units with y upwards and is scaled by
 * unit() at the end. textSize measures lines by the same sums as rebuild, so a change to one
 * belongs in the other.
 */
#include "engine/render/text_mesh.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

TextMesh::TextMesh() : font_(Font::Default()) {
    shadowCastingMode = ShadowCastingMode::Off;
    mesh_ = std::make_shared<Mesh>("Text");
    mesh_->MarkDynamic();
}

// The copy gets a mesh of its own, so rebuilding one text never alters the other. built_ and
// hasBuilt_ are left at their defaults, which makes the first rebuild of the copy fill that mesh.
TextMesh::TextMesh(const TextMesh& o)
    : Renderer(o),
      fontSize(o.fontSize),
      characterSize(o.characterSize),
      lineSpacing(o.lineSpacing),
      anchor(o.anchor),
      alignment(o.alignment),
      color(o.color),
      enableWordWrapping(o.enableWordWrapping),
      wrapWidth(o.wrapWidth),
      overScene(o.overScene),
      text_(o.text_),
      font_(o.font_) {
    mesh_ = std::make_shared<Mesh>("Text");
    mesh_->MarkDynamic();
}

void TextMesh::setText(std::string t) { text_ = std::move(t); }
// A null font is replaced by the default one, as the layout code calls through font_ without
// testing it.
void TextMesh::setFont(std::shared_ptr<Font> f) { font_ = f ? std::move(f) : Font::Default(); }

std::vector<std::u32string> TextMesh::lines() const {
    // Starting with one empty line means that empty text still gives one line, so size() - 1 in
    // the height sums cannot wrap below zero.
    std::vector<std::u32string> out(1);
    for (char32_t cp : DecodeUtf8(text_)) {
        // Dropping the carriage return makes "\r\n" count as a single break.
        if (cp == '\r') continue;
        if (cp == '\n') out.emplace_back();
        else out.back().push_back(cp);
    }
    if (!enableWordWrapping || wrapWidth <= 0) return out;
    // Greedy wrapping at spaces; a word longer than the width stays on its own line.
    const float em = size() * unit();
    std::vector<std::u32string> wrapped;
    for (auto& line : out) {
        std::u32string cur;
        float w = 0;
        std::size_t i = 0;
        while (i < line.size()) {
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ') ++j;
            std::u32string word = line.substr(i, j - i);
            float ww = 0;
            for (char32_t c : word) ww += font_->GetAdvance(c, em);
            float space = font_->GetAdvance(' ', em);
            // With wrapWidth 10, a space of 1 and words of 4, 5 and 3, the first two make exactly
            // 10 and stay together; the third would make 14, so it starts a new line. The test on
            // cur keeps an overlong first word from pushing an empty line before it.
            if (!cur.empty() && w + space + ww > wrapWidth) {
                wrapped.push_back(cur);
                cur.clear();
                w = 0;
            }
            if (!cur.empty()) {
                cur.push_back(' ');
                w += space;
            }
            cur += word;
            w += ww;
            // Steps over the space that ended the word. Two spaces in a row yield an empty word,
            // which still adds its space inside a line, while spaces at the start of a line vanish
            // because cur is empty.
            i = j + 1;
        }
        // Pushed even when empty, so that blank lines keep their height.
        wrapped.push_back(cur);
    }
    return wrapped;
}

Vector2 TextMesh::textSize() const {
    const float em = size();
    float widest = 0;
    auto ls = lines();
    for (auto& l : ls) {
        float w = 0;
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (i) w += font_->GetKerning(l[i - 1], l[i], em);
            w += font_->GetAdvance(l[i], em);
        }
        widest = std::max(widest, w);
    }
    // Line spacing counts only between baselines: three lines take two steps plus one ascent and
    // one descent, and a single line is unaffected by lineSpacing.
    float h = font_->lineHeight(em) * lineSpacing * (ls.size() - 1) + font_->ascent(em) + font_->descent(em);
    return Vector2(widest, h) * unit();
}

void TextMesh::rebuild() {
    // Nothing changed since the last build: its glyphs are in the atlas already.
    const std::uint64_t atlasNow = font_->atlas() ? font_->atlas()->version() : 0;
    // Compared field by field so that an unchanged text costs no string copy and no wrapping. The
    // atlas version takes part because the quads store atlas coordinates.
    if (hasBuilt_ && built_.atlasVersion == atlasNow && built_.font == font_.get() && built_.text == text_ &&
        built_.fontSize == fontSize && built_.characterSize == characterSize && built_.lineSpacing == lineSpacing &&
        built_.wrapWidth == wrapWidth && built_.anchor == anchor && built_.alignment == alignment &&
        built_.color == color && built_.wrap == enableWordWrapping)
        return;
    Key key{text_, fontSize, characterSize, lineSpacing, wrapWidth, anchor, alignment, color, enableWordWrapping,
            atlasNow, font_.get()};
    // Rasterise first: new glyphs change the atlas version.
    auto ls = lines();
    for (auto& l : ls)
        for (char32_t c : l) font_->RasterGlyph(c);
    // Read again after rasterising: keeping the earlier number would make the next call see a
    // mismatch and build the same mesh twice.
    key.atlasVersion = font_->atlas() ? font_->atlas()->version() : 0;
    if (hasBuilt_ && key == built_) return;
    built_ = key;
    hasBuilt_ = true;

    const float em = size();
    const float u = unit();
    const float lineH = font_->lineHeight(em) * lineSpacing;
    const float asc = font_->ascent(em), desc = font_->descent(em);
    const float blockH = lineH * (ls.size() - 1) + asc + desc;
    std::vector<float> widths;
    float widest = 0;
    for (auto& l : ls) {
        float w = 0;
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (i) w += font_->GetKerning(l[i - 1], l[i], em);
            w += font_->GetAdvance(l[i], em);
        }
        widths.push_back(w);
        widest = std::max(widest, w);
    }
    // Relies on TextAnchor listing its places row by row. LowerCenter is 7, giving column 1 and
    // row 2: the block is centred sideways and its bottom edge rests on the anchor point.
    const int a = static_cast<int>(anchor);
    const int col = a % 3, row = a / 3;
    // Block's left edge and top, relative to the anchor point.
    const float left = col == 0 ? 0 : col == 1 ? -widest * 0.5f : -widest;
    const float top = row == 0 ? 0 : row == 1 ? blockH * 0.5f : blockH;

    std::vector<Vector3> pos;
    std::vector<Vector2> uv;
    std::vector<Color> cols;
    std::vector<int> tri;
    for (std::size_t li = 0; li < ls.size(); ++li) {
        const auto& l = ls[li];
        float pen = left;
        // Alignment moves a line within the widest one, whatever the anchor. With a widest line of
        // 10 and a line of 6, Center starts it 2 in and Right 4 in.
        if (alignment == TextAlignment::Center) pen += (widest - widths[li]) * 0.5f;
        else if (alignment == TextAlignment::Right) pen += widest - widths[li];
        // The first baseline lies one ascent below the top, and the last line's descent then ends
        // exactly at top - blockH.
        const float base = top - asc - lineH * static_cast<float>(li);
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (i) pen += font_->GetKerning(l[i - 1], l[i], em);
            const Font::Glyph& g = font_->RasterGlyph(l[i]);
            // A glyph with no picture in the atlas gets no quad, but the pen still advances past
            // it below.
            if (g.rasterised && g.uv1.x > g.uv0.x) {
                int b = static_cast<int>(pos.size());
                float x0 = pen + g.x0 * em, x1 = pen + g.x1 * em, y0 = base + g.y0 * em, y1 = base + g.y1 * em;
                pos.push_back(Vector3(x0, y0, 0) * u);
                pos.push_back(Vector3(x1, y0, 0) * u);
                pos.push_back(Vector3(x0, y1, 0) * u);
                pos.push_back(Vector3(x1, y1, 0) * u);
                uv.push_back({g.uv0.x, g.uv0.y});
                uv.push_back({g.uv1.x, g.uv0.y});
                uv.push_back({g.uv0.x, g.uv1.y});
                uv.push_back({g.uv1.x, g.uv1.y});
                // A glyph with colours of its own is only faded by the text's alpha; the others
                // take the full text colour.
                Color c = g.color ? Color(1, 1, 1, color.a) : color;
                for (int k = 0; k < 4; ++k) cols.push_back(c);
                // Two triangles share the diagonal from b to b + 3 and wind the same way. For the
                // second quad b is 4, giving 4, 7, 5 and 7, 4, 6.
                tri.insert(tri.end(), {b, b + 3, b + 1, b + 3, b, b + 2});
            }
            pen += g.advance * em;
        }
    }
    mesh_->Clear();
    mesh_->setVertices(std::move(pos));
    mesh_->setUVs(0, std::move(uv));
    mesh_->setColors(std::move(cols));
    mesh_->setTriangles(std::move(tri));
}

// The reference is to the mesh that later rebuilds refill in place, so its contents follow the
// text.
const Mesh& TextMesh::mesh() {
    rebuild();
    return *mesh_;
}

Bounds TextMesh::bounds() const {
    Vector2 s = textSize();
    return Bounds(Vector3(0), Vector3(s, 0)).Transformed(transform()->localToWorldMatrix());
}

void TextMesh::Gather(render::DrawSink& scene) {
    if (text_.empty() || !font_) return;
    rebuild();
    // Falls back to the ordinary sink when the scene has no sink for things drawn over it.
    render::DrawSink& sink = overScene && scene.over ? *scene.over : scene;
    // The text's colour is in its vertices; the material's colour tints on top.
    auto mat = sharedMaterial() ? sharedMaterial() : font_->material();
    const Material* m = mat.get();
    if (!sharedMaterial()) {
        // Text made only of glyphs without pictures leaves an empty mesh, for which no item is
        // added.
        if (mesh_->vertexCount() == 0) return;
        render::DrawItem it;
        it.mesh = mesh_.get();
        it.material = m;
        it.model = transform()->localToWorldMatrix();
        it.tint = m->color();
        // The item carries the layer's position in the drawing order, not its id.
        it.sortingLayer = SortingLayer::GetLayerValue(sortingLayerID);
        it.sortingOrder = sortingOrder;
        it.renderer = this;
        sink.items.push_back(it);
        return;
    }
    addMesh(sink, mesh_.get(), transform()->localToWorldMatrix(), Color::white(), font_->atlas().get(), m);
}

}  // namespace engine
