/*
 * Turns UTF-8 text into measured and drawable glyphs through a chain of FreeType faces, where the
 * first face that has a character supplies it. Measuring goes through MetricsGlyph, which caches a
 * glyph's size in ems, so one entry serves any font size and touches no texture. Drawing goes
 * through RasterGlyph, which starts from the same entry, puts the pixels into a shared atlas and
 * fills in the texture coordinates. placeInAtlas hands out room in rows and rewrites the
 * coordinates of placed glyphs when it doubles the atlas. A font without faces still measures,
 * with a fixed advance.
 */
#include "engine/render/font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/render/material.hpp"

namespace engine {

// The lead byte's high bits give the length. A stray continuation byte, an unknown lead byte, a
// broken sequence or one cut off by the end yields one U+FFFD and a step of one byte, so decoding
// picks up at the next byte that can start a character.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length bits: for three bytes 0x7F >> 3 is 0x0F. E2 82 AC keeps 2,
        // takes in 0x02 and 0x2C six bits at a time and ends as 0x20AC.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

struct Font::Impl {
    FT_Library lib = nullptr;
    struct Face {
        FT_Face face = nullptr;
        bool bitmap = false;   // fixed-size colour strikes only
        float ppem = 48;       // pixels per em of the loaded size
    };
    std::vector<Face> faces;
    ~Impl() {
        // FT_Done_FreeType also discards the faces still open in its library, so closing them one
        // by one has to come first.
        for (auto& f : faces) FT_Done_Face(f.face);
        if (lib) FT_Done_FreeType(lib);
    }
    // The first face with a glyph for the code point: (face, index), or (-1, 0).
    std::pair<int, unsigned> find(char32_t cp) const {
        // FreeType answers 0 for a character the face lacks, so 0 moves the search on and the
        // order of the files is the order of preference.
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (unsigned g = FT_Get_Char_Index(faces[i].face, cp)) return {static_cast<int>(i), g};
        return {-1, 0};
    }
};

std::shared_ptr<Font> Font::FromFiles(const std::vector<std::string>& files, std::string name) {
    std::shared_ptr<Font> f(new Font());
    f->setName(std::move(name));
    f->impl_ = std::make_unique<Impl>();
    if (FT_Init_FreeType(&f->impl_->lib) != 0) return nullptr;
    for (auto& path : files) {
        FT_Face face = nullptr;
        if (FT_New_Face(f->impl_->lib, path.c_str(), 0, &face) != 0) continue;
        Impl::Face entry{face};
        if (!FT_IS_SCALABLE(face) && face->num_fixed_sizes > 0) {
            entry.bitmap = true;
            // A face of fixed strikes cannot be set to any pixel size, so its first strike is
            // taken and that strike's own pixels per em turn its measures into ems. y_ppem counts
            // 64ths: 6976 / 64 is 109.
            FT_Select_Size(face, 0);
            entry.ppem = face->available_sizes[0].y_ppem / 64.0f;
            if (entry.ppem <= 0) entry.ppem = face->available_sizes[0].height;
        } else {
            FT_Set_Pixel_Sizes(face, 0, kRasterSize);
            entry.ppem = kRasterSize;
        }
        f->impl_->faces.push_back(entry);
        f->files_.push_back(path);
    }
    if (f->impl_->faces.empty()) return nullptr;
    FT_Face first = f->impl_->faces[0].face;
    if (FT_IS_SCALABLE(first)) {
        // Font units over units per em give ems. FreeType's descender is negative below the
        // baseline and is kept here as a positive depth: -483 of 2048 units becomes about 0.236. A
        // first face made of strikes leaves the members' defaults.
        float upm = static_cast<float>(first->units_per_EM);
        f->ascent_ = first->ascender / upm;
        f->descent_ = -first->descender / upm;
        f->lineHeight_ = first->height / upm;
    }
    f->atlas_ = std::make_shared<Texture2D>(1024, 1024);
    f->atlas_->setName(f->name() + " Atlas");
    Bitmap blank;
    blank.width = blank.height = 1024;
    blank.rgba.assign(1024 * 1024 * 4, 0);
    // White with zero alpha: where a glyph's edge is filtered together with empty texels, the
    // colour stays white and just the alpha falls off.
    for (std::size_t i = 0; i < blank.rgba.size(); i += 4) blank.rgba[i] = blank.rgba[i + 1] = blank.rgba[i + 2] = 255;
    f->atlas_->setImage(std::move(blank));
    return f;
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = [] {
        const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/noto/"};
        std::vector<std::string> files;
        for (const char* f : {"DejaVuSans.ttf", "NotoSans-Regular.ttf", "NotoSansSymbols-Regular.ttf",
                              "NotoSansSymbols2-Regular.ttf", "NotoSansMath-Regular.ttf", "NotoMusic-Regular.ttf",
                              "NotoColorEmoji.ttf"})
            for (const char* d : dirs)
                if (std::filesystem::exists(std::string(d) + f)) {
                    files.push_back(std::string(d) + f);
                    break;
                }
        auto made = FromFiles(files, "DejaVuSans");
        if (!made) {
            Debug::LogError("[Font] no font file could be read (install fonts-dejavu-core)");
            // A font without faces stands in, so callers still get an object: each character
            // measures 0.5 em and HasCharacter answers false.
            made = std::shared_ptr<Font>(new Font());
            made->setName("none");
            made->atlas_ = std::make_shared<Texture2D>(1, 1);
        }
        return made;
    }();
    return font;
}

bool Font::HasCharacter(char32_t cp) const { return impl_ && impl_->find(cp).first >= 0; }

bool Font::HasCharacters(std::string_view utf8, char32_t* missing) const {
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (cp == '\n' || cp == '\r' || cp == '\t') continue;
        if (!HasCharacter(cp)) {
            if (missing) *missing = cp;
            return false;
        }
    }
    return true;
}

// Looks in the direct table of the first 256 code points, then in the map, and asks FreeType last.
// A character that no face has is cached too, so the chain is searched for it once.
const Font::Glyph& Font::MetricsGlyph(char32_t cp) const {
    if (cp < firstGlyphs_.size() && firstGlyphs_[cp]) return *firstGlyphs_[cp];
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (impl_) {
        auto [fi, idx] = impl_->find(cp);
        g.found = fi >= 0;
        if (fi < 0) {
            fi = 0;  // the first face's missing-glyph box
            idx = 0;
        }
        g.face = fi;
        g.index = idx;
        auto& face = impl_->faces[fi];
        FT_Int32 flags = face.bitmap ? FT_LOAD_COLOR : FT_LOAD_NO_HINTING;
        if (FT_Load_Glyph(face.face, idx, flags) == 0) {
            auto* slot = face.face->glyph;
            // FreeType's metrics are 64ths of a pixel at the loaded size: an advance of 1536 is 24
            // pixels, or 0.5 em at 48 pixels per em.
            g.advance = slot->advance.x / 64.0f / face.ppem;
            g.color = face.bitmap;
            const float s = 1.0f / face.ppem;
            g.x0 = slot->metrics.horiBearingX / 64.0f * s;
            g.y1 = slot->metrics.horiBearingY / 64.0f * s;
            g.x1 = g.x0 + slot->metrics.width / 64.0f * s;
            g.y0 = g.y1 - slot->metrics.height / 64.0f * s;
            if (face.bitmap) {
                // Colour strikes sit a little high; centre them on the text's x-height band.
                float h = g.y1 - g.y0, w = g.x1 - g.x0;
                // The bitmap is stretched to reach from descent to ascent, with width and advance
                // by the same factor to keep its proportions. At the default 0.93 and 0.24 a
                // bitmap one em high grows by 1.17.
                float scale = (ascent_ + descent_) / std::max(h, 1e-3f);
                g.x0 *= scale;
                g.x1 = g.x0 + w * scale;
                g.advance *= scale;
                g.y0 = -descent_;
                g.y1 = ascent_;
            }
        }
    } else {
        g.advance = 0.5f;
    }
    // Elements of the map stay where they are when it grows.
    const Glyph& stored = glyphs_.emplace(cp, g).first->second;
    if (cp < firstGlyphs_.size()) firstGlyphs_[cp] = &stored;
    return stored;
}

float Font::GetAdvance(char32_t cp, float fontSize) const { return MetricsGlyph(cp).advance * fontSize; }

float Font::GetKerning(char32_t left, char32_t right, float fontSize) const {
    if (!impl_) return 0;
    const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second * fontSize;
    float perEm = 0;
    const Glyph& a = MetricsGlyph(left);
    const Glyph& b = MetricsGlyph(right);
    // Glyph indices and kerning tables belong to one face, so a pair split between two faces gets
    // none. That zero is cached like any other result.
    if (a.face == b.face && a.face >= 0) {
        FT_Face f = impl_->faces[a.face].face;
        FT_Vector k{};
        if (FT_HAS_KERNING(f) && FT_Get_Kerning(f, a.index, b.index, FT_KERNING_UNSCALED, &k) == 0)
            perEm = k.x / static_cast<float>(f->units_per_EM);
    }
    if (kerning_.size() >= (1u << 20)) kerning_.clear();  // texts of very many distinct pairs
    kerning_.emplace(key, perEm);
    return perEm * fontSize;
}

Vector2 Font::MeasureString(std::string_view utf8, float fontSize, float lineSpacing) const {
    float widest = 0, pen = 0;
    int lines = 1;
    char32_t prev = 0;
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (cp == '\n') {
            widest = std::max(widest, pen);
            pen = 0;
            prev = 0;
            ++lines;
            continue;
        }
        if (cp == '\r') continue;
        if (prev) pen += GetKerning(prev, cp, fontSize);
        pen += GetAdvance(cp, fontSize);
        prev = cp;
    }
    widest = std::max(widest, pen);
    // The first line counts from ascent to descent and each further one adds a spaced line height.
    // With the default metrics, size 10 and three lines give 11.7 * 2 + 11.7 = 35.1. Empty text
    // has the height of one line and no width.
    return {widest, lineHeight(fontSize) * lineSpacing * (lines - 1) + (ascent_ + descent_) * fontSize};
}

// Packs glyphs left to right on shelves, with a free texel between neighbours so that filtering
// does not mix them. A glyph that does not fit the rest of the row opens a new shelf below the
// tallest one of the old. False means too wide, or no room left at the largest height.
bool Font::placeInAtlas(int w, int h, int& x, int& y) {
    const int W = atlas_->width();
    if (w + 2 > W) return false;
    if (shelfX_ + w + 1 > W) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = 1;
        shelfH_ = 0;
    }
    while (shelfY_ + h + 1 > atlas_->height()) {
        if (atlas_->height() >= 4096) return false;
        // Grow downwards: the rows already there keep their pixel places.
        Bitmap img = atlas_->image();
        std::size_t old = img.rgba.size();
        img.height *= 2;
        img.rgba.resize(old * 2, 0);
        for (std::size_t i = old; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
        atlas_->setImage(std::move(img));
        for (auto& [cp, g] : glyphs_)
            if (g.rasterised) {
                // Old rows now fill the upper half, and v runs from the bottom. Row 100 of 1024
                // had v 0.9023 and gets 0.9512, which is 1 - 100 / 2048. Coordinates copied out of
                // a glyph before the growth no longer match.
                g.uv0.y = 0.5f + g.uv0.y * 0.5f;
                g.uv1.y = 0.5f + g.uv1.y * 0.5f;
            }
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

const Font::Glyph& Font::RasterGlyph(char32_t cp) {
    MetricsGlyph(cp);
    Glyph& g = glyphs_[cp];
    if (g.rasterised || !impl_ || g.face < 0) return g;
    // Set before the work, so a glyph that fails to load, has no pixels (a space) or finds no room
    // is not tried again on each use.
    g.rasterised = true;
    auto& face = impl_->faces[g.face];
    FT_Int32 flags = face.bitmap ? FT_LOAD_COLOR : FT_LOAD_NO_HINTING;
    if (FT_Load_Glyph(face.face, g.index, flags) != 0) return g;
    auto* slot = face.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0) return g;
    // Colour bitmaps are scaled to the atlas size of the quad they fill.
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (face.bitmap) {
        w = std::max(1, static_cast<int>(std::lround((g.x1 - g.x0) * kRasterSize)));
        h = std::max(1, static_cast<int>(std::lround((g.y1 - g.y0) * kRasterSize)));
    }
    int ax = 0, ay = 0;
    if (!placeInAtlas(w, h, ax, ay)) {
        Debug::LogWarning("[Font] the glyph atlas is full");
        return g;
    }
    // Fetched after placeInAtlas, which may have replaced the picture with a taller one.
    Bitmap& img = atlas_->editImage();
    auto put = [&](int x, int y, std::uint8_t r, std::uint8_t gg, std::uint8_t b, std::uint8_t a) {
        std::uint8_t* d = &img.rgba[(static_cast<std::size_t>(ay + y) * img.width + ax + x) * 4];
        d[0] = r;
        d[1] = gg;
        d[2] = b;
        d[3] = a;
    };
    if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
        // Box filter from the strike down to the atlas cell (premultiplied in the source).
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sx0 = x * static_cast<int>(bm.width) / w, sx1 = std::max(sx0 + 1, (x + 1) * static_cast<int>(bm.width) / w);
                int sy0 = y * static_cast<int>(bm.rows) / h, sy1 = std::max(sy0 + 1, (y + 1) * static_cast<int>(bm.rows) / h);
                float acc[4] = {0, 0, 0, 0};
                int n = 0;
                for (int sy = sy0; sy < sy1; ++sy)
                    for (int sx = sx0; sx < sx1; ++sx) {
                        const std::uint8_t* s = bm.buffer + sy * bm.pitch + sx * 4;
                        acc[0] += s[2];
                        acc[1] += s[1];
                        acc[2] += s[0];
                        acc[3] += s[3];
                        ++n;
                    }
                float a = acc[3] / n;
                // Undoes the premultiplication: a mean of 64 under a mean alpha of 128 becomes
                // 127. A fully clear texel turns white, like the empty atlas.
                auto un = [&](float c) { return static_cast<std::uint8_t>(a > 0 ? std::min(255.0f, c / n * 255.0f / a) : 255); };
                put(x, y, un(acc[0]), un(acc[1]), un(acc[2]), static_cast<std::uint8_t>(a));
            }
    } else {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t cov = 0;
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    cov = (bm.buffer[y * bm.pitch + x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
                else
                    cov = bm.buffer[y * bm.pitch + x];
                put(x, y, 255, 255, 255, cov);
            }
        // The quad follows the rendered bitmap exactly.
        g.x0 = slot->bitmap_left / face.ppem;
        g.y1 = slot->bitmap_top / face.ppem;
        g.x1 = g.x0 + w / face.ppem;
        g.y0 = g.y1 - h / face.ppem;
    }
    atlas_->Apply();
    // Read after the placing, since the height may have doubled. A glyph 30 rows high at row 1 of
    // 1024 spans v from 0.9697 to 0.9990.
    const float W = static_cast<float>(atlas_->width()), H = static_cast<float>(atlas_->height());
    // Atlas rows run from the top; texture v runs from the bottom row.
    g.uv0 = {ax / W, 1.0f - (ay + h) / H};
    g.uv1 = {(ax + w) / W, 1.0f - ay / H};
    return g;
}

std::shared_ptr<Material> Font::material() {
    if (!material_) {
        material_ = std::make_shared<Material>(Shader::Find("Text/Default"));
        material_->setName(name() + " Material");
        material_->setMainTexture(atlas_);
    }
    return material_;
}

}  // namespace engine
