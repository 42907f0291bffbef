#pragma once
// Fonts: a chain of font files (FreeType) with glyphs rasterised on demand into one
// atlas. Metrics work without a display, so text can be laid out headless.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class Material;

// UTF-8 to code points; a broken sequence reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view s);

class Font final : public Object {
public:
    // The default chain: DejaVu Sans, then Noto Sans (text, symbols, maths, music), then Noto Color Emoji.
    static std::shared_ptr<Font> Default();
    // A chain of the given files (missing ones are skipped); null when none can be read.
    static std::shared_ptr<Font> FromFiles(const std::vector<std::string>& files, std::string name);
    ~Font() override;

    // Whether some face of the chain has a glyph for the code point.
    bool HasCharacter(char32_t cp) const;
    // Whether every character of the text is there; the first missing one in `missing`.
    bool HasCharacters(std::string_view utf8, char32_t* missing = nullptr) const;

    // Metrics at a font size (the size of an em, in the caller's units).
    float lineHeight(float fontSize) const { return lineHeight_ * fontSize; }
    float ascent(float fontSize) const { return ascent_ * fontSize; }
    float descent(float fontSize) const { return descent_ * fontSize; }
    float GetAdvance(char32_t cp, float fontSize) const;
    float GetKerning(char32_t left, char32_t right, float fontSize) const;
    // Width of the widest line and height of all lines ("\n" breaks lines).
    Vector2 MeasureString(std::string_view utf8, float fontSize, float lineSpacing = 1.0f) const;

    struct Glyph {
        bool found = false;     // false: no face has it (drawn as the replacement box)
        bool color = false;     // a colour bitmap (emoji): not tinted by the text colour
        int face = -1;
        unsigned index = 0;
        float advance = 0;      // in ems
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad around the pen on the baseline, in ems (y up)
        Vector2 uv0{0, 0}, uv1{0, 0};          // atlas corners (uv0 bottom left)
        bool rasterised = false;
    };
    // The glyph with its place in the atlas (rasterised on first use).
    const Glyph& RasterGlyph(char32_t cp);
    const Glyph& MetricsGlyph(char32_t cp) const;

    const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }
    // The material texts of this font draw with (the atlas on the text shader).
    std::shared_ptr<Material> material();
    const std::vector<std::string>& files() const { return files_; }

    static constexpr int kRasterSize = 48;  // pixels per em in the atlas

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::string> files_;
    float lineHeight_ = 1.17f, ascent_ = 0.93f, descent_ = 0.24f;
    // Metrics are unhinted, so they scale with the size: one entry per glyph (in ems) and
    // per pair serves every size. The first code points are also found without hashing.
    mutable std::unordered_map<char32_t, Glyph> glyphs_;
    mutable std::array<const Glyph*, 256> firstGlyphs_{};
    mutable std::unordered_map<std::uint64_t, float> kerning_;
    std::shared_ptr<Texture2D> atlas_;
    std::shared_ptr<Material> material_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    bool placeInAtlas(int w, int h, int& x, int& y);
};

}  // namespace engine
